#pragma once
// The message texts and help contexts of the file and directory dialogs.

#include <cstdint>

namespace files {

// Buttons.
constexpr int kTextOK = 2;
constexpr int kTextCancel = 3;
constexpr int kTextClear = 8;
constexpr int kTextHelp = 9;
constexpr int kTextOpen = 247;
constexpr int kTextReplace = 248;
constexpr int kTextCurrentDir = 267;

// Labels and titles.
constexpr int kTextDirectories = 265;
constexpr int kTextFiles = 246;
constexpr int kTextFileTypes = 360;
constexpr int kTextChangeDirTitle = 263;
constexpr int kTextDirectoryName = 264;
// The root entry of the directory tree.
constexpr int kTextDrives = 268;

// The information pane: name, size, month, day, year, hour, minute; the
// month names are the texts after it (251 January ... 262 December).
constexpr int kTextFileInformation = 250;

// "%s already exists. Overwrite it?"
constexpr int kTextOverwrite = 394;
// "Cannot change to the directory %s"
constexpr int kTextCannotChangeDir = 266;

// Help contexts of the dialogs' own views.
constexpr std::uint16_t kHelpNameLine = 145;
constexpr std::uint16_t kHelpTree = 146;
constexpr std::uint16_t kHelpFileList = 147;
constexpr std::uint16_t kHelpMasks = 148;
constexpr std::uint16_t kHelpChangeDir = 149;

}  // namespace files

#pragma once
// The message texts and help contexts of the file and directory dialogs.

#include "config/help_contexts.h"
#include "config/text_numbers.h"

namespace files {

// Buttons.
using config::kTextOK;
using config::kTextCancel;
using config::kTextClear;
using config::kTextHelp;
using config::kTextOpen;
using config::kTextReplace;
using config::kTextCurrentDir;

// Labels and titles.
using config::kTextDirectories;
using config::kTextFiles;
using config::kTextFileTypes;
using config::kTextChangeDirTitle;
using config::kTextDirectoryName;
// The root entry of the directory tree.
using config::kTextDrives;

// The information pane: name, size, month, day, year, hour, minute; the
// month names are the texts after it (251 January ... 262 December).
using config::kTextFileInformation;

// "%s already exists. Overwrite it?"
using config::kTextOverwrite;
// "Cannot change to the directory %s"
using config::kTextCannotChangeDir;

// Help contexts of the dialogs' own views.
using config::kHelpNameLine;
using config::kHelpTree;
using config::kHelpFileList;
using config::kHelpMasks;
using config::kHelpChangeDir;

}  // namespace files

#pragma once
// Command numbers that the shell and its subsystems send and answer: the
// shell's own commands and the commands its views exchange. Every module
// may include this header; each number is defined here only.

#include <cstdint>

namespace config {
inline namespace commands {

enum ShellCommand : std::uint16_t {
  cmSave = 80,
  cmSaveAs = 81,
  cmFindText = 82,
  cmReplaceText = 83,
  cmRepeatSearch = 84,

  cmNewFile = 103,
  cmDeleteAuxFiles = 104,
  cmMainFromWindow = 105,
  cmEditMain = 106,
  cmEditAlternate = 107,
  cmFileWindow = 108,
  cmShowClipboard = 109,
  cmEditorOptions = 110,
  cmEdit = 135,
  cmRunTeXcad = 136,
  cmRunTeX = 137,
  cmRunBigTeX = 138,
  cmRunBibTeX = 139,
  cmRunIndexer = 140,
  cmRunMFjob = 141,
  cmRunPreviewer = 142,
  cmRunShell = 143,
  cmPrint = 144,

  cmRedrawFrame = 523,
  cmFindEditor = 556,
  cmEditorFocused = 558,

  cmOpenSource = 1000,
  cmChooseMain = 1001,
  cmViewLog = 1002,
  cmChangeDir = 1003,
  cmUserScreen = 1005,
  cmDirectories = 1020,
  cmFormatDirs = 1021,
  cmFormats = 1022,
  cmPrinters = 1023,
  cmColors = 1024,
  cmMouse = 1025,
  cmTools = 1026,
  cmEnvironments = 1027,
  cmLanguage = 1028,
  cmSaveConfig = 1030,
  cmLoadConfig = 1031,
  cmWindowList = 1032,
  cmAbout = 1034,

  cmFirstFinished = 1035,   // slot 0; slots, printers and tools up to 1199
  cmShellFinished = 1043,
  cmFirstPrinterFinished = 1044,
  cmFirstToolFinished = 1100,
  cmLastFinished = 1199,
  cmFirstTool = 1204,       // tool i is 1204 + i
  cmLastTool = 1303,

  cmFileInfo = 1500,
  cmGotoMessage = 1600,
  cmHelpContext = 2000,
  cmHelpIndex = 2002,
};

// Added to the command of an entry for a METAFONT job run on its behalf.
constexpr std::uint16_t kMetafontJobBit = 0x8000;

// Finished-command of program slot `slot`, printer `index` and tool `index`.
constexpr int SlotCommand(int slot) { return cmFirstFinished + slot; }
constexpr int PrinterCommand(int index) { return cmFirstPrinterFinished + index; }
constexpr int ToolCommand(int index) { return cmFirstToolFinished + index; }

}  // namespace commands
}  // namespace config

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
  cmGoToLineNumber = 113,   // info: the 1-based line the editor goes to
  cmAskLine = 114,
  cmNextMessage = 115,
  cmPrevMessage = 116,
  cmReadBlock = 117,
  cmWriteBlock = 118,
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
  cmTypesetCompletely = 145,
  cmForwardSearch = 146,
  cmMessageList = 147,
  cmOutline = 148,
  cmComplete = 149,  // the completion list at the editor's cursor

  cmRedrawFrame = 523,
  cmFindEditor = 556,
  cmEditorFocused = 558,
  // Makes an undone change again; the Edit menu and the editor share it.
  cmRedo = 564,

  // The file dialogs: their accepting buttons, the directory tree and the
  // broadcasts between their views.
  cmOpenFile = 800,
  cmReplaceFile = 801,
  cmClearFile = 802,
  cmEnterDir = 803,
  cmCurrentDir = 804,
  bcFileFocused = 805,
  bcDirFocused = 806,
  bcMasksChanged = 807,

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
  cmListNew = 1200,         // the actions of a list-editing dialog
  cmListDelete = 1201,
  cmListEdit = 1202,
  cmListDeleteAll = 1203,
  cmFirstTool = 1204,       // tool i is 1204 + i
  cmLastTool = 1303,

  cmFileInfo = 1500,          // finds the file-information window
  cmFileInfoInterior = 1501,  // finds that window's interior
  cmResetDialog = 1502,       // a setup dialog fills its controls from its record again
  cmFindViewer = 1503,        // finds the file viewer of a file (info: its full name)
  cmListMoveUp = 1504,        // a list-editing dialog moves the focused entry
  cmListMoveDown = 1505,
  // The validity check before a program run: the windows may stay, and
  // texts the user does not save now are kept across the run.
  cmCloseForRun = 1510,
  // The end of the shell's loop for a program run: the windows were asked
  // with cmCloseForRun just before, so nothing asks again.
  cmEndForRun = 1511,
  // Broadcast by an editor that saved its text (info: the editor).
  bcTextSaved = 1520,
  cmGotoMessage = 1600,
  // Sent by a linked choice control straight to the view it is linked
  // with (never queued), so it may share its number with cmGotoMessage.
  cmChoiceChanged = 1600,
  cmHelpContext = 2000,
  cmHelpOnWord = 2001,      // help on the TeX control word at the editor's cursor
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

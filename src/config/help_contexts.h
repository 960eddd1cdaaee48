#pragma once
// Help contexts: the topic a menu entry, dialog or window asks the help
// viewer for. Every context the code uses is named here, once: hc... for
// the menus and the dialogs and windows they open; the modules' own
// dialogs and views, in the later sections, keep the kHelp... names their
// modules gave them. Every module may include this header.

#include <cstdint>

namespace config {
inline namespace help_contexts {

enum HelpContext : std::uint16_t {
  hcDesktop = 2,  // the desktop with no window on it
  hcAbout = 3,    // the About box

  hcMenuFile = 6,
  hcOpenSource = 7,
  hcNewFile = 8,
  hcSave = 9,
  hcSaveAs = 10,
  hcChooseMain = 11,
  hcDeleteAuxFiles = 12,
  hcChangeDir = 13,
  hcRunShell = 14,
  hcQuit = 15,

  hcMenuEdit = 16,
  hcUndo = 17,
  hcCut = 18,
  hcCopy = 19,
  hcPaste = 20,
  hcClear = 21,
  hcFindText = 22,
  hcReplaceText = 23,
  hcRepeatSearch = 24,

  hcMenuWindow = 27,
  hcResize = 28,
  hcZoom = 29,
  hcTile = 30,
  hcCascade = 31,
  hcNext = 32,
  hcPrev = 33,
  hcClose = 34,
  hcShowClipboard = 35,
  hcFileWindow = 36,
  hcUserScreen = 37,

  hcMenuTeX = 38,
  hcEdit = 39,
  hcRunTeXcad = 40,
  hcRunTeX = 41,
  hcRunBibTeX = 42,
  hcRunIndexer = 43,
  hcViewLog = 44,
  hcRunPreviewer = 45,
  hcPrint = 46,
  hcTypesetCompletely = 210,
  hcForwardSearch = 212,
  hcMessageList = 211,
  hcOutline = 301,
  hcComplete = 302,

  hcTools = 47,  // the Tools submenu and every tool in it

  hcMenuSetup = 48,
  hcDirectories = 49,
  hcFormats = 63,  // the TeX programs and the formats dialogs alike
  hcPrinters = 84,
  hcToolsDialog = 92,
  hcEnvironments = 98,
  hcEditorOptions = 104,
  hcMouse = 121,
  hcColors = 122,
  hcLanguage = 123,
  hcSaveConfig = 124,
  hcLoadConfig = 125,

  hcFileViewer = 193,
  hcWindowList = 195,
  hcHelpIndex = 1000,

  // The editor: its windows and search dialogs.
  kHelpEditWindow = 194,  // editor windows, the clipboard window too
  kHelpFindDialog = 158,  // the Find dialog, of the editor and the file viewer
  kHelpReplaceDialog = 162,

  // The file and directory dialogs' own views.
  kHelpNameLine = 145,
  kHelpTree = 146,
  kHelpFileList = 147,
  kHelpMasks = 148,
  kHelpChangeDir = 149,

  // The help viewer.
  hcHelpWindow = 5,  // the help window, and so the topic on using help

  // The setup dialogs of program launching and their controls.
  kHelpEnvironmentEntry = 139,
  kHelpEnvironmentName = 140,
  kHelpVariables = 141,
  kHelpUseBigTeX = 78,
  kHelpExtensions = 83,
  kHelpFormatDirs = 81,
  kHelpBigFormatDirs = 82,
  kHelpScanLines = 69,
  kHelpFormat = 70,
  kHelpFormatName = 71,
  kHelpFormatFile = 72,
  kHelpOptions = 73,
  kHelpInput = 74,
  kHelpFormatMasks = 75,
  kHelpPreviewer = 90,
  kHelpMetafont = 91,
  kHelpProgramEntry = 127,
  kHelpProgramEntryName = 128,
  kHelpProgram = 129,
  kHelpCmdLine = 130,
  kHelpLogfile = 131,
  kHelpWorkDir = 132,
  kHelpEnvironment = 133,
  kHelpFlags = 135,
  kHelpBrowseProgram = 144,

  // The shell's own dialogs and their controls.
  kHelpEditorFlags = 105,
  kHelpEditorSlot = 118,
  kHelpUseInternalEditor = 119,
  kHelpTeXcadSlot = 120,
  kHelpViewLog = 150,
  kHelpPrint = 167,
  kHelpSaveGroups = 168,
};

}  // namespace help_contexts
}  // namespace config

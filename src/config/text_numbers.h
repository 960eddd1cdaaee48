#pragma once
// Message text numbers: text n is line n + 1 of the message file. Every
// text the code shows is named here, once; code says kTextCannotOpen,
// never 30. Every module may include this header.

namespace config {
inline namespace texts {

// The about box's banner: built in, no message file replaces it.
constexpr int kBannerText = -1;

// Buttons of message boxes and dialogs.
constexpr int kTextYes = 0;
constexpr int kTextNo = 1;
constexpr int kTextOK = 2;
constexpr int kTextCancel = 3;
constexpr int kTextReset = 4;
constexpr int kTextDelete = 7;
constexpr int kTextClear = 8;
constexpr int kTextHelp = 9;

// Titles of message boxes: the first one plus the title index of a box's
// flags (information, error, the program's name, confirm); the about box
// has title index 4.
constexpr int kTextFirstBoxTitle = 10;
constexpr int kTextAboutTitle = 14;

constexpr int kTextCannotPrepareRun = 24;
constexpr int kTextNoTools = 27;
// "Cannot open the file %s": a file, a desktop file, a program or a help
// file that is not there or cannot be read.
constexpr int kTextCannotOpen = 30;
// A file or directory name longer than the system takes (the limit, the
// name): refused rather than cut.
constexpr int kTextNameTooLong = 102;
// "Cannot show the file %s": a file the viewer cannot load.
constexpr int kTextCannotShow = 31;
// Message stepping found no message in the direction asked for.
constexpr int kTextNoMoreMessages = 32;
// The desktop file's directory or the desktop file is not the user's alone;
// a temporary directory's name too long to keep; a safe write that failed,
// with the system's reason.
constexpr int kTextTempDirRefused = 33;
constexpr int kTextDesktopFileRefused = 34;
constexpr int kTextTempDirTooLong = 35;
constexpr int kTextCannotWrite = 36;
// The copies where changed texts went when the shell was ended from outside.
constexpr int kTextTextsRescued = 249;
// The daemon went away while it ran a program for the shell.
constexpr int kTextDaemonGone = 37;
// The pipe client's messages: no pipe to the daemon, the run shown while
// the daemon has it, an unexpected reply, a run that could not be sent.
constexpr int kTextNoPipe = 58;
constexpr int kTextRunningInDaemon = 59;
constexpr int kTextUnexpectedReply = 60;
constexpr int kTextCannotSend = 61;
// The wait for the daemon's answer: Esc gives up, and the run whose
// answer was given up.
constexpr int kTextEscStopsWaiting = 436;
constexpr int kTextStoppedWaiting = 437;
// A file larger than a viewer holds: its limits in lines and megabytes.
constexpr int kTextViewerCut = 438;
// The shell ended by an internal error, with the error's own words.
constexpr int kTextInternalError = 439;
// The end of a complete build that took a single TeX run.
constexpr int kTextBuildDoneInOneRun = 440;
// "%s ended with exit code %d.": a run that failed.
constexpr int kTextExitCode = 39;

// Configuration reading errors, and the frame each is shown in.
constexpr int kTextBadHeader = 41;
constexpr int kTextUnknownKeyword = 42;
constexpr int kTextKeyNotAllowed = 43;
constexpr int kTextBadMacro = 45;
constexpr int kTextBadNumber = 46;
constexpr int kTextValueTooLong = 103;
constexpr int kTextLineError = 47;

// What the shell answers the editor: a text too large, a file that cannot
// be read, written or created, the save questions, and the save-as dialog.
constexpr int kTextTextTooLarge = 48;
constexpr int kTextCannotReadFile = 49;
constexpr int kTextCannotWriteFile = 50;
constexpr int kTextCannotCreateFile = 51;
constexpr int kTextSaveModified = 52;
constexpr int kTextSaveUntitled = 53;
// Saving over a file that another program changed since it was read.
constexpr int kTextChangedOnDisk = 212;

// What loading a message file answers when it fails.
constexpr int kTextFileNotFound = 57;
constexpr int kTextFileNoMemory = 280;
// A message file without every text the program uses (too short, blank
// where menus and buttons need words, or not text at all).
constexpr int kTextIncompleteTextFile = 431;
// The same when the user chose the file: the file's name, and the texts in
// use stay.
constexpr int kTextTextFileRefused = 432;
// Why a configuration file was not replaced: what was written would not
// read back to the same settings, at the line given.
constexpr int kTextConfigNotReadBack = 433;

constexpr int kTextLoadConfigTitle = 240;
constexpr int kTextLoadConfigLabel = 241;

// The file dialogs of the documents: choosing the main document, opening a
// file, saving under a new name.
constexpr int kTextChooseMainTitle = 200;
constexpr int kTextChooseMainLabel = 201;
constexpr int kTextOpenFileTitle = 202;
constexpr int kTextOpenFileLabel = 203;
constexpr int kTextSaveAsTitle = 204;
constexpr int kTextSaveAsLabel = 205;
// Hint lines at the top of the main document: the marker of a format name
// and the one of a list of configuration files, and what is reported when
// a hint names no configured format or a file that cannot be read. A
// configuration file beside a document that another user could have put
// there is not read.
constexpr int kTextFormatHint = 275;
constexpr int kTextUnknownFormat = 276;
constexpr int kTextConfigHint = 277;
constexpr int kTextCannotReadConfig = 278;
constexpr int kTextConfigRefused = 38;
constexpr int kTextUntitled = 269;
constexpr int kTextOutOfMemory = 279;
constexpr int kTextDesktopOlder = 351;

// The menu bar: a submenu's title, then its entries.
constexpr int kTextMenuFile = 281;
constexpr int kTextItemOpenSource = 282;
constexpr int kTextItemNewFile = 283;
constexpr int kTextItemSave = 284;
constexpr int kTextItemSaveAs = 285;
constexpr int kTextItemChooseMain = 286;
constexpr int kTextItemDeleteAuxFiles = 287;
constexpr int kTextItemChangeDir = 288;
constexpr int kTextItemRunShell = 289;
constexpr int kTextItemQuit = 290;

constexpr int kTextMenuEdit = 291;
constexpr int kTextItemUndo = 292;
constexpr int kTextItemRedo = 447;
constexpr int kTextItemCut = 293;
constexpr int kTextItemCopy = 294;
constexpr int kTextItemPaste = 295;
constexpr int kTextItemClear = 296;
constexpr int kTextItemFindText = 297;
constexpr int kTextItemReplaceText = 298;
constexpr int kTextItemRepeatSearch = 299;

constexpr int kTextMenuTeX = 300;
constexpr int kTextItemEdit = 301;
constexpr int kTextItemRunTeXcad = 302;
constexpr int kTextItemRunTeX = 303;
constexpr int kTextItemRunBibTeX = 304;
constexpr int kTextItemRunIndexer = 305;
constexpr int kTextItemViewLog = 306;
constexpr int kTextItemRunPreviewer = 307;
constexpr int kTextItemPrint = 308;

constexpr int kTextMenuSetup = 309;
constexpr int kTextItemDirectories = 310;
constexpr int kTextItemFormatDirs = 311;
constexpr int kTextItemPrinters = 312;
constexpr int kTextItemTools = 313;
constexpr int kTextItemEnvironments = 314;
constexpr int kTextItemEditorOptions = 315;
constexpr int kTextItemMouse = 316;
constexpr int kTextItemColors = 317;
constexpr int kTextItemLanguage = 318;
constexpr int kTextItemSaveConfig = 319;
constexpr int kTextItemLoadConfig = 320;
constexpr int kTextItemFormats = 349;

constexpr int kTextMenuWindow = 321;
constexpr int kTextItemResize = 322;
constexpr int kTextItemZoom = 323;
constexpr int kTextItemTile = 324;
constexpr int kTextItemCascade = 325;
constexpr int kTextItemNext = 326;
constexpr int kTextItemPrev = 327;
constexpr int kTextItemClose = 328;
constexpr int kTextItemUserScreen = 329;
constexpr int kTextItemFileWindow = 330;
constexpr int kTextItemShowClipboard = 331;
constexpr int kTextItemWindowList = 332;

constexpr int kTextMenuTools = 333;

// The status line: the hint while a window is dragged, then the visible
// entries of every other context.
constexpr int kTextStatusDragging = 334;
constexpr int kTextStatusHelp = 335;
constexpr int kTextStatusSave = 336;
constexpr int kTextStatusOpen = 337;
constexpr int kTextStatusEdit = 338;
constexpr int kTextStatusTeX = 339;
constexpr int kTextStatusLog = 340;
constexpr int kTextStatusPreview = 341;
constexpr int kTextStatusPrint = 342;

// The editor: its windows, the file information window, the wait and
// message windows, block files, search and the window list.
constexpr int kTextClipboard = 270;
constexpr int kTextReadBlockTitle = 361;
constexpr int kTextWriteBlockTitle = 362;
constexpr int kTextBlockFileName = 363;
constexpr int kTextInfoTitle = 72;
constexpr int kTextCurrentFileCaption = 73;
constexpr int kTextMainFileCaption = 74;
constexpr int kTextAnyKey = 21;
constexpr int kTextWaitTitle = 12;
constexpr int kTextFindTitle = 66;
constexpr int kTextReplaceTitle = 68;
constexpr int kTextGoToLineTitle = 70;
constexpr int kTextTextToFind = 67;
constexpr int kTextNewText = 69;
constexpr int kTextLine = 71;
constexpr int kTextCaseSensitive = 62;
constexpr int kTextWholeWords = 63;
constexpr int kTextRegularExpression = 355;
constexpr int kTextPromptOnReplace = 64;
constexpr int kTextReplaceAll = 65;
constexpr int kTextReplacePrompt = 54;
constexpr int kTextAll = 56;
constexpr int kTextNotFound = 23;
constexpr int kTextBadPattern = 55;
constexpr int kTextWindowListTitle = 75;
constexpr int kTextWindowListLabel = 76;

// The file and directory dialogs. The information pane's text is followed
// by the month names (251 January ... 262 December).
constexpr int kTextOpen = 247;
constexpr int kTextReplace = 248;
constexpr int kTextCurrentDir = 267;
constexpr int kTextDirectories = 265;
constexpr int kTextFiles = 246;
constexpr int kTextFileTypes = 360;
constexpr int kTextChangeDirTitle = 263;
constexpr int kTextDirectoryName = 264;
constexpr int kTextDrives = 268;
constexpr int kTextFileInformation = 250;
constexpr int kTextOverwrite = 394;
constexpr int kTextCannotChangeDir = 266;

// The help viewer.
constexpr int kTextNoHelp = 28;  // shown for a topic the help file does not have
constexpr int kTextHelpTitle = 271;  // the help window's title

// The setup dialogs of program launching: directories, environments, TeX
// programs, formats, language, printers, program entries, tools.
constexpr int kTextEntryMode = 19;  // "New ", then "Edit ": the title prefix of an entry dialog
constexpr int kTextDirectoriesTitle = 77;
constexpr int kTextDirectory = 388;
constexpr int kTextEnvironments = 244;
constexpr int kTextEnvironmentList = 245;
constexpr int kTextEnvironmentEntry = 111;
constexpr int kTextEnvironmentName = 112;
constexpr int kTextVariables = 113;
constexpr int kTextTeXPrograms = 86;
constexpr int kTextUseBigTeX = 93;
constexpr int kTextExtensions = 94;
constexpr int kTextFormatDirs = 95;
constexpr int kTextBigFormatDirs = 96;
constexpr int kTextFormats = 347;
constexpr int kTextFormatList = 348;
constexpr int kTextScanLines = 88;
constexpr int kTextFormat = 343;
constexpr int kTextFormatName = 344;
constexpr int kTextFormatFile = 345;
constexpr int kTextOptions = 346;
constexpr int kTextInput = 358;
constexpr int kTextFormatMasks = 359;
constexpr int kTextLanguage = 272;
constexpr int kTextMessageFile = 273;
constexpr int kTextHelpFile = 274;
constexpr int kTextPrinters = 97;
constexpr int kTextPrinterList = 100;
constexpr int kTextPreviewer = 98;
constexpr int kTextMetafont = 101;
constexpr int kTextProgramEntry = 105;
constexpr int kTextProgramEntryName = 106;
constexpr int kTextProgram = 107;
constexpr int kTextCmdLine = 108;
constexpr int kTextLogfile = 109;
constexpr int kTextEnvironment = 110;
constexpr int kTextFlags = 356;
constexpr int kTextWorkDir = 350;
constexpr int kTextSelectProgram = 395;
constexpr int kTextInvalidEntry = 396;  // an entry that fails its check, with its name
constexpr int kTextMoveUp = 434;    // buttons of the list dialogs that reorder them
constexpr int kTextMoveDown = 435;
constexpr int kTextTools = 242;
constexpr int kTextToolList = 243;

// Scanning the TeX log.
constexpr int kTextPleaseWait = 22;  // caption of the wait window
constexpr int kTextReadingTeXLog = 29;  // "Reading the TeX log file"

// The colors and mouse dialogs.
constexpr int kTextColors = 130;
constexpr int kTextGroup = 131;
constexpr int kTextItem = 132;
constexpr int kTextForeground = 133;
constexpr int kTextBackground = 134;
constexpr int kTextAttribute = 135;
constexpr int kTextMouseOptions = 126;
constexpr int kTextDoubleClickTime = 127;
constexpr int kTextDoubleClickTest = 128;
constexpr int kTextReverseButtons = 129;

// The shell's own dialogs: editor options, deleting auxiliary files, the
// log file to view, printing and saving the configuration.
constexpr int kTextEditorOptions = 114;
constexpr int kTextMacro = 115;
constexpr int kTextEditor = 116;
constexpr int kTextUseInternalEditor = 117;
constexpr int kTextTeXcad = 118;
constexpr int kTextDeleteAuxFiles = 206;
constexpr int kTextAuxFilesDeleted = 226;
constexpr int kTextViewLog = 208;
constexpr int kTextOtherFile = 216;
constexpr int kTextLogFileOf = 217;
constexpr int kTextPrint = 218;
constexpr int kTextOtherOptions = 223;
constexpr int kTextSaveConfig = 227;
constexpr int kTextConfigName = 228;
constexpr int kTextSaveGroups = 229;
constexpr int kTextGroups = 230;
constexpr int kTextPrograms = 239;

// The status line's note of the main document, and F6 without a file.
constexpr int kTextMainDocumentHint = 400;
constexpr int kTextNothingToTypeset = 401;
// The note after a TeX run: its counts, one and many of each kind.
constexpr int kTextNoErrorsOrWarnings = 402;
constexpr int kTextOneError = 403;
constexpr int kTextErrors = 404;
constexpr int kTextOneWarning = 405;
constexpr int kTextWarnings = 406;
constexpr int kTextOneBadBox = 407;
constexpr int kTextBadBoxes = 408;
constexpr int kTextOneUndefinedReference = 409;
constexpr int kTextUndefinedReferences = 410;
constexpr int kTextStepKeys = 411;
// Typeset completely: its menu entry, the line of each step, its reasons
// and its ends.
constexpr int kTextItemTypesetCompletely = 412;
constexpr int kTextBuildStep = 413;
constexpr int kTextBuildFirstRun = 414;
constexpr int kTextBuildBiberWanted = 415;
constexpr int kTextBuildBibliographyOutOfDate = 416;
constexpr int kTextBuildCitationsUndefined = 417;
constexpr int kTextBuildIndexChanged = 418;
constexpr int kTextBuildRerunWanted = 419;
constexpr int kTextBuildAfterHelper = 420;
constexpr int kTextBuildDone = 421;
constexpr int kTextBuildTooManyRuns = 422;
constexpr int kTextBuildNoEntry = 423;
constexpr int kTextBuildCannotGoOn = 424;
// The message list: its title, its kind in the window list, its menu entry.
constexpr int kTextMessageListTitle = 425;
constexpr int kTextKindMessages = 426;
constexpr int kTextItemMessageList = 427;
// Forward search: its menu entry and why it shows nothing.
constexpr int kTextItemForwardSearch = 428;
constexpr int kTextForwardSearchNoFile = 429;
constexpr int kTextForwardSearchNoPage = 430;
// The environment entry's variables when they do not fit.
constexpr int kTextVariablesTooLong = 441;
// The outline: its title, its kind in the window list, its menu entry.
constexpr int kTextOutlineTitle = 442;
constexpr int kTextKindOutline = 443;
constexpr int kTextItemOutline = 444;
// Completion in the editor: its menu entry, the note when nothing fits.
constexpr int kTextItemComplete = 445;
constexpr int kTextNothingToComplete = 446;

}  // namespace texts
}  // namespace config

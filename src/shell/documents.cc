#include "shell/documents.h"

#include <optional>

#include "config/command_numbers.h"
#include "config/config_reader.h"
#include "config/config_writer.h"
#include "config/help_contexts.h"
#include "config/message_box.h"
#include "config/message_texts.h"
#include "config/settings.h"
#include "editor/edit_window.h"
#include "editor/file_editor.h"
#include "editor/info_window.h"
#include "editor/window_services.h"
#include "files/file_dialog.h"
#include "files/file_names.h"
#include "launch/placeholders.h"
#include "platform/file_info.h"
#include "platform/file_operations.h"
#include "platform/ownership.h"
#include "platform/paths.h"
#include "platform/read_stream.h"
#include "platform/safe_write.h"
#include "shell/document_hints.h"
#include "shell/shell_commands.h"
#include "shell/start_options.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/status_line.h"
#include "ui/palette.h"

namespace shell {

namespace {

using config::CommandCall;
using config::CommandRow;

// The history list of document names.
constexpr std::uint8_t kDocumentHistory = 100;
// What the dialogs offer when no name is given.
constexpr const char* kTeXMask = "*.tex";
constexpr const char* kBaseConfigName = "QUILLBOX.CFG";

constexpr std::uint16_t kOpenFlags = files::fdOKButton | files::fdHelpButton;
constexpr std::uint16_t kChooseMainFlags = files::fdOKButton | files::fdClearButton | files::fdHelpButton;
constexpr std::uint16_t kSaveAsFlags =
    files::fdOKButton | files::fdReplaceButton | files::fdHelpButton | files::fdConfirmOverwrite;

// A file dialog on the document history with the mask groups of the
// current format (none without formats), whose check states it keeps.
std::optional<std::string> AskDocumentName(const std::string& name, int titleText, int labelText,
                                           std::uint16_t flags, std::uint16_t helpContext) {
  const files::FileDialogRequest request{name, titleText, labelText, flags, kDocumentHistory, helpContext};
  config::FormatEntry* format = config::settings().FormatList.at(config::settings().CurrentFormat);
  std::string masks = format ? format->Files.str() : std::string();
  std::optional<std::string> chosen = files::RunFileDialog(request, masks);
  // The check states change the marks only, never the length.
  if (format) format->Files = masks;
  return chosen;
}

// A chosen document name as the settings keep it: a file still to be
// created gets the TeX extension.
std::string DocumentName(const std::string& chosen) {
  if (chosen.empty() || !files::FileMissing(chosen)) return chosen;
  return WithTeXExtension(chosen);
}

// Puts name into a work-file setting. A name too long for it would, cut,
// name another file: it is refused, and the user is told.
bool TakeName(config::Path& field, const std::string& name) {
  if (name.size() > config::Path::kCapacity) {
    config::ShowNameTooLong(name);
    return false;
  }
  field = name;
  return true;
}

// The editor window that is the desktop's current view, unless it is the
// clipboard's.
editor::EditWindow* CurrentEditWindow() {
  ui::Desktop* desktop = editor::ServiceDesktop();
  if (!desktop) return nullptr;
  auto* window = dynamic_cast<editor::EditWindow*>(desktop->current);
  if (!window || !window->editor || window->isClipboardWindow()) return nullptr;
  return window;
}

// Whether fileEditor is still the editor of a window on the desktop: the
// focus event that carries it may arrive after its window was closed.
bool OnDesktop(const editor::FileEditor* fileEditor) {
  ui::Desktop* desktop = editor::ServiceDesktop();
  return desktop && desktop->firstThat([fileEditor](ui::View* view) {
    auto* window = dynamic_cast<editor::EditWindow*>(view);
    return window && window->editor == fileEditor;
  });
}

// The main document the user chose in this session, as remembered beside
// the desktop file; empty when there is none (or the record is not the
// user's own).
std::string ChosenMain() {
  const std::string& directory = documentLinks().stateDirectory;
  if (directory.empty()) return {};
  const std::string path = directory + kChosenMainFileName;
  if (!platform::FileExists(path) || !platform::CheckOwnFile(path)) return {};
  std::string name;
  if (!platform::ReadWholeFile(path, name) || name.size() > config::Path::kCapacity) return {};
  return name;
}

void RememberChosenMain(const std::string& name) {
  const std::string& directory = documentLinks().stateDirectory;
  if (directory.empty()) return;
  if (name.empty())
    ForgetChosenMain(directory);
  else
    platform::SafeWritePrivateFile(directory + kChosenMainFileName, name);
}

// --- handlers

void OpenSourceCommand(const CommandCall&) { OpenSource(); }
void ChooseMainCommand(const CommandCall&) { ChooseMain(); }
void MainFromWindowCommand(const CommandCall&) { MainFromWindow(); }
void EditorFocusedCommand(const CommandCall& call) {
  EditorFocused(static_cast<const editor::FileEditor*>(call.infoPtr));
}

constexpr bool kStartsDisabled = true;

constexpr CommandRow kDocumentCommands[] = {
    {cmOpenSource, OpenSourceCommand},
    {cmChooseMain, ChooseMainCommand},
    {cmMainFromWindow, MainFromWindowCommand, OnceThereIsAFile, kStartsDisabled},
    {cmEditorFocused, EditorFocusedCommand},
};

// The settings the base configuration files alone give: the defaults with
// the files read over them, quietly (the real reading reports).
config::Settings BaseSettings(const std::string& homeConfig, const std::string& directoryConfig) {
  config::Settings base;
  // The colours a start begins with, as on this terminal.
  const ui::Application* app = ui::Application::instance();
  base.Colors = ui::defaultAppPalette(app ? static_cast<int>(app->paletteKind()) : 0).entries();
  const config::ConfigHooks quiet;
  if (!homeConfig.empty()) config::ReadConfig(homeConfig, false, quiet, base);
  if (platform::FileExists(directoryConfig) && platform::CheckTrustedFile(directoryConfig))
    config::ReadConfig(directoryConfig, false, quiet, base);
  return base;
}

// The configuration text of one change bit: a group, or the program
// entries of one kind (the tools' group is its entries).
std::string ChangeText(const config::Settings& from, std::uint16_t section, std::uint16_t kind) {
  if (section == config::kChangedTools) return config::ConfigText(0, config::kKindTool, from);
  return config::ConfigText(section, kind, from);
}

// Reads the base configuration again over the settings. A changed group
// the base files do not bring back whole (a value they do not name stays
// as the user set it) keeps its mark, so that Save configuration still
// writes what is in effect.
void ReadBaseAgain(const std::string& homeConfig) {
  config::Settings& s = config::settings();
  const std::uint16_t sections = s.ChangedSections;
  const std::uint16_t programs = s.ChangedPrograms;
  const std::string directoryConfig = platform::FullPath(launch::ExpandPlaceholders("%Pp") + kBaseConfigName);
  const config::Settings base = BaseSettings(homeConfig, directoryConfig);
  if (!homeConfig.empty()) config::ReadConfig(homeConfig, false);
  ReadDocumentConfig(directoryConfig, false);
  std::uint16_t keptSections = 0, keptPrograms = 0;
  for (std::uint16_t bit = 1; bit <= config::kAllPrograms; bit = static_cast<std::uint16_t>(bit << 1)) {
    if ((sections & bit) && bit != config::kChangedPrograms && ChangeText(s, bit, 0) != ChangeText(base, bit, 0))
      keptSections |= bit;
    if ((programs & bit) && ChangeText(s, 0, bit) != ChangeText(base, 0, bit)) keptPrograms |= bit;
  }
  if (keptPrograms != 0) keptSections |= config::kChangedPrograms;
  s.ChangedSections |= keptSections;
  s.ChangedPrograms |= keptPrograms;
}

}  // namespace

DocumentLinks& documentLinks() {
  static DocumentLinks links;
  return links;
}

void ApplyMainFileSettings() {
  config::Settings& s = config::settings();
  const DocumentLinks& links = documentLinks();
  // Settings changed since the base was read are put back first.
  if (s.ChangedSections != 0 || s.ChangedPrograms != 0) ReadBaseAgain(links.homeConfig);
  if (!s.ExtraConfigFile.empty()) config::ReadConfig(s.ExtraConfigFile.str(), true);
  const std::string document = launch::ExpandPlaceholders("%p");
  if (!document.empty()) {
    ReadDocumentConfig(launch::ExpandPlaceholders("%PBp.CFG"), true);
    ApplyHintLines(document, ScanLineCount(s.ScanLines.view()));
  }
  // What the command line gave wins over every file read after it.
  if (links.startTempDir) s.TempDir = *links.startTempDir;
  if (links.clearRunMessages) links.clearRunMessages();
  s.PrintOptions = {};
  if (links.clearPendingCommand) links.clearPendingCommand();
  // The status line names the main document when it is not the current file.
  if (ui::Application* app = ui::Application::instance(); app && app->statusLine) app->statusLine->drawView();
}

void ForgetChosenMain(const std::string& directory) {
  if (!directory.empty()) platform::DeleteRegularFile(directory + kChosenMainFileName);
}

bool FollowRootHint() {
  config::Settings& s = config::settings();
  if (s.CurrentFile.empty()) return false;
  // The user's own choice wins while it is the main document.
  if (!s.MainFile.empty() && s.MainFile.view() == ChosenMain()) return false;
  std::optional<std::string> root = FindRootDocument(s.CurrentFile.str(), ScanLineCount(s.ScanLines.view()));
  if (!root || *root == s.MainFile.view() || !TakeName(s.MainFile, *root)) return false;
  ApplyMainFileSettings();
  editor::ShowInfoWindow(false);
  return true;
}

void OpenSource() {
  std::optional<std::string> chosen =
      AskDocumentName(kTeXMask, config::kTextOpenFileTitle, config::kTextOpenFileLabel, kOpenFlags, config::hcOpenSource);
  if (!chosen) return;
  config::Settings& s = config::settings();
  if (!TakeName(s.CurrentFile, DocumentName(*chosen))) return;
  editor::ShowInfoWindow(false);
  if (!FollowRootHint() && s.MainFile.empty()) ApplyMainFileSettings();
  if (ui::Application* app = ui::Application::instance()) app->putEvent(ui::Event::command(cmEdit));
}

void ChooseMain(const std::string& preset) {
  const config::Settings& settings = config::settings();
  const std::string shown = !preset.empty() ? preset : !settings.MainFile.empty() ? settings.MainFile.str() : kTeXMask;
  std::optional<std::string> chosen = AskDocumentName(shown, config::kTextChooseMainTitle,
                                                      config::kTextChooseMainLabel, kChooseMainFlags,
                                                      config::hcChooseMain);
  if (!chosen) return;
  config::Settings& s = config::settings();
  if (!TakeName(s.MainFile, DocumentName(*chosen))) return;
  RememberChosenMain(s.MainFile.str());
  if (s.CurrentFile.empty()) s.CurrentFile = s.MainFile;
  editor::ShowInfoWindow(false);
  ApplyMainFileSettings();
}

void MainFromWindow() {
  config::Settings& s = config::settings();
  if (editor::EditWindow* window = CurrentEditWindow()) {
    ui::message(window, ui::evCommand, cmSave, nullptr);
    // An untitled text the user did not name has no file to run on.
    const std::string& name = window->editor->fileName;
    if (name.empty() || !TakeName(s.MainFile, name)) return;
  } else {
    s.MainFile = s.CurrentFile;
  }
  // A file that names its main document in a root line stands for it.
  if (std::optional<std::string> root = FindRootDocument(s.MainFile.str(), ScanLineCount(s.ScanLines.view())))
    TakeName(s.MainFile, *root);
  ApplyMainFileSettings();
  editor::ShowInfoWindow(false);
}

void EditorFocused(const editor::FileEditor* fileEditor) {
  if (!fileEditor || !OnDesktop(fileEditor)) return;
  const std::string& name = fileEditor->fileName;
  config::Settings& s = config::settings();
  // A name too long for the setting is not followed; the user chose the
  // file in the editor and is not to be bothered on every focus.
  if (name.empty() || name == s.CurrentFile.view() || name.size() > config::Path::kCapacity) return;
  s.CurrentFile = name;
  if (FollowRootHint()) return;
  if (s.MainFile.empty() && (s.EditorFlags & config::kEditorFocusBringsDocumentSettings)) ApplyMainFileSettings();
  editor::ShowInfoWindow(false);
}

std::uint16_t AskSaveAsName(editor::FileRequest& request) {
  config::Settings& s = config::settings();
  // An untitled text's empty name equals an empty setting.
  const bool wasCurrent = request.fileName == s.CurrentFile.view();
  const bool wasMain = request.fileName == s.MainFile.view();
  std::optional<std::string> chosen = AskDocumentName(request.fileName, config::kTextSaveAsTitle,
                                                      config::kTextSaveAsLabel, kSaveAsFlags, config::hcSaveAs);
  if (chosen) request.fileName = *chosen;
  // Whatever the answer: the settings follow the file, and the main
  // document is asked for again with the name the file has now.
  if (wasCurrent) TakeName(s.CurrentFile, request.fileName);
  if (wasMain) ChooseMain(request.fileName);
  editor::ShowInfoWindow(false);
  return chosen ? ui::cmOK : ui::cmCancel;
}

std::uint16_t AskBlockFileName(editor::BlockFileRecord& record) {
  std::optional<std::string> chosen =
      AskDocumentName(kTeXMask, record.titleText, record.labelText, record.flags, config::hcSaveAs);
  if (!chosen) return ui::cmCancel;
  record.fileName = *chosen;
  return ui::cmOK;
}

void AddDocumentCommands(config::CommandTable& table) { table.add(kDocumentCommands); }

}  // namespace shell

#include "shell/shell_app.h"

#include <algorithm>
#include <chrono>
#include <ostream>

#include "config/config_commands.h"
#include "config/config_reader.h"
#include "config/help_contexts.h"
#include "config/message_box.h"
#include "config/message_texts.h"
#include "config/settings.h"
#include "editor/completion_list.h"
#include "editor/editor_hooks.h"
#include "editor/info_window.h"
#include "editor/rescue.h"
#include "editor/syntax_colours.h"
#include "editor/window_services.h"
#include "help/show_help.h"
#include "launch/complete_build.h"
#include "launch/placeholders.h"
#include "launch/program_runner.h"
#include "launch/run_completion.h"
#include "launch/user_screen.h"
#include "launcher/launcher.h"
#include "launcher/launcher_block.h"
#include "logscan/log_messages.h"
#include "platform/command_words.h"
#include "platform/current_directory.h"
#include "platform/file_info.h"
#include "platform/ownership.h"
#include "platform/paths.h"
#include "platform/user_directories.h"
#include "setup/clock_view.h"
#include "shell/editor_dialog_handler.h"
#include "shell/documents.h"
#include "shell/file_prompts.h"
#include "shell/kept_clipboard.h"
#include "shell/kept_texts.h"
#include "shell/rescued_texts.h"
#include "shell/shell_commands.h"
#include "shell/shell_help.h"
#include "shell/shell_menus.h"
#include "shell/view_log_dialog.h"
#include "ui/desktop.h"
#include "ui/dialog.h"
#include "ui/history.h"
#include "ui/view_streams.h"
#include "ui/menu.h"
#include "ui/palette.h"
#include "ui/status_line.h"
#include "ui/window.h"

namespace shell {

namespace {

constexpr const char* kConfigName = "QUILLBOX.CFG";
constexpr std::size_t kMaxTempDirPath = launcher::kWholeTempDirPath.kCapacity;

// Text 47 begins its lines with character 3 (centre); on a terminal that
// is just noise.
std::string PlainMessage(std::string text) {
  std::string out;
  for (char c : text)
    if (c != '\x03') out += c;
  return out;
}

std::int64_t FileTime(const std::string& path) {
  auto info = platform::GetFileInfo(path);
  return info ? info->modifiedSeconds : 0;
}

// Shows a formatted error in an error box once the desktop exists.
void ShowErrorText(const std::string& text) {
  ui::Application* app = ui::Application::instance();
  ui::Rect r(0, 0, 50, 10);
  if (app && app->desktop) r.move((app->desktop->size.x - 50) / 2, (app->desktop->size.y - 10) / 2);
  config::ShowMessageTextIn(r, text, config::kErrorBox);
}

// A notice that names whole paths, in a box wider than the usual one.
void ShowWideMessage(int text, const std::vector<config::MessageArg>& args);

// Tells the user that the configured temporary directory is not used.
void ReportTempDir(const TempDirChoice& choice) {
  ShowWideMessage(choice.tooLong ? config::kTextTempDirTooLong : config::kTextTempDirRefused, {choice.refused, choice.path});
}

// Names the copies of texts that a hangup or SIGTERM kept; a long list
// ends with "...".
void ReportRescuedTexts(const std::vector<std::string>& copies) {
  constexpr std::size_t kShown = 3;
  if (copies.empty()) return;
  std::string names;
  for (std::size_t i = 0; i < copies.size() && i < kShown; ++i) names += (i ? "\r\n" : "") + copies[i];
  if (copies.size() > kShown) names += "\r\n...";
  ShowWideMessage(config::kTextTextsRescued, {names});
}

void ShowWideMessage(int text, const std::vector<config::MessageArg>& args) {
  constexpr int kWidth = 60, kHeight = 10;
  ui::Application* app = ui::Application::instance();
  ui::Rect r(0, 0, kWidth, kHeight);
  if (app && app->desktop) r.move((app->desktop->size.x - kWidth) / 2, (app->desktop->size.y - kHeight) / 2);
  config::ShowMessageBoxIn(r, text, args, config::kNoticeBox);
}

}  // namespace

TempDirChoice ChooseTempDir() {
  std::string dir = launch::ExpandPlaceholders(config::settings().TempDir.view());
  if (dir.empty()) dir = platform::DefaultTempDir();
  dir = platform::FullPath(dir);
  if (dir.empty() || dir.back() != '/') dir += '/';
  // A name the launcher cannot keep whole would, cut, name another place.
  bool tooLong = dir.size() > kMaxTempDirPath;
  if (!tooLong) {
    platform::MakeDirectories(dir);
    // Someone else could put a desktop file there, or take ours away.
    if (platform::CheckPrivateDirectory(dir)) return {dir, {}, false};
  }
  std::string fallback = platform::DefaultTempDir();
  platform::MakeDirectories(fallback);
  // The default place is the user's own: opened to others (a umask, a
  // chmod), it is made private again rather than used as it is.
  platform::MakeOwnDirectoryPrivate(fallback);
  if (fallback == dir) return {dir, {}, false};
  return {fallback, dir, tooLong};
}

std::string ComputeTempDirPath() { return ChooseTempDir().path; }

int PrepareStart(LauncherLink& link, bool restart, int runResult, StartState& st, std::ostream& out) {
  st.restart = restart;
  st.runResult = runResult;
  // "Colors=" changes the entries of the palette, never its length, so the
  // palette must be there before anything is read. Every palette kind has
  // the length of the colour palette; the terminal's kind is known later.
  if (config::settings().Colors.empty()) config::settings().Colors = ui::defaultAppPalette(0).entries();
  std::string home = link.homeDir();
  if (!home.empty() && home.back() != '/') home += '/';
  st.homeConfig = home + kConfigName;
  st.localConfig = platform::FullPath(kConfigName);

  // Before the desktop exists, a configuration error ends the shell.
  bool failed = false;
  config::ConfigHooks startHooks;
  // Which file holds the error: there may be several QUILLBOX.CFG files.
  std::string reading;
  startHooks.reportError = [&](const std::string& message) {
    out << reading << ":\n" << PlainMessage(message) << std::endl;
    failed = true;
  };
  // The directory of the desktop file, and the refused one to report.
  auto useTempDir = [&] {
    TempDirChoice choice = ChooseTempDir();
    link.setTempDirPath(choice.path);
    st.tempDir = choice;
  };
  auto readStartConfig = [&]() -> int {
    config::Settings& s = config::settings();
    s.CurrentFile = "";
    s.MainFile = "";
    s.ExtraConfigFile = "";
    s.CurrentFormat = 0;
    s.TeXDir = "/";
    reading = st.homeConfig;
    bool homeMissing = config::ReadConfig(st.homeConfig, false, startHooks);
    if (failed) return 2;
    bool localMissing = true;
    if (st.localConfig != st.homeConfig && platform::FileExists(st.localConfig) &&
        !platform::CheckTrustedFile(st.localConfig)) {
      // It could name another user's program for the shell to run.
      st.refusedLocalConfig = st.localConfig;
    } else if (st.localConfig != st.homeConfig) {
      reading = st.localConfig;
      localMissing = config::ReadConfig(st.localConfig, false, startHooks);
      if (failed) return 2;
    }
    if (homeMissing && localMissing) {
      if (!st.refusedLocalConfig.empty()) {
        // Without a message file there is no text to say it with.
        std::string why = config::FormatText(config::kTextConfigRefused, {st.refusedLocalConfig});
        out << (why.empty() ? st.refusedLocalConfig + " is not read: it is not yours, or others may write it."
                            : PlainMessage(why))
            << std::endl;
      }
      out << "Can't find file QUILLBOX.CFG!" << std::endl;
      return 2;
    }
    return 0;
  };

  if (!restart) {
    if (int rc = readStartConfig()) return rc;
    config::Settings& s = config::settings();
    const std::string cwd = platform::CurrentDirectory();
    std::string refusedTempDir;  // a -T value too long for the setting
    for (const std::string& word : platform::SplitCommandWords(link.userTail())) {
      switch (ApplyStartParameter(word, cwd, st.options)) {
        case StartParameter::kExtraConfigFile:
          // A name too long for its field is refused, not cut.
          if (!s.ExtraConfigFile.assign(st.options.extraConfigFile)) {
            s.ExtraConfigFile = "";
            st.refusedNames.push_back(st.options.extraConfigFile);
            break;
          }
          reading = st.options.extraConfigFile;
          config::ReadConfig(st.options.extraConfigFile, true, startHooks);
          if (failed) return 2;
          break;
        case StartParameter::kTempDir:
          if (st.options.tempDir.size() <= decltype(s.TempDir)::kCapacity) {
            s.TempDir = st.options.tempDir;
            refusedTempDir.clear();
          } else {
            refusedTempDir = st.options.tempDir;
          }
          break;
        default: break;
      }
    }
    // A name whose full form does not fit its field would, cut, name another
    // file: it is left out and reported once the screen exists.
    auto takeName = [&](const std::string& given, config::Path& field) {
      field = "";
      if (given.empty()) return;
      std::string full = platform::FullPath(WithTeXExtension(given));
      if (!field.assign(full)) {
        field = "";
        st.refusedNames.push_back(full);
      }
    };
    if (!st.options.currentFile.empty() || !st.options.mainFile.empty())
      st.options.startMode &= ~kRestoreDesktop;
    if (st.options.hasTempDir && refusedTempDir.empty()) st.commandLineTempDir = s.TempDir.str();
    takeName(st.options.mainFile, s.MainFile);
    takeName(st.options.currentFile, s.CurrentFile);
    useTempDir();
    if (!refusedTempDir.empty() && st.tempDir.refused.empty()) st.tempDir = {link.tempDirPath(), refusedTempDir, true};
  } else {
    // The shell that prepared the run left the desktop file's directory.
    st.options.startMode = kRestoreDesktop;
    if (link.tempDirPath().empty()) useTempDir();
  }

  std::string desktopPath = link.tempDirPath() + kDesktopFileName;
  if (!platform::FileExists(desktopPath)) st.options.startMode &= ~kRestoreDesktop;
  if (st.options.startMode & kRestoreDesktop) {
    st.desktopStatus = st.desktop.readConfigPart(desktopPath);
    if (st.desktopStatus != DesktopFileReader::Status::kOk) st.options.startMode &= ~kRestoreDesktop;
    if (st.commandLineTempDir) config::settings().TempDir = *st.commandLineTempDir;
  }
  // A restart without a usable desktop file has no settings yet: read the
  // configuration files as a first start does.
  if (restart && !(st.options.startMode & kRestoreDesktop)) {
    if (int rc = readStartConfig()) return rc;
    useTempDir();
  }
  return 0;
}

ShellApp::ShellApp(ui::Backend& backend, LauncherLink& link, StartState& st) : Application(backend), link_(link) {
  AddAllCommands(commands_);
  // Windows stored in the desktop file come back through these.
  ui::RegisterFrameworkStreamTypes();
  editor::RegisterWindowStreamTypes();
  InstallHelp();
  launch::InstallLogAnalysisHooks();
  config::SetTextFileLoadedHook([this] { rebuildMenus(); });
  config::ConfigHooks hooks;
  hooks.reportError = [](const std::string& message) { ShowErrorText(message); };
  hooks.refreshDisplay = [this] { refreshDisplay(); };
  config::SetConfigHooks(hooks);

  // The configured colours apply to the palette kind of this terminal; with
  // none configured, a terminal of another kind keeps its own palette.
  config::Settings& s = config::settings();
  if (s.Colors.empty() || (paletteKind() != ui::PaletteKind::kColor && s.Colors == ui::defaultAppPalette(0).entries()))
    s.Colors = appPalette(paletteKind()).entries();
  int shadow = s.Shadow;
  initScreen();
  ui::View::shadowSize = shadow;
  refreshDisplay();
  // The editor's messages and questions, from the first restored window on.
  editor::SetEditorDialog(EditorDialogHandler);

  clock = new setup::ClockView(ui::Rect(size.x - kClockWidth, 0, size.x, 1));
  insert(clock);

  commands_.disableAtStart();

  std::string desktopPath = link.tempDirPath() + kDesktopFileName;
  if (st.options.startMode & kRestoreDesktop) {
    DesktopFileReader::Status status = st.desktop.readRest(desktop);
    if (status == DesktopFileReader::Status::kDamaged)
      config::ShowMessageBox(config::kTextCannotOpen, {desktopPath}, config::kErrorBox);
    std::int64_t dsk = FileTime(desktopPath);
    std::int64_t home = FileTime(st.homeConfig);
    std::int64_t local = platform::FileExists(st.localConfig) ? FileTime(st.localConfig) : home;
    if (dsk < home || dsk < local) config::ShowMessageBox(config::kTextDesktopOlder, {}, config::kNoticeBox);
  } else {
    // A configuration error is shown as what it is, with its line.
    if (st.desktopStatus == DesktopFileReader::Status::kDamaged && !st.desktop.configError().empty())
      ShowErrorText(desktopPath + ":\r\n" + st.desktop.configError());
    else if (st.desktopStatus == DesktopFileReader::Status::kDamaged)
      config::ShowMessageBox(config::kTextCannotOpen, {desktopPath}, config::kErrorBox);
    if (st.desktopStatus == DesktopFileReader::Status::kRefused)
      ShowWideMessage(config::kTextDesktopFileRefused, {desktopPath});
    // Full names: a bare QUILLBOX.CFG would name another file, or none,
    // once the working directory changes.
    if (!s.ExtraConfigFile.empty()) ui::historyBlock().add(config::kConfigHistory, std::string(s.ExtraConfigFile.view()));
    if (st.localConfig != st.homeConfig && platform::FileExists(st.localConfig))
      ui::historyBlock().add(config::kConfigHistory, st.localConfig);
    ui::historyBlock().add(config::kConfigHistory, st.homeConfig);
    if (!st.restart && (!s.CurrentFile.empty() || !s.MainFile.empty())) editor::ShowInfoWindow(false);
  }

  // Shown before the pending command is posted: a message box running
  // later would take that command as its own event.
  if (!st.launchError.empty())
    config::ShowMessageBox(config::kTextCannotOpen, {st.launchError}, config::kErrorBox);
  for (const std::string& name : st.refusedNames) config::ShowNameTooLong(name);
  if (!st.tempDir.refused.empty()) ReportTempDir(st.tempDir);
  if (!st.refusedLocalConfig.empty()) ShowWideMessage(config::kTextConfigRefused, {st.refusedLocalConfig});
  ReportRescuedTexts(TakeRescuedTexts(link.tempDirPath()));
  // What the user was told about; a TempDir changed later is checked when
  // the desktop is saved.
  startTempDir_ = s.TempDir.str();

  DocumentLinks& documents = documentLinks();
  documents.homeConfig = st.homeConfig;
  documents.stateDirectory = link.tempDirPath();
  if (!st.restart) ForgetChosenMain(documents.stateDirectory);
  launch::SetBuildDirectory(link.tempDirPath(), !st.restart);
  documents.startTempDir = st.commandLineTempDir;
  documents.clearPendingCommand = [this] {
    link_.setPendingCommand(0);
    RememberLastRun(0);
  };
  documents.clearRunMessages = [] { logscan::ClearMessages(); };
  InstallFilePicker();

  std::uint16_t pending = 0;
  long info = 0;
  if (st.restart) {
    launch::placeholderContext().errorLine = "";
    if (!link.savedDirectory().empty()) platform::ChangeDirectory(link.savedDirectory());
    lastMouse_ = link.mousePos();
    pending = link.pendingCommand();
    info = st.runResult;
  } else {
    // The settings of a document named at the start; a restored desktop
    // brought its own.
    // A file named at the start that names its main document brings that
    // document's settings.
    const bool named = !s.CurrentFile.empty() || !s.MainFile.empty();
    if (!FollowRootHint() && !(st.options.startMode & kRestoreDesktop) && named) {
      ApplyMainFileSettings();
      editor::ShowInfoWindow(false);
    }
    // The banner greets a new user only; the About box shows it later.
    bool edit = !(st.options.startMode & kShowBanner) && !s.CurrentFile.empty();
    pending = edit ? cmEdit : link.firstUse() ? cmAbout : 0;
  }
  link.setPendingCommand(0);
  RebuildToolsMenu(menuBar);
  // A restored desktop brings the clipboard's window back, and its text.
  editor::SetUpClipboard();
  if (st.options.startMode & kRestoreDesktop) RestoreClipboard(link.tempDirPath());
  // The texts the user did not save before a run go back into their
  // windows, still changed; after a run that never came back (the launcher
  // was ended meanwhile) they go to copies that are named now.
  ReportRescuedTexts(RestoreUnsavedTexts(link.tempDirPath()));
  if (pending != 0) putEvent(ui::Event::command(pending, info));
  idle();
}

ShellApp::~ShellApp() {
  shutDown();
  ForgetToolsSubmenu();
  // The hooks call this object: what is read after it ends is no shell's.
  config::SetTextFileLoadedHook(nullptr);
  config::SetConfigHooks({});
  editor::SetEditorDialog({});
  documentLinks() = {};
  RemoveFilePicker();
}

void ShellApp::shutDown() {
  if (shutDown_) return;
  shutDown_ = true;
  TempDirChoice choice = ChooseTempDir();
  link_.setTempDirPath(choice.path);
  if (!choice.refused.empty() && config::settings().TempDir.str() != startTempDir_ && !hungUp_)
    ReportTempDir(choice);
  std::string path = link_.tempDirPath() + kDesktopFileName;
  KeepClipboard(link_.tempDirPath());
  if (exitCode_ != launcher::kRunRequestExitCode) {
    ForgetUnsavedTexts(link_.tempDirPath());
  } else if (!KeepUnsavedTexts(link_.tempDirPath())) {
    // Not lost for want of room there: each goes to a copy the next start names.
    RememberRescuedTexts(link_.tempDirPath(), editor::RescueChangedTexts(link_.tempDirPath()));
  }
  if (platform::Outcome saved = SaveDesktop(path, desktop); !saved) {
    // Nothing was written; an earlier desktop file stays as it was.
    if (!hungUp_) config::ShowMessageBox(config::kTextCannotWrite, {path, saved.reason()}, config::kErrorBox);
  }
  link_.setMousePos(lastMouse_);
}

ui::MenuBar* ShellApp::initMenuBar(ui::Rect r) { return BuildMenuBar(r); }
ui::StatusLine* ShellApp::initStatusLine(ui::Rect r) { return BuildStatusLine(r); }

void ShellApp::rebuildMenus() {
  // A message file is loaded while an event is handled (a configuration
  // read for a command): the old bars go once that event is done, since
  // the loops that pass it on still hold them.
  for (ui::View* bar : {static_cast<ui::View*>(menuBar), static_cast<ui::View*>(statusLine)}) {
    if (bar == nullptr) continue;
    remove(bar);
    ui::deferDelete(bar);
  }
  menuBar = BuildMenuBar(getExtent());
  insert(menuBar);
  statusLine = BuildStatusLine(getExtent());
  insert(statusLine);
  if (clock) clock->makeFirst();
  RebuildToolsMenu(menuBar);
  if (desktop) setCurrent(desktop);
  requestRedraw();
}

void ShellApp::refreshDisplay() {
  config::Settings& s = config::settings();
  ui::Palette& p = appPalette(paletteKind());
  // The configured colours never change the palette's length.
  for (std::size_t i = 0; i < s.Colors.size() && i < p.entries().size(); ++i) p.entries()[i] = s.Colors[i];
  ui::View::shadowSize = s.Shadow;
  backend().setDoubleClickTicks(s.MouseDoubleDelay);
  backend().setMouseReverse(s.MouseReverse != 0);
  editor::ReloadSyntaxColours(p);
  RebuildToolsMenu(menuBar);
  requestRedraw();
}

void ShellApp::getEvent(ui::Event& event) {
  Application::getEvent(event);
  if (event.what & ui::evMouse) lastMouse_ = event.mouse.where;
  if (event.what != ui::evCommand) return;
  ui::Group* modal = ui::modalGroup();
  const bool inModalView = modal && modal != this;
  if (event.message.command == ui::cmHelp) {
    // An open menu is what the user looks at: its entry's context counts.
    ui::MenuView* menu = ui::MenuView::active();
    std::uint16_t ctx = menu ? menu->getHelpCtx() : getHelpCtx();
    // An empty desktop has help of its own: the keys that work there.
    if (!menu && ctx == ui::hcNoContext && desktop && !desktop->current) ctx = config::hcDesktop;
    event.message.command = cmHelpContext;
    event.message.infoLong = ctx;
    if (inModalView) showHelp(ctx, true);
  } else if (event.message.command == cmHelpIndex && inModalView) {
    // A dialog does not pass the command on; the index opens above it.
    clearEvent(event);
    showHelp(config::hcHelpIndex, true);
  }
}

void ShellApp::showHelp(std::uint16_t context, bool modal) { help::ShowHelp(context, modal); }

void ShellApp::showAbout() {
  ui::Rect r(0, 0, 40, 9);
  if (desktop) r.move((desktop->size.x - 40) / 2, (desktop->size.y - 9) / 2);
  auto* d = new ui::Dialog(r, config::GetText(config::kTextAboutTitle));
  d->helpCtx = config::hcAbout;
  d->insert(new ui::StaticText(ui::Rect(3, 2, 38, 5), config::GetText(config::kBannerText)));
  d->insert(new ui::Button(ui::Rect(14, 6, 26, 8), config::GetText(config::kTextOK), ui::cmOK, ui::bfDefault));
  executeDialog(d);
}

void ShellApp::hangup() {
  // No one is there to answer questions: save the desktop quietly.
  hungUp_ = true;
  exitCode_ = 0;
  shutDown();
  // Changed texts are not saved over their files without the user's yes,
  // nor lost: each goes to a copy that the next start names.
  RememberRescuedTexts(link_.tempDirPath(), editor::RescueChangedTexts(link_.tempDirPath()));
  Application::hangup();
}

void ShellApp::rescueAfterFailure() {
  hungUp_ = true;
  shutDown_ = true;
  RememberRescuedTexts(link_.tempDirPath(), editor::RescueChangedTexts(link_.tempDirPath()));
}

void ShellApp::outOfMemory() { config::ShowMessageBox(config::kTextOutOfMemory, {}, config::kErrorBox); }

void ShellApp::endForRun() {
  exitCode_ = launcher::kRunRequestExitCode;
  endModal(cmEndForRun);
}

void ShellApp::runSlot(int slot, int command) {
  if (runRequest) runRequest(kRunSlot, slot, command);
}

void ShellApp::handleEvent(ui::Event& event) {
  Application::handleEvent(event);
  if (event.what == ui::evMouseDown && event.mouse.doubleClick && desktop &&
      desktop->getBounds().contains(event.mouse.where)) {
    event = ui::Event::command(cmWindowList);
  }
  if (event.what != ui::evCommand) return;
  if (commands_.dispatch(*this, event.message.command, event.message.infoLong, event.message.infoPtr)) clearEvent(event);
}

int ShellApp::idleWaitMs() {
  int wait = Application::idleWaitMs();
  if (!clock) return wait;
  int tick = setup::ClockView::msUntilNextSecond();
  return wait < 0 ? tick : std::min(wait, tick);
}

void ShellApp::idle() {
  Application::idle();
  if (clock) clock->update();
  commands_.updateEnabled(*this);
  editor::OfferCompletionOnPause(std::chrono::steady_clock::now());
}

}  // namespace shell

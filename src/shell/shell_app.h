#pragma once
// The shell's application object: it owns the desktop, the menu bar, the
// status line and the clock, dispatches the shell's commands, keeps the
// enabled commands in step with the settings and saves the desktop when it
// ends.

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "config/command_table.h"
#include "shell/desktop_file.h"
#include "shell/launcher_link.h"
#include "shell/start_options.h"
#include "ui/application.h"

namespace setup {
class ClockView;
}

namespace shell {

// The directory of the desktop file: TempDir expanded, made a full path,
// ending in "/", created when missing. A directory that is not the user's
// alone is refused for the default temporary directory.
struct TempDirChoice {
  std::string path;      // where the desktop file goes
  std::string refused;   // the configured directory when it was refused
  bool tooLong = false;  // refused for a name too long to keep whole
};
TempDirChoice ChooseTempDir();
std::string ComputeTempDirPath();

// What the start-up decided before the screen exists.
struct StartState {
  bool restart = false;
  int runResult = 0;            // a restart's exit code of the run
  StartOptions options;
  DesktopFileReader desktop;
  DesktopFileReader::Status desktopStatus = DesktopFileReader::Status::kMissing;
  std::string homeConfig;       // HomeDir + QUILLBOX.CFG
  std::string localConfig;      // QUILLBOX.CFG in the current directory
  std::string launchError;      // why the launcher could not start the last program
  std::vector<std::string> refusedNames;  // document names too long to be kept
  std::string refusedLocalConfig;  // a QUILLBOX.CFG here that others could have written
  TempDirChoice tempDir;        // where the desktop file goes, and a refused TempDir
  // TempDir as the command line left it when -T was given; it wins over
  // every configuration read after the command line.
  std::optional<std::string> commandLineTempDir;
};

// Reads the configuration (first start) or the desktop file's configuration
// part (restart). Errors go to out; returns 0 to go on, or the exit code
// (2) the shell ends with.
int PrepareStart(LauncherLink& link, bool restart, int runResult, StartState& state, std::ostream& out);


// How the shell hands a program slot, printer or tool run to the runner.
using RunRequest = std::function<void(int kind, int index, int finishedCommand)>;
enum RunKind : int { kRunSlot = 0, kRunPrinter = 1, kRunTool = 2 };

class ShellApp : public ui::Application {
 public:
  ShellApp(ui::Backend& backend, LauncherLink& link, StartState& state);
  ~ShellApp() override;

  ui::MenuBar* initMenuBar(ui::Rect r) override;
  ui::StatusLine* initStatusLine(ui::Rect r) override;
  void getEvent(ui::Event& event) override;
  void handleEvent(ui::Event& event) override;
  void idle() override;
  // Asleep between events but for the clock's next second.
  int idleWaitMs() override;
  void outOfMemory() override;
  void hangup() override;

  // Ends the event loop so that the prepared run takes place: the shell
  // saves its desktop and ends with exit code 255.
  void endForRun();
  // Saves the desktop and the mouse position; called once when the loop ends.
  void shutDown();
  // After an internal error: the changed texts go to their copies, listed
  // for the next start, as after a hangup; the desktop file stays as it
  // was, since what is on the desktop now may be what failed.
  void rescueAfterFailure();
  // 0 after the quit command, 255 when a run was prepared.
  int exitCode() const { return exitCode_; }

  // Rebuilds menus and status line from the texts now loaded.
  void rebuildMenus();
  // Applies colours and shadow of the settings and redraws everything.
  void refreshDisplay();

  RunRequest runRequest;             // set by the program's main

  setup::ClockView* clock = nullptr;

  // What the shell's rows of the command table do.
  void runSlot(int slot, int command);
  void showAbout();
  void showHelp(std::uint16_t context, bool modal);

 private:
  config::CommandTable commands_;
  LauncherLink& link_;
  int exitCode_ = 0;
  bool shutDown_ = false;
  bool hungUp_ = false;
  std::string startTempDir_;  // TempDir as checked when the shell started
  // Where the mouse was last seen; a terminal cannot move the pointer, so
  // a restart only takes the position over.
  ui::Point lastMouse_;
};

}  // namespace shell

#pragma once
// The backend of the real program: a terminal that ncursesw sets up and
// gives back, whose screen the screen writer draws from its terminfo
// capabilities, with input read and decoded here so that every key is ours.

#include <cstdio>
#include <string>
#include <termios.h>

#include "ui/backend.h"
#include "ui/key_decoder.h"
#include "ui/screen_writer.h"

namespace ui {

// Mouse bookkeeping of the terminal backend: swapped buttons, the double
// click flag and the auto-repeat of a held button. Times are milliseconds
// of a monotonic clock, passed in so that the rules can be tested.
class MouseTracker {
 public:
  static constexpr int kTickMs = 55;
  // A held button repeats after this many ticks, then every kRepeatTicks.
  static constexpr int kFirstRepeatTicks = 4;
  static constexpr int kRepeatTicks = 1;

  void setDoubleClickTicks(int ticks) { doubleClickTicks_ = ticks; }
  void setReverse(bool reverse) { reverse_ = reverse; }

  // Adjusts a decoded mouse event that arrived at nowMs.
  void apply(Event& ev, long long nowMs);
  // Forgets held buttons and the last press (mouse reports were off).
  void releaseButtons();
  // The evMouseAuto due at nowMs, when a button is held.
  bool autoEvent(long long nowMs, Event& ev);
  // Milliseconds until the next evMouseAuto is due, or -1 with no button held.
  long long msUntilAuto(long long nowMs) const;

 private:
  int doubleClickTicks_ = 8;
  bool reverse_ = false;
  std::uint8_t held_ = 0;
  Point where_;
  long long nextAutoMs_ = 0;
  // The press that a next press at the same place may make a double click.
  bool clickOpen_ = false;
  std::uint8_t clickButton_ = 0;
  Point clickWhere_;
  long long clickMs_ = 0;
};

// A TerminalBackend takes over a terminal for the program's run: the
// alternate screen, raw input (Ctrl-C, Ctrl-S, Ctrl-Q, Ctrl-Z and Ctrl-P
// arrive as keys), colours, xterm mouse reporting (SGR with button-motion)
// and resizes. It gives the terminal back as it found it when destroyed, at
// exit(), and when the process is killed by a signal or crashes.
//
// SIGHUP and SIGTERM do not end the process: they set hangupRequested(),
// which the application loop checks to save its state and quit; poll()
// returns at once while it is set. The same holds when the terminal's
// input ends. A second SIGHUP or SIGTERM ends the process (terminal
// restored). SIGINT and SIGQUIT from another process end it at once, the
// terminal restored; while suspended they are left to the program running
// in the foreground.
//
// Only one TerminalBackend can be active at a time.
class TerminalBackend : public Backend {
 public:
  // Runs on the controlling terminal (/dev/tty), or on standard input and
  // output when there is none.
  TerminalBackend();
  // Runs on the given descriptors, which stay open afterwards. termType
  // null means $TERM; a forcedSize of 0 x 0 means the terminal's own size,
  // any other is used as it is and resizes are not followed (for tests
  // and benchmarks that write to a pipe or a file).
  TerminalBackend(int inFd, int outFd, const char* termType, Point forcedSize = {});
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  // Whether the terminal could be set up; error() says why not.
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }

  Point size() const override { return size_; }
  PaletteKind paletteKind() const override { return paletteKind_; }
  void flush(const ScreenBuffer& screen) override;
  void invalidate() override;
  bool poll(Event& ev, int timeoutMs) override;

  void setDoubleClickTicks(int ticks) override { mouse_.setDoubleClickTicks(ticks); }
  void setMouseReverse(bool reverse) override { mouse_.setReverse(reverse); }
  bool mousePresent() const override { return mousePresent_; }

  void suspend() override;
  void resume() override;
  void showUserScreen(std::string_view prompt = {}) override;
  void beep() override;

  // SIGHUP or SIGTERM arrived or the input ended: time to save and quit.
  bool hangupRequested() const override;
  // How long poll() waits for the rest of a sequence after ESC.
  void setEscapeDelay(int ms) { escapeDelayMs_ = ms; }

  // Gives the terminal back; the destructor and exit() call it.
  void shutdown();

 private:
  void start(int inFd, int outFd, const char* termType, Point forcedSize);
  void setUpOutput();
  void writeControl(const char* sequence) const;
  void writeControl(const std::string& bytes) const;
  // Leaves the terminal in its normal rendition before curses gives it back.
  void releaseScreen();
  // Takes the input modes back (bracketed paste, modified keys).
  void writeInputModesOff();
  // Acts on what the terminal answered to the questions sent at the start.
  void noteTerminalReplies();
  void readInput();
  void resetInput();
  bool takeDecodedEvent(Event& ev);
  bool takeResize(Event& ev);
  void waitForKeyOnUserScreen();

  bool ok_ = false;
  std::string error_;
  int inFd_ = -1;
  int outFd_ = -1;
  bool ownFds_ = false;
  std::FILE* inFile_ = nullptr;
  std::FILE* outFile_ = nullptr;
  void* screen_ = nullptr;  // the ncurses SCREEN
  bool haveSavedModes_ = false;
  termios savedModes_{};
  bool forcedSize_ = false;
  Point size_;
  PaletteKind paletteKind_ = PaletteKind::kMonochrome;
  bool mousePresent_ = false;
  bool suspended_ = false;
  bool inputEnded_ = false;

  // Output goes to the terminal through the writer rather than through
  // curses, which is left to set up and give back the terminal.
  ScreenWriter writer_;
  ScreenBuffer shown_;  // what the terminal showed when suspended, for showing it again

  KeyDecoder decoder_;
  MouseTracker mouse_;
  int escapeDelayMs_ = 100;
  // How long the rest of a paste may take to come before it ends anyway.
  static constexpr int kPasteDelayMs = 1000;
  bool kittyKeys_ = false;  // the kitty keyboard protocol is pushed
  long long escapeDeadlineMs_ = 0;
};

}  // namespace ui

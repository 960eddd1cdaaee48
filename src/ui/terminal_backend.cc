#define NCURSES_WIDECHAR 1
#include "ui/terminal_backend.h"

#include <curses.h>
// curses defines these as macros; here they name other things.
#undef timeout
#undef clear

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "platform/write_all.h"

namespace ui {

// ---------------------------------------------------------------------------
// Mouse bookkeeping.

namespace {

std::uint8_t SwapButtons(std::uint8_t b) {
  std::uint8_t out = b & static_cast<std::uint8_t>(~(mbLeftButton | mbRightButton));
  if (b & mbLeftButton) out |= mbRightButton;
  if (b & mbRightButton) out |= mbLeftButton;
  return out;
}

}  // namespace

void MouseTracker::apply(Event& ev, long long nowMs) {
  if (!(ev.what & evMouse)) return;  // keys, pastes and the wheel's notches
  if (reverse_) ev.mouse.buttons = SwapButtons(ev.mouse.buttons);
  if (ev.what == evMouseDown) {
    auto pressed = static_cast<std::uint8_t>(ev.mouse.buttons & ~held_);
    bool isDouble = clickOpen_ && pressed == clickButton_ && ev.mouse.where == clickWhere_ &&
                    nowMs - clickMs_ <= static_cast<long long>(doubleClickTicks_) * kTickMs;
    ev.mouse.doubleClick = isDouble;
    // A third press starts a new pair rather than making another double.
    clickOpen_ = !isDouble;
    clickButton_ = pressed;
    clickWhere_ = ev.mouse.where;
    clickMs_ = nowMs;
    nextAutoMs_ = nowMs + kFirstRepeatTicks * kTickMs;
  }
  held_ = ev.mouse.buttons;
  where_ = ev.mouse.where;
}

// Needed when a release may have gone unreported: a stale held_ would keep autoEvent() repeating.
void MouseTracker::releaseButtons() {
  held_ = 0;
  clickOpen_ = false;
}

bool MouseTracker::autoEvent(long long nowMs, Event& ev) {
  if (held_ == 0 || nowMs < nextAutoMs_) return false;
  ev = Event::mouseEvent(evMouseAuto, where_, held_);
  // Counted from now rather than from the missed due time, so a late call gives one repeat and not
  // a burst.
  nextAutoMs_ = nowMs + kRepeatTicks * kTickMs;
  return true;
}

long long MouseTracker::msUntilAuto(long long nowMs) const {
  if (held_ == 0) return -1;
  // An overdue repeat gives 0, which keeps poll() from sleeping; -1 is reserved for no button
  // held.
  return std::max(0LL, nextAutoMs_ - nowMs);
}

// ---------------------------------------------------------------------------
// Process-wide state shared with the signal handlers. Everything a handler
// touches is prepared beforehand, so that it only writes and sets modes.

namespace {

constexpr const char* kMouseOn = "\x1b[?1002h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1002l";
// Input modes asked for while the program has the terminal: bracketed
// paste, xterm's modified keys at level 2 (so that Ctrl-Backspace and the
// like arrive as keys of their own), and the question whether the kitty
// keyboard protocol is there. Terminals ignore what they do not know.
constexpr const char* kInputModesOn = "\x1b[?2004h\x1b[>4;2m\x1b[?u";
constexpr const char* kInputModesOff = "\x1b[>4m\x1b[?2004l";
// The kitty keyboard protocol, once the terminal answered: keys told apart
// (flag 1) pushed on its stack, and taken off again.
constexpr const char* kKittyKeysOn = "\x1b[>1u";
constexpr const char* kKittyKeysOff = "\x1b[<u";

// The flags are volatile sig_atomic_t because handlers and normal code share them. The descriptors
// and modes are filled in before the handlers are installed.
struct ActiveTerminal {
  TerminalBackend* backend = nullptr;
  volatile sig_atomic_t restoreNeeded = 0;  // full-screen mode is on
  volatile sig_atomic_t suspended = 0;
  volatile sig_atomic_t resizePending = 0;
  volatile sig_atomic_t hangup = 0;
  volatile sig_atomic_t hangupSignals = 0;
  int inFd = -1;
  int outFd = -1;
  int wakeRead = -1;
  int wakeWrite = -1;
  bool haveModes = false;
  termios modes{};
  char reset[512] = {};  // what puts the terminal back, written on a fatal signal
  std::size_t resetLength = 0;
};

ActiveTerminal g_active;

// Signals whose default would end the process and leave the terminal raw.
constexpr int kFatalSignals[] = {SIGINT, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kHangupSignals[] = {SIGHUP, SIGTERM};
struct SavedHandler {
  int signal;
  struct sigaction action;
};
// Seven fatal signals, two hangup signals and one slot for SIGWINCH make ten. Another
// InstallHandler() call needs another slot.
SavedHandler g_savedHandlers[std::size(kFatalSignals) + std::size(kHangupSignals) + 1];
std::size_t g_savedCount = 0;

void Wake() {
  if (g_active.wakeWrite >= 0) {
    char c = 0;
    // The pipe is non-blocking, so a full one makes this fail instead of hanging the handler.
    // Nothing is lost then: the unread bytes already wake the poll.
    [[maybe_unused]] ssize_t n = ::write(g_active.wakeWrite, &c, 1);
  }
}

void RestoreFromSignal() {
  if (!g_active.restoreNeeded) return;
  // Cleared first, so a different signal arriving during the write does not send the reset bytes
  // again.
  g_active.restoreNeeded = 0;
  // Curses functions may not be called from a signal handler, so the bytes were collected
  // beforehand.
  platform::WriteAll(g_active.outFd, std::string_view(g_active.reset, g_active.resetLength));
  if (g_active.haveModes) tcsetattr(g_active.inFd, TCSANOW, &g_active.modes);
}

void EndBySignal(int sig) {
  RestoreFromSignal();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  // With the default action back, the parent process sees that this signal ended the program.
  sigaction(sig, &dfl, nullptr);
  raise(sig);  // delivered with the default action once the handler returns
}

void OnFatalSignal(int sig) {
  int savedErrno = errno;
  // While another program runs in the foreground, Ctrl-C and Ctrl-\ are
  // meant for it, not for us.
  if (g_active.suspended && (sig == SIGINT || sig == SIGQUIT)) {
    errno = savedErrno;
    return;
  }
  EndBySignal(sig);
  errno = savedErrno;
}

void OnHangupSignal(int sig) {
  int savedErrno = errno;
  // The first signal only asks for an orderly exit; a second one, sent while that is still under
  // way, ends the process.
  g_active.hangupSignals = g_active.hangupSignals + 1;
  if (g_active.hangupSignals > 1) {
    EndBySignal(sig);
  } else {
    g_active.hangup = 1;
    Wake();
  }
  errno = savedErrno;
}

void OnResizeSignal(int) {
  int savedErrno = errno;
  // Asking for the size and resizing curses are left to takeResize(), outside the handler.
  g_active.resizePending = 1;
  Wake();
  errno = savedErrno;
}

void InstallHandler(int sig, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Interrupted reads and writes resume by themselves, but poll() still returns with EINTR, so its
  // callers loop.
  action.sa_flags = SA_RESTART;
  SavedHandler& saved = g_savedHandlers[g_savedCount++];
  saved.signal = sig;
  sigaction(sig, &action, &saved.action);
}

void InstallHandlers() {
  g_savedCount = 0;
  for (int sig : kFatalSignals) InstallHandler(sig, OnFatalSignal);
  for (int sig : kHangupSignals) InstallHandler(sig, OnHangupSignal);
  InstallHandler(SIGWINCH, OnResizeSignal);
}

void RestoreHandlers() {
  for (std::size_t i = 0; i < g_savedCount; ++i)
    sigaction(g_savedHandlers[i].signal, &g_savedHandlers[i].action, nullptr);
  g_savedCount = 0;
}

void ShutdownAtExit() {
  // exit() does not destroy local objects, so a live backend is shut down here. The pointer is
  // null before a successful start and after shutdown().
  if (g_active.backend != nullptr) g_active.backend->shutdown();
}

// The signal handlers write to the pipe to end a wait; the bytes mean nothing.
void DrainWakePipe() {
  char drain[64];
  // Ends when the empty pipe returns an error; this relies on the read end being non-blocking.
  while (::read(g_active.wakeRead, drain, sizeof drain) > 0) {
  }
}

long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void AppendCapability(std::string& out, const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  // tigetstr() gives null for a capability the terminal lacks and -1 for a name that is not a
  // string capability. It needs the terminal set up by newterm().
  if (value != nullptr && value != reinterpret_cast<char*>(-1)) out += value;
}

bool HasCapability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  return value != nullptr && value != reinterpret_cast<char*>(-1) && *value != 0;
}

// A capability's text without its padding marks ("$<50>"), which only
// real serial terminals needed.
std::string CapabilityWithoutPadding(const char* name) {
  std::string text;
  AppendCapability(text, name);
  // The search goes on from the place of the cut, so "a$<5>b$<9>c" becomes "abc".
  for (std::size_t mark = text.find("$<"); mark != std::string::npos; mark = text.find("$<", mark)) {
    std::size_t end = text.find('>', mark);
    // A mark that is never closed stays in the text as it is.
    if (end == std::string::npos) break;
    text.erase(mark, end + 1 - mark);
  }
  return text;
}

bool Utf8Locale() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// ncursesw writes UTF-8 only under a UTF-8 character type locale; the text
// the program shows is UTF-8 whatever the user's locale says.
void EnsureUtf8Locale() {
  // A UTF-8 locale already set is kept; otherwise the user's environment is tried, then C.UTF-8.
  // Only LC_CTYPE changes, so number and date formats stay as they were.
  if (Utf8Locale()) return;
  std::setlocale(LC_CTYPE, "");
  if (Utf8Locale()) return;
  std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

// ---------------------------------------------------------------------------
// Setting up and giving back.

TerminalBackend::TerminalBackend() {
  // The terminal is reached this way even when standard input or output is redirected. One
  // descriptor serves both directions, so shutdown() closes it once.
  int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    ownFds_ = true;
    start(fd, fd, nullptr, {});
  } else {
    start(STDIN_FILENO, STDOUT_FILENO, nullptr, {});
  }
}

TerminalBackend::TerminalBackend(int inFd, int outFd, const char* termType, Point forcedSize) {
  start(inFd, outFd, termType, forcedSize);
}

TerminalBackend::~TerminalBackend() { shutdown(); }

void TerminalBackend::start(int inFd, int outFd, const char* termType, Point forcedSize) {
  inFd_ = inFd;
  outFd_ = outFd;
  if (g_active.backend != nullptr) {
    error_ = "the terminal is already in use";
    return;
  }
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    std::atexit(ShutdownAtExit);
    atExitRegistered = true;
  }
  EnsureUtf8Locale();
  haveSavedModes_ = tcgetattr(inFd, &savedModes_) == 0;

  int wake[2];
  if (::pipe(wake) != 0) {
    error_ = std::string("cannot create a pipe: ") + std::strerror(errno);
    return;
  }
  for (int fd : wake) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  g_active.wakeRead = wake[0];
  g_active.wakeWrite = wake[1];
  g_active.inFd = inFd;
  g_active.outFd = outFd;
  g_active.haveModes = haveSavedModes_;
  g_active.modes = savedModes_;
  g_active.resizePending = 0;
  g_active.hangup = 0;
  g_active.hangupSignals = 0;
  g_active.suspended = 0;
  // Ours before ncurses starts, so that it does not install its own.
  InstallHandlers();

  outFile_ = fdopen(dup(outFd), "w");
  inFile_ = fdopen(dup(inFd), "r");
  SCREEN* screen = (outFile_ && inFile_) ? newterm(termType, outFile_, inFile_) : nullptr;
  // Every frame is drawn by moving the cursor to where it changed.
  bool movesCursor = screen != nullptr && HasCapability("cup");
  if (!movesCursor) {
    const char* type = termType ? termType : std::getenv("TERM");
    std::string name = std::string("the terminal type \"") + (type ? type : "") + "\"";
    error_ = screen == nullptr ? "cannot use " + name : name + " cannot move the cursor";
    if (screen != nullptr) {
      endwin();
      delscreen(screen);
      if (haveSavedModes_) tcsetattr(inFd, TCSANOW, &savedModes_);
    }
    RestoreHandlers();
    if (outFile_) std::fclose(outFile_);
    if (inFile_) std::fclose(inFile_);
    outFile_ = inFile_ = nullptr;
    ::close(wake[0]);
    ::close(wake[1]);
    g_active.wakeRead = g_active.wakeWrite = -1;
    return;
  }
  screen_ = screen;
  set_term(screen);
  raw();
  noecho();
  nonl();
  // ncurses leaves some input translations on; none of them may touch keys.
  termios modes{};
  if (tcgetattr(inFd, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | IXOFF | ISTRIP | BRKINT | PARMRK);
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    tcsetattr(inFd, TCSANOW, &modes);
    def_prog_mode();
  }
  resetInput();

  forcedSize_ = forcedSize.x > 0 && forcedSize.y > 0;
  if (forcedSize_) resizeterm(forcedSize.y, forcedSize.x);
  size_ = {COLS, LINES};
  setUpOutput();
  mousePresent_ = HasCapability("kmous");

  std::string reset = std::string(kMouseOff) + kInputModesOff;
  AppendCapability(reset, "sgr0");
  AppendCapability(reset, "cnorm");
  AppendCapability(reset, "rmcup");
  g_active.resetLength = std::min(reset.size(), sizeof g_active.reset);
  std::memcpy(g_active.reset, reset.data(), g_active.resetLength);

  // Before the first frame, which puts the rendition in order should a
  // terminal take these for something else.
  writeControl(kInputModesOn);
  leaveok(stdscr, TRUE);
  werase(stdscr);
  curs_set(0);
  wnoutrefresh(stdscr);
  doupdate();
  writer_.reset(size_);
  if (mousePresent_) writeControl(kMouseOn);

  ok_ = true;
  g_active.backend = this;
  g_active.restoreNeeded = 1;
}

void TerminalBackend::setUpOutput() {
  TerminalCapabilities caps;
  for (const StringCapability& c : kStringCapabilities) caps.*c.field = CapabilityWithoutPadding(c.name);
  // Terminals without the ANSI colour capabilities may have the older ones,
  // which number colours the PC way.
  bool ansiColours = !caps.foreground.empty() && !caps.background.empty();
  if (!ansiColours) {
    caps.foreground = CapabilityWithoutPadding("setf");
    caps.background = CapabilityWithoutPadding("setb");
  }
  // tigetflag() gives 0 for an absent flag and -1 for a name that is not a flag, so only a
  // positive result counts.
  caps.autoMargins = tigetflag("am") > 0;
  caps.lateWrap = tigetflag("xenl") > 0;
  caps.backColourErase = tigetflag("bce") > 0;
  caps.movesInRendition = tigetflag("msgr") > 0;
  int colours = tigetnum("colors");
  // A colour count alone is not enough: without sequences to set both foreground and background
  // the monochrome palette is used.
  bool colour = rendersColours(colours) && !caps.foreground.empty() && !caps.background.empty();
  paletteKind_ = colour ? PaletteKind::kColor : PaletteKind::kMonochrome;
  // This replaces the whole writer, so start() sets its size only afterwards.
  writer_ = ScreenWriter(std::move(caps), makeRenditions(colour ? colours : 0, tigetnum("pairs"), ansiColours));
}

void TerminalBackend::shutdown() {
  if (!ok_) return;
  ok_ = false;
  set_term(static_cast<SCREEN*>(screen_));
  if (!suspended_) {
    if (mousePresent_) writeControl(kMouseOff);
    writeInputModesOff();
    releaseScreen();
    // A terminal without an alternate screen would keep the desktop where
    // the next prompt appears: it is cleared instead.
    std::string clearScreen = HasCapability("smcup") ? std::string() : CapabilityWithoutPadding("clear");
    endwin();
    if (!clearScreen.empty()) writeControl(clearScreen.c_str());
  }
  g_active.restoreNeeded = 0;
  g_active.suspended = 0;
  delscreen(static_cast<SCREEN*>(screen_));
  screen_ = nullptr;
  std::fclose(outFile_);
  std::fclose(inFile_);
  outFile_ = inFile_ = nullptr;
  if (haveSavedModes_) tcsetattr(inFd_, TCSANOW, &savedModes_);
  RestoreHandlers();
  ::close(g_active.wakeRead);
  ::close(g_active.wakeWrite);
  g_active.wakeRead = g_active.wakeWrite = -1;
  g_active.backend = nullptr;
  if (ownFds_) ::close(inFd_);
}

void TerminalBackend::writeControl(const char* sequence) const {
  platform::WriteAll(outFd_, sequence);
}

void TerminalBackend::writeControl(const std::string& bytes) const { platform::WriteAll(outFd_, bytes); }

void TerminalBackend::writeInputModesOff() {
  if (kittyKeys_) writeControl(kKittyKeysOff);
  writeControl(kInputModesOff);
}

void TerminalBackend::noteTerminalReplies() {
  if (kittyKeys_ || !decoder_.kittyKeysReported()) return;
  kittyKeys_ = true;
  writeControl(kKittyKeysOn);
  // A signal that ends the program must take the protocol off as well; the
  // handlers wait while the text they write changes.
  std::string reset = kKittyKeysOff + std::string(g_active.reset, g_active.resetLength);
  if (reset.size() > sizeof g_active.reset) return;
  sigset_t all, before;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &before);
  std::memcpy(g_active.reset, reset.data(), reset.size());
  g_active.resetLength = reset.size();
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void TerminalBackend::releaseScreen() {
  std::string out;
  writer_.release(out);
  writeControl(out);
}

// ---------------------------------------------------------------------------
// Output.

void TerminalBackend::flush(const ScreenBuffer& screen) {
  if (!ok_ || suspended_) return;
  std::string out;
  writer_.write(screen, out);
  writeControl(out);
}

void TerminalBackend::invalidate() { writer_.reset(size_); }

void TerminalBackend::beep() {
  if (ok_ && !suspended_) ::beep();
}

// ---------------------------------------------------------------------------
// Input.

bool TerminalBackend::hangupRequested() const { return g_active.hangup != 0 || inputEnded_; }

void TerminalBackend::readInput() {
  char buffer[4096];
  ssize_t n = ::read(inFd_, buffer, sizeof buffer);
  if (n > 0) {
    decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
    noteTerminalReplies();
    if (decoder_.pending()) escapeDeadlineMs_ = NowMs() + (decoder_.inPaste() ? kPasteDelayMs : escapeDelayMs_);
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  inputEnded_ = true;  // end of file or a dead terminal
}

void TerminalBackend::resetInput() {
  // A fresh decoder drops any half-read sequence, but also its Backspace setting, which is
  // therefore applied again.
  decoder_ = KeyDecoder{};
  // A terminal whose Backspace sends BS says so by its erase character.
  if (haveSavedModes_ && savedModes_.c_cc[VERASE] == 0x08) decoder_.setBackspaceByte(0x08);
  mouse_.releaseButtons();
}

bool TerminalBackend::takeDecodedEvent(Event& ev) {
  if (!decoder_.next(ev)) return false;
  mouse_.apply(ev, NowMs());
  return true;
}

bool TerminalBackend::takeResize(Event& ev) {
  if (!g_active.resizePending) return false;
  // Cleared before the size is read: a resize arriving in between sets it again and is handled on
  // the next call.
  g_active.resizePending = 0;
  if (forcedSize_) return false;
  winsize ws{};
  // The input descriptor is asked when the output is not a terminal.
  if (ioctl(outFd_, TIOCGWINSZ, &ws) != 0 && ioctl(inFd_, TIOCGWINSZ, &ws) != 0) return false;
  if (ws.ws_col == 0 || ws.ws_row == 0) return false;
  Point size{ws.ws_col, ws.ws_row};
  // resume() requests this check whether or not the size changed, so an equal size makes no event.
  if (size == size_) return false;
  resizeterm(size.y, size.x);
  size_ = {COLS, LINES};
  // Must follow the new size_, which invalidate() passes to the writer.
  invalidate();
  ev.clear();
  ev.what = evResize;
  return true;
}

bool TerminalBackend::poll(Event& ev, int timeoutMs) {
  if (!ok_ || suspended_) return false;
  // A negative timeout waits until something arrives.
  const bool forever = timeoutMs < 0;
  long long deadline = NowMs() + std::max(timeoutMs, 0);
  bool waited = false;
  while (true) {
    if (takeDecodedEvent(ev)) return true;
    if (takeResize(ev)) return true;
    if (hangupRequested()) return false;
    long long now = NowMs();
    if (decoder_.pending() && now >= escapeDeadlineMs_) {
      decoder_.timeout();
      continue;
    }
    if (mouse_.autoEvent(now, ev)) return true;
    if (waited && !forever && now >= deadline) return false;

    long long wait = forever ? -1 : deadline - now;
    auto sooner = [&wait](long long ms) { wait = wait < 0 ? ms : std::min(wait, ms); };
    if (decoder_.pending()) sooner(std::max(escapeDeadlineMs_ - now, 0LL));
    long long autoWait = mouse_.msUntilAuto(now);
    if (autoWait >= 0) sooner(autoWait);
    pollfd fds[2] = {{g_active.wakeRead, POLLIN, 0}, {inFd_, POLLIN, 0}};
    int n = ::poll(fds, 2, wait < 0 ? -1 : static_cast<int>(std::min(wait, static_cast<long long>(INT_MAX))));
    waited = true;
    if (n <= 0) continue;
    if (fds[0].revents & POLLIN) DrainWakePipe();
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) readInput();
  }
}

// ---------------------------------------------------------------------------
// Leaving full-screen mode for a while.

void TerminalBackend::suspend() {
  if (!ok_ || suspended_) return;
  if (mousePresent_) writeControl(kMouseOff);
  writeInputModesOff();
  shown_ = writer_.shown();
  releaseScreen();
  endwin();
  if (haveSavedModes_) tcsetattr(inFd_, TCSADRAIN, &savedModes_);
  suspended_ = true;
  g_active.suspended = 1;
  g_active.restoreNeeded = 0;
}

void TerminalBackend::resume() {
  if (!ok_ || !suspended_) return;
  suspended_ = false;
  g_active.suspended = 0;
  g_active.restoreNeeded = 1;
  // The terminal may have changed size meanwhile.
  if (!forcedSize_) g_active.resizePending = 1;
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();  // restores the program's modes and clears the screen
  // On the alternate screen again, which keeps a keyboard mode of its own;
  // the repaint below sets the rendition in any case.
  writeControl(kInputModesOn);
  if (kittyKeys_) writeControl(kKittyKeysOn);
  std::string out;
  writer_.reset(size_);
  writer_.write(shown_, out);
  writeControl(out);
  if (mousePresent_) writeControl(kMouseOn);
  resetInput();
}

void TerminalBackend::showUserScreen(std::string_view prompt) {
  if (!ok_ || suspended_) return;
  suspend();
  if (!prompt.empty()) writeControl("\r\n" + std::string(prompt) + " ");
  waitForKeyOnUserScreen();
  resume();
}

void TerminalBackend::waitForKeyOnUserScreen() {
  termios modes{};
  // Called between suspend() and resume(), when the terminal has its original modes; those usually
  // hold back input until Enter.
  bool haveModes = tcgetattr(inFd_, &modes) == 0;
  if (haveModes) {
    termios keyModes = modes;
    keyModes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    // Otherwise Ctrl-S would stop the output instead of counting as a key.
    keyModes.c_iflag &= ~static_cast<tcflag_t>(IXON);
    keyModes.c_cc[VMIN] = 1;
    keyModes.c_cc[VTIME] = 0;
    tcsetattr(inFd_, TCSANOW, &keyModes);
  }
  bool gotKey = false;
  while (!hangupRequested()) {
    pollfd fds[2] = {{g_active.wakeRead, POLLIN, 0}, {inFd_, POLLIN, 0}};
    // Once a key came, wait a moment for the rest of its sequence.
    int n = ::poll(fds, 2, gotKey ? escapeDelayMs_ : -1);
    // A timeout is possible only after a key, since the wait before it has no limit.
    if (n == 0) break;
    // Usually a signal; the loop condition then ends the wait if it was a hangup.
    if (n < 0) continue;
    if (fds[0].revents & POLLIN) DrainWakePipe();
    if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
      char buffer[256];
      ssize_t r = ::read(inFd_, buffer, sizeof buffer);
      if (r > 0) {
        // The bytes are discarded, so the key that ends the wait does not reach the application.
        gotKey = true;
      } else if (r == 0 || (errno != EINTR && errno != EAGAIN)) {
        inputEnded_ = true;
      }
    }
  }
  if (haveModes) tcsetattr(inFd_, TCSANOW, &modes);
}

}  // namespace ui

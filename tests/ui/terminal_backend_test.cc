#include "ui/terminal_backend.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "ui/model_terminal.h"

namespace ui {
namespace {

// Each press is judged against the one before it. The limit is inclusive: 440 - 0 is 440 ms and
// counts, 941 - 500 is 441 ms and does not. The press at 500 follows its predecessor by only 60
// ms, but that one had already completed a double click and can't begin another.
TEST(MouseTracker, DoubleClicksNeedSameButtonPlaceAndTime) {
  struct Press {
    long long ms;
    Point where;
    std::uint8_t buttons;
    bool expectDouble;
  };
  const Press presses[] = {
      {0, {5, 5}, mbLeftButton, false},
      {440, {5, 5}, mbLeftButton, true},     // within 8 ticks of 55 ms
      {500, {5, 5}, mbLeftButton, false},    // a third press starts anew
      {941, {5, 5}, mbLeftButton, false},    // too slow
      {1000, {6, 5}, mbLeftButton, false},   // moved
      {1100, {6, 5}, mbRightButton, false},  // other button
      {1200, {6, 5}, mbRightButton, true},
  };
  MouseTracker t;
  for (const Press& p : presses) {
    Event down = Event::mouseEvent(evMouseDown, p.where, p.buttons);
    t.apply(down, p.ms);
    EXPECT_EQ(down.mouse.doubleClick, p.expectDouble) << p.ms;
    // A release between two presses must not break the pair: down at 0, up at 10 and down at 440
    // still make a double click.
    Event up = Event::mouseEvent(evMouseUp, p.where, 0);
    t.apply(up, p.ms + 10);
  }
}

TEST(MouseTracker, ReverseSwapsButtonsAndHeldButtonRepeats) {
  MouseTracker t;
  t.setReverse(true);
  t.setDoubleClickTicks(2);
  Event down = Event::mouseEvent(evMouseDown, {1, 2}, mbLeftButton);
  t.apply(down, 1000);
  // apply() changes the event in place, so the caller sees the swapped button; the repeat events
  // below must carry the swapped one too.
  EXPECT_EQ(down.mouse.buttons, mbRightButton);
  Event ev;
  // The first repeat is due 220 ms after the press at 1000, so 1219 is too early and 1220 fires.
  // From then on the gap is one tick of 55 ms, which makes the next one due at 1275.
  EXPECT_EQ(t.msUntilAuto(1000), MouseTracker::kFirstRepeatTicks * MouseTracker::kTickMs);
  EXPECT_FALSE(t.autoEvent(1219, ev));
  ASSERT_TRUE(t.autoEvent(1220, ev));
  EXPECT_EQ(ev.what, evMouseAuto);
  EXPECT_EQ(ev.mouse.where, (Point{1, 2}));
  EXPECT_EQ(ev.mouse.buttons, mbRightButton);
  EXPECT_EQ(t.msUntilAuto(1220), MouseTracker::kTickMs);
  // Moving with the button held changes where the repeats are reported but doesn't restart their
  // clock: after a move at 1230 the next is still due at 1275.
  Event move = Event::mouseEvent(evMouseMove, {3, 4}, mbLeftButton);
  t.apply(move, 1230);
  ASSERT_TRUE(t.autoEvent(1275, ev));
  EXPECT_EQ(ev.mouse.where, (Point{3, 4}));
  Event up = Event::mouseEvent(evMouseUp, {3, 4}, 0);
  t.apply(up, 1280);
  // -1 means that no repeat is pending; after the release even a much later time yields none.
  EXPECT_EQ(t.msUntilAuto(1300), -1);
  EXPECT_FALSE(t.autoEvent(5000, ev));
  Event again = Event::mouseEvent(evMouseDown, {3, 4}, mbLeftButton);
  t.apply(again, 1300);
  EXPECT_FALSE(again.mouse.doubleClick);  // 2 ticks since the first press are long gone
}

// Compares the four flag words and the control characters one by one rather than the whole
// structure, so line speeds and padding bytes play no part in the result.
bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// A pseudo-terminal: the backend runs on its slave side, the test plays the
// terminal on the master side. A thread keeps reading what the program
// writes, so that a large frame never fills the terminal's buffer.
class PtyTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &ws), 0);
    // readAvailable() reads until nothing is left. On a blocking descriptor its last read would
    // wait for more output while holding the mutex, and received() would hang.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // Taken before any backend touches the terminal, as this is what the modes are compared with
    // after each restore.
    ASSERT_EQ(tcgetattr(slave_, &before_), 0);
    startReader();
  }
  // Backends in the test bodies are locals and are destroyed before this runs, so they can still
  // restore the terminal through slave_. The reader is joined before master_ is closed, or it
  // could poll a closed descriptor.
  void TearDown() override {
    stopReader();
    if (master_ >= 0) close(master_);
    close(slave_);
  }

  void startReader() {
    stop_ = false;
    reader_ = std::thread([this] {
      while (!stop_) {
        // The wait is done without the mutex, so received() isn't held up by an idle reader. Its
        // 10 ms limit bounds how long stopReader() waits for the thread to see stop_.
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, 10) > 0) {
          std::lock_guard<std::mutex> lock(mutex_);
          readAvailable();
        }
      }
    });
  }
  void stopReader() {
    stop_ = true;
    if (reader_.joinable()) reader_.join();
  }

  // What the program wrote to the terminal since the last call.
  std::string received() {
    // Reads what is pending itself instead of relying on the reader thread having woken up, so
    // output written just before the call is included.
    std::lock_guard<std::mutex> lock(mutex_);
    readAvailable();
    std::string out;
    out.swap(output_);
    return out;
  }
  void readAvailable() {
    char buffer[4096];
    // Ends on end of file, on an error and when a read would block. The caller must hold mutex_.
    while (master_ >= 0) {
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      output_.append(buffer, static_cast<std::size_t>(n));
    }
  }
  void hangUp() {
    // The lock keeps the descriptor from being closed in the middle of a read. The -1 then tells
    // readAvailable() and TearDown() that there is nothing left to read or close.
    std::lock_guard<std::mutex> lock(mutex_);
    close(master_);
    master_ = -1;
  }
  void type(const std::string& bytes) {
    // The descriptor doesn't block, so a full buffer shows as a short write and fails here. The
    // fatal assertion leaves only this function, not the calling test.
    ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Runs body in a child process on the terminal; returns its wait status.
  // The reader thread is stopped while the process forks and started again
  // after: a child forked while another thread holds a lock of the memory
  // allocator (the reader appending what it read) would wait on that lock
  // for ever.
  template <typename Body>
  int inChild(Body body) {
    stopReader();
    pid_t pid = fork();
    if (pid == 0) {
      // Some bodies die of SIGSEGV or SIGABRT on purpose; a core size limit of zero keeps them
      // from leaving core files.
      rlimit none{0, 0};
      setrlimit(RLIMIT_CORE, &none);
      body();
      // Reached only if body returns. 99 differs from the codes the bodies use, and _exit keeps
      // the child from running on into the rest of the test program.
      _exit(99);
    }
    // Must come before the wait: a child whose output nobody reads could block on a full buffer
    // and never end.
    startReader();
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
  }

  int master_ = -1;
  int slave_ = -1;
  termios before_{};
  std::thread reader_;
  std::atomic<bool> stop_{false};
  // Guards output_ and the reads from master_, which the reader thread and the test thread both
  // perform.
  std::mutex mutex_;
  std::string output_;
};

TEST_F(PtyTerminal, TakesOverAndGivesBackTheTerminal) {
  {
    TerminalBackend t(slave_, slave_, "xterm-256color");
    ASSERT_TRUE(t.ok()) << t.error();
    EXPECT_EQ(t.size(), (Point{80, 25}));
    EXPECT_EQ(t.paletteKind(), PaletteKind::kColor);
    EXPECT_TRUE(t.mousePresent());
    termios during{};
    ASSERT_EQ(tcgetattr(slave_, &during), 0);
    // With these off, Ctrl-C, Ctrl-Z and the like arrive as bytes instead of raising signals or
    // editing a line. Without IXON, Ctrl-S and Ctrl-Q come through, and without ICRNL, Enter stays
    // a CR.
    EXPECT_EQ(during.c_lflag & (ISIG | ICANON | ECHO | IEXTEN), 0u);
    EXPECT_EQ(during.c_iflag & (IXON | ICRNL), 0u);
    std::string start = received();
    EXPECT_NE(start.find("\x1b[?1049h"), std::string::npos);
    // 1002 asks for mouse reports on presses, releases and drags, 1006 for the decimal form of
    // them that the key and mouse test types in.
    EXPECT_NE(start.find("\x1b[?1002h\x1b[?1006h"), std::string::npos);

    TerminalBackend second(slave_, slave_, "xterm-256color");
    EXPECT_FALSE(second.ok());
  }
  termios after{};
  ASSERT_EQ(tcgetattr(slave_, &after), 0);
  EXPECT_TRUE(SameModes(before_, after));
  std::string end = received();
  EXPECT_NE(end.find("\x1b[?1002l"), std::string::npos);
  EXPECT_NE(end.find("\x1b[?1049l"), std::string::npos);

  // The first backend is gone by now, so the refusal is due to the terminal type, which the error
  // must name.
  TerminalBackend unknown(slave_, slave_, "no-such-terminal-type");
  EXPECT_FALSE(unknown.ok());
  EXPECT_NE(unknown.error().find("no-such-terminal-type"), std::string::npos);
}

TEST_F(PtyTerminal, WithoutAnAlternateScreenTheScreenIsClearedAtTheEnd) {
  struct Case {
    const char* type;
    std::string lastBytes;  // what the terminal is sent last
  };
  const Case cases[] = {
      {"vt100", "\x1b[H\x1b[J"},
      {"linux", "\x1b[H\x1b[J"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    {
      TerminalBackend t(slave_, slave_, c.type);
      ASSERT_TRUE(t.ok()) << t.error();
      // Drops the start sequences, so that what follows comes from the destructor at the end of
      // the block.
      received();
    }
    std::string end = received();
    EXPECT_TRUE(end.ends_with(c.lastBytes)) << end;
  }
  // With an alternate screen the normal one comes back as it was.
  {
    TerminalBackend t(slave_, slave_, "xterm");
    ASSERT_TRUE(t.ok()) << t.error();
    received();
  }
  EXPECT_EQ(received().find("\x1b[H\x1b[2J"), std::string::npos);
}

TEST_F(PtyTerminal, FlushSendsOnlyWhatChanged) {
  TerminalBackend t(slave_, slave_, "xterm-256color");
  ASSERT_TRUE(t.ok()) << t.error();
  received();
  ScreenBuffer s(80, 25);
  // Neighbouring cells differ in both character and attribute, so no run of equal cells can
  // shorten the output: 2000 cells must cost over 2000 bytes. The attribute wraps at 256, as in
  // the last cell, where 24 * 9 + 79 = 295 becomes 39.
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 80; ++x)
      s.put(x, y, Cell{static_cast<char32_t>(x % 2 ? U'\u2591' : U'a' + y), static_cast<std::uint8_t>(y * 9 + x)});
  t.flush(s);
  EXPECT_GT(received().size(), 2000u);
  t.flush(s);
  EXPECT_EQ(received().size(), 0u);
  s.put(40, 12, Cell{U'\u00e9', 0x4E});
  t.flush(s);
  std::string one = received();
  EXPECT_GT(one.size(), 0u);
  EXPECT_LT(one.size(), 64u);
  EXPECT_NE(one.find("\xc3\xa9"), std::string::npos);
  // No cell changes here, yet the cursor alone must make flush() send something.
  s.cursor = {3, 4};
  s.cursorShape = CursorShape::kUnderline;
  t.flush(s);
  EXPECT_NE(received().find("\x1b[?25h"), std::string::npos);
  t.flush(s);
  EXPECT_EQ(received().size(), 0u);
  // Makes the backend forget what it believes is on the screen, so an unchanged buffer is sent in
  // full again.
  t.invalidate();
  t.flush(s);
  EXPECT_GT(received().size(), 2000u);
}

// A desktop as the shell shows it: a patterned background, a window with a
// frame, lines of text (one of them East Asian) and a scroll bar, and a
// status line.
ScreenBuffer desktopFrame() {
  ScreenBuffer s(80, 25);
  s.fill(Rect(0, 0, 80, 25), Cell{U'\u2591', 0x71});
  s.fill(Rect(0, 24, 80, 25), Cell{U' ', 0x70});
  // Right and bottom edges are exclusive: the window covers columns 4 to 75 and rows 2 to 19.
  // Inside the frame and the scroll bar, columns 5 to 74 and rows 3 to 18 are left for text.
  s.fill(Rect(4, 2, 76, 20), Cell{U' ', 0x1E});
  for (int x = 4; x < 76; ++x) {
    s.put(x, 2, Cell{U'\u2550', 0x1F});
    s.put(x, 19, Cell{U'\u2550', 0x1F});
  }
  for (int y = 3; y < 19; ++y) {
    s.put(4, y, Cell{U'\u2551', 0x1F});
    s.put(75, y, Cell{U'\u2592', 0x31});
  }
  const std::u32string lines[] = {U"\\section{Results} The estimate holds for every $n$ and is sharp.",
                                  U"\u65e5\u672c\u8a9e\u306e\u6587\u7ae0\u3082\u7de8\u96c6\u3067\u304d\u307e\u3059 and Latin text",
                                  U"% a comment line that the colouring shows in grey, all of it"};
  for (int i = 0; i < 3; ++i) {
    int x = 6;
    for (char32_t c : lines[i]) {
      std::uint8_t attr = i == 2 ? 0x17 : (c == U'\\' || c == U'$') ? 0x1F : 0x1E;
      s.put(x++, 4 + 2 * i, Cell{c, attr});
      // A wide character takes two columns, the second held by a filler cell. Comparing with
      // 0x3000 is enough for the characters in these lines.
      if (c >= 0x3000) s.put(x++, 4 + 2 * i, Cell{kWideCharFiller, attr});
    }
  }
  const char* status = " F1 Help  F2 Save  F3 Open  Alt-X Exit";
  for (int x = 0; status[x] != 0; ++x) s.put(x, 24, Cell{static_cast<char32_t>(status[x]), 0x70});
  return s;
}

// Inserts c at x of row y, moving the cells up to the scroll bar one right.
void insertInto(ScreenBuffer& s, int x, int y, Cell c, int cells = 1) {
  // Runs from right to left so that each cell is copied before it is overwritten. With x = 20 and
  // one cell, 73 takes 72, and so on down to 21 taking 20; the old content of 73 is lost.
  for (int i = 73; i >= x + cells; --i) s.put(i, y, s.at(i - cells, y));
  s.put(x, y, c);
  if (cells == 2) s.put(x + 1, y, Cell{kWideCharFiller, c.attr});
}

// Deletes the cell at x of row y, moving the cells up to the scroll bar one left.
void deleteFrom(ScreenBuffer& s, int x, int y) {
  // Runs from left to right, the reverse of insertInto(), for the same reason; column 73 has no
  // right neighbour to take and becomes blank.
  for (int i = x; i < 73; ++i) s.put(i, y, s.at(i + 1, y));
  s.put(73, y, Cell{U' ', 0x1E});
}

// Scrolls the window's text up by a line.
void scrollUp(ScreenBuffer& s) {
  for (int y = 3; y < 18; ++y)
    for (int x = 5; x < 75; ++x) s.put(x, y, s.at(x, y + 1));
  for (int x = 5; x < 75; ++x) s.put(x, 18, Cell{U' ', 0x1E});
  const char* line = "\\end{document}";
  for (int x = 0; line[x] != 0; ++x) s.put(6 + x, 18, Cell{static_cast<char32_t>(line[x]), 0x1E});
}

// Where two model terminals look different, or "".
std::string firstDifference(const ModelTerminal& a, const ModelTerminal& b) {
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 80; ++x)
      if (ModelTerminal::appearance(a.at(x, y)) != ModelTerminal::appearance(b.at(x, y)))
        return "cell " + std::to_string(x) + "," + std::to_string(y);
  return "";
}

TEST_F(PtyTerminal, EveryFrameLooksAsAFreshRedrawOnEachTerminalType) {
  struct Case {
    const char* type;
    ModelTerminal::Options behaviour;
  };
  const Case cases[] = {
      {"xterm-256color", {true, true, true}}, {"xterm", {true, true, true}}, {"screen", {true, true, false}},
      {"linux", {true, true, true}},          {"vt100", {true, true, false}}, {"vt220", {true, true, false}},
      {"ansi", {true, false, false}},
  };
  struct Step {
    const char* name;
    void (*change)(ScreenBuffer&);
  };
  // The changes add up on one buffer, so their order matters. The first changes nothing: its flush
  // draws the whole desktop, and each later one is an update on top of the step before.
  const Step steps[] = {
      {"the desktop", [](ScreenBuffer&) {}},
      {"a character typed inside a line",
       [](ScreenBuffer& s) {
         insertInto(s, 20, 4, Cell{U'x', 0x1E});
         s.cursor = {21, 4};
         s.cursorShape = CursorShape::kUnderline;
       }},
      {"a character deleted inside a line", [](ScreenBuffer& s) { deleteFrom(s, 10, 4); }},
      {"a wide character typed before wide ones",
       [](ScreenBuffer& s) { insertInto(s, 6, 6, Cell{U'\u4e2d', 0x1E}, 2); }},
      {"a character typed into a comment", [](ScreenBuffer& s) { insertInto(s, 8, 8, Cell{U'y', 0x17}); }},
      {"the status line's last cell",
       [](ScreenBuffer& s) {
         // Writing the bottom right cell can make a terminal wrap and scroll the whole screen,
         // which would show as a difference in every row.
         s.put(79, 24, Cell{U'*', 0x74});
         s.cursorShape = CursorShape::kBlock;
       }},
      {"the text scrolled up", scrollUp},
      {"a dialog over the window",
       [](ScreenBuffer& s) {
         s.fill(Rect(20, 6, 60, 14), Cell{U' ', 0x70});
         s.fill(Rect(22, 14, 62, 15), Cell{U' ', 0x08});
         s.cursorShape = CursorShape::kHidden;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TerminalBackend t(slave_, slave_, c.type);
    ASSERT_TRUE(t.ok()) << t.error();
    received();
    ModelTerminal shown(80, 25, c.behaviour);
    ScreenBuffer s = desktopFrame();
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      step.change(s);
      t.flush(s);
      // This model sees all flushes since the start, so a wrong update in one step would stay
      // visible in it. The fresh model below sees a single full redraw, and the two must look
      // alike.
      shown.feed(received());
      EXPECT_EQ(shown.error(), "");
      EXPECT_EQ(shown.text(), s.text());
      // What a fresh redraw shows, and the cursor where the frame has it.
      t.invalidate();
      t.flush(s);
      std::string redraw = received();
      ModelTerminal fresh(80, 25, c.behaviour);
      fresh.feed(redraw);
      EXPECT_EQ(firstDifference(shown, fresh), "");
      // Keeps the model in step with the real output stream: the next update starts from the state
      // and cursor position that the redraw left behind.
      shown.feed(redraw);
      if (s.cursorShape != CursorShape::kHidden) {
        EXPECT_EQ(shown.cursor(), s.cursor);
      }
    }
  }
}

TEST_F(PtyTerminal, KeysAndMouseArriveDecoded) {
  TerminalBackend t(slave_, slave_, "xterm-256color");
  ASSERT_TRUE(t.ok()) << t.error();
  // Control keys a cooked terminal would take for itself, and CR as Enter.
  type("\x03\x13\x11\x1a\x10\x0f\x16\r\x1b[1;5D");
  const KeyCode expected[] = {kbCtrlC, kbCtrlS, kbCtrlQ, kbCtrlZ, kbCtrlP,
                              kbCtrlO, kbCtrlV, kbEnter, kbCtrlLeft};
  Event ev;
  // All the keys were written at once, so poll() must hand them out one at a time in order and
  // keep the rest for later calls.
  for (KeyCode code : expected) {
    ASSERT_TRUE(t.poll(ev, 2000));
    ASSERT_EQ(ev.what, evKeyDown);
    EXPECT_EQ(ev.key.keyCode, code) << std::hex << code;
  }
  EXPECT_FALSE(t.poll(ev, 0));
  // ESC also begins every sequence, so a lone one can be told apart only by nothing following it.
  type("\x1b");
  ASSERT_TRUE(t.poll(ev, 2000));
  EXPECT_EQ(ev.key.keyCode, kbEsc);

  // Button 0 at column 5, row 5, with M for a press and m for a release. Reports count from 1 and
  // points from 0, hence {4, 4} below.
  type("\x1b[<0;5;5M\x1b[<0;5;5m\x1b[<0;5;5M");
  const std::pair<std::uint16_t, bool> clicks[] = {
      {evMouseDown, false}, {evMouseUp, false}, {evMouseDown, true}};
  for (auto [what, dbl] : clicks) {
    ASSERT_TRUE(t.poll(ev, 2000));
    EXPECT_EQ(ev.what, what);
    EXPECT_EQ(ev.mouse.doubleClick, dbl);
  }
  // The button is still held: it repeats while nothing else comes.
  ASSERT_TRUE(t.poll(ev, 2000));
  EXPECT_EQ(ev.what, evMouseAuto);
  EXPECT_EQ(ev.mouse.where, (Point{4, 4}));
  type("\x1b[<0;5;5m");
  ASSERT_TRUE(t.poll(ev, 2000));
  EXPECT_EQ(ev.what, evMouseUp);
  // Longer than the 220 ms a first repeat takes, so a button still thought to be held would show
  // up.
  EXPECT_FALSE(t.poll(ev, 300));
}

// Bracketed paste and modified keys are asked for while the program has
// the terminal, and given back for a program run and at the end; the kitty
// protocol is pushed only once the terminal answered its query.
TEST_F(PtyTerminal, InputModesAreAskedForAndGivenBack) {
  std::string end;
  {
    TerminalBackend t(slave_, slave_, "xterm-256color");
    ASSERT_TRUE(t.ok()) << t.error();
    std::string start = received();
    for (const char* on : {"\x1b[?2004h", "\x1b[>4;2m", "\x1b[?u"}) {
      SCOPED_TRACE(on + 1);
      EXPECT_NE(start.find(on), std::string::npos);
    }
    EXPECT_EQ(start.find("\x1b[>1u"), std::string::npos);
    type("\x1b[?0u");
    Event ev;
    EXPECT_FALSE(t.poll(ev, 200));
    EXPECT_NE(received().find("\x1b[>1u"), std::string::npos);
    t.suspend();
    std::string during = received();
    for (const char* off : {"\x1b[?2004l", "\x1b[>4m", "\x1b[<u"}) {
      SCOPED_TRACE(off + 1);
      EXPECT_NE(during.find(off), std::string::npos);
    }
    // The alternate screen keeps a keyboard mode of its own: the protocol
    // is taken off before leaving it and pushed again once back.
    EXPECT_LT(during.find("\x1b[<u"), during.find("\x1b[?1049l"));
    t.resume();
    std::string back = received();
    for (const char* on : {"\x1b[?2004h", "\x1b[>4;2m", "\x1b[>1u"}) {
      SCOPED_TRACE(on + 1);
      EXPECT_NE(back.find(on), std::string::npos);
    }
    EXPECT_LT(back.find("\x1b[?1049h"), back.find("\x1b[>1u"));
  }
  end = received();
  for (const char* off : {"\x1b[?2004l", "\x1b[>4m", "\x1b[<u"}) {
    SCOPED_TRACE(off + 1);
    EXPECT_NE(end.find(off), std::string::npos);
  }
  EXPECT_LT(end.find("\x1b[<u"), end.find("\x1b[?1049l"));
}

// A paste whose reads come apart is one event; one whose end never comes
// ends after a while, and the keys after it are keys again.
TEST_F(PtyTerminal, PasteArrivesWholeOrEndsAfterAWhile) {
  TerminalBackend t(slave_, slave_, "xterm-256color");
  ASSERT_TRUE(t.ok()) << t.error();
  type("\x1b[200~  a\r");
  Event ev;
  EXPECT_FALSE(t.poll(ev, 300));  // longer than a key's escape wait
  type("  b\x1b[201~");
  ASSERT_TRUE(t.poll(ev, 2000));
  ASSERT_EQ(ev.what, evPaste);
  EXPECT_EQ(*ev.text, "  a\n  b");

  type("\x1b[200~lost end");
  ASSERT_TRUE(t.poll(ev, 5000));
  ASSERT_EQ(ev.what, evPaste);
  EXPECT_EQ(*ev.text, "lost end");
  type("x");
  ASSERT_TRUE(t.poll(ev, 2000));
  EXPECT_EQ(ev.what, evKeyDown);
  EXPECT_EQ(ev.key.keyCode, 0x2D78);
}

TEST_F(PtyTerminal, FollowsResizesDownToTinySizes) {
  TerminalBackend t(slave_, slave_, "xterm-256color");
  ASSERT_TRUE(t.ok()) << t.error();
  ScreenBuffer s(80, 25);
  s.fill(Rect(0, 0, 80, 25), Cell{U'#', 0x1E});
  t.flush(s);
  for (Point size : {Point{100, 30}, Point{10, 3}, Point{1, 1}}) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(size.x);
    ws.ws_row = static_cast<unsigned short>(size.y);
    ASSERT_EQ(ioctl(master_, TIOCSWINSZ, &ws), 0);
    // The kernel signals only the foreground process group of the resized terminal, and openpty()
    // doesn't make this one the test's controlling terminal, so the test raises the signal itself.
    raise(SIGWINCH);
    Event ev;
    ASSERT_TRUE(t.poll(ev, 2000));
    EXPECT_EQ(ev.what, evResize);
    EXPECT_EQ(t.size(), size);
    t.flush(s);  // a buffer larger than the terminal is cut to it
    received();
  }
}

TEST_F(PtyTerminal, SuspendGivesBackTheTerminalAndResumeRepaints) {
  TerminalBackend t(slave_, slave_, "xterm-256color");
  ASSERT_TRUE(t.ok()) << t.error();
  ScreenBuffer s(80, 25);
  s.fill(Rect(0, 0, 80, 25), Cell{U'Z', 0x1E});
  t.flush(s);
  received();
  t.suspend();
  termios during{};
  ASSERT_EQ(tcgetattr(slave_, &during), 0);
  EXPECT_TRUE(SameModes(before_, during));
  EXPECT_NE(received().find("\x1b[?1049l"), std::string::npos);
  t.resume();
  // Nothing is flushed after resume(), so the picture in these bytes must come from the frame the
  // backend kept from the last flush.
  std::string back = received();
  EXPECT_NE(back.find("\x1b[?1049h"), std::string::npos);
  ModelTerminal screen(80, 25, {});
  screen.feed(back);
  EXPECT_EQ(screen.error(), "");
  EXPECT_EQ(screen.text(), s.text());
  // Attribute 0x1E is foreground 14 on background 1. The terminal's colour numbers have the red
  // and blue bits the other way round, so 14 becomes 11 and 1 becomes 4.
  EXPECT_EQ(screen.at(79, 24).foreground, 11);
  EXPECT_EQ(screen.at(79, 24).background, 4);
  ASSERT_EQ(tcgetattr(slave_, &during), 0);
  EXPECT_EQ(during.c_lflag & (ISIG | ICANON | ECHO), 0u);
}

TEST_F(PtyTerminal, TerminalIsRestoredWhenTheProcessDies) {
  for (int sig : {SIGINT, SIGSEGV, SIGABRT}) {
    SCOPED_TRACE(sig);
    int status = inChild([&] {
      TerminalBackend t(slave_, slave_, "xterm-256color");
      if (!t.ok()) _exit(98);
      raise(sig);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), sig);
    termios after{};
    ASSERT_EQ(tcgetattr(slave_, &after), 0);
    EXPECT_TRUE(SameModes(before_, after));
    std::string out = received();
    EXPECT_NE(out.find("\x1b[?1002l"), std::string::npos);
    EXPECT_NE(out.find("\x1b[?2004l"), std::string::npos);
    EXPECT_NE(out.find("\x1b[?1049l"), std::string::npos);
  }
  int status = inChild([&] {
    static TerminalBackend* t = new TerminalBackend(slave_, slave_, "xterm-256color");
    std::exit(t->ok() ? 0 : 98);  // never destroyed: exit() gives the terminal back
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  termios after{};
  ASSERT_EQ(tcgetattr(slave_, &after), 0);
  EXPECT_TRUE(SameModes(before_, after));
}

TEST_F(PtyTerminal, AFatalSignalTakesTheKittyProtocolOffOnceItWasPushed) {
  int status = inChild([&] {
    TerminalBackend t(slave_, slave_, "xterm-256color");
    if (!t.ok()) _exit(98);
    type("\x1b[?0u");
    Event ev;
    t.poll(ev, 200);
    raise(SIGABRT);
  });
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  std::string out = received();
  std::size_t pushed = out.find("\x1b[>1u");
  ASSERT_NE(pushed, std::string::npos);
  EXPECT_NE(out.find("\x1b[<u", pushed), std::string::npos);
  EXPECT_NE(out.find("\x1b[?2004l", pushed), std::string::npos);
}

TEST_F(PtyTerminal, HangupAsksTheApplicationToQuit) {
  int status = inChild([&] {
    TerminalBackend t(slave_, slave_, "xterm-256color");
    if (!t.ok()) _exit(98);
    // Separate exit codes tell the failures apart: 98 for no terminal, 97 for a request before any
    // signal, 1 if an event came or SIGTERM left no request.
    if (t.hangupRequested()) _exit(97);
    raise(SIGTERM);
    Event ev;
    bool nothing = !t.poll(ev, 10000);
    _exit(nothing && t.hangupRequested() ? 0 : 1);
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  received();

  // The terminal going away ends the input: the same request.
  TerminalBackend t(slave_, slave_, "xterm-256color");
  ASSERT_TRUE(t.ok()) << t.error();
  hangUp();
  Event ev;
  // An ended input is not an event: poll() returns false as on a timeout, and only
  // hangupRequested() tells the two apart.
  EXPECT_FALSE(t.poll(ev, 2000));
  EXPECT_TRUE(t.hangupRequested());
}

}  // namespace
}  // namespace ui

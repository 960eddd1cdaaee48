// The application's loop on the headless backend: modal dialogs, menus,
// the status line, window selection and terminal resizes.
#include <gtest/gtest.h>

#include <vector>

#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/dialog.h"
#include "ui/headless_backend.h"
#include "ui/input_line.h"
#include "ui/menu.h"
#include "ui/status_line.h"
#include "ui/window.h"

namespace ui {
namespace {

constexpr Command cmOpen = 1000, cmSaveIt = 1001, cmDisabledOne = 1002, cmDeep = 1003;

// An application with a two-title menu, one nested submenu and a status line. Commands still
// unhandled after the base class has seen them are kept in commands, in order, and this is what
// the tests compare.
class TestApp : public Application {
 public:
  // Called here because virtual calls made in the base constructor would not reach the overrides
  // below.
  explicit TestApp(Backend& b) : Application(b) { initScreen(); }

  MenuBar* initMenuBar(Rect r) override {
    r.b.y = r.a.y + 1;
    auto file = std::make_unique<Menu>();
    file->add(MenuItem::item("~O~pen", "F3", kbF3, cmOpen, 7))
        .add(MenuItem::item("~S~ave", "F2", kbF2, cmSaveIt, 8))
        .add(MenuItem::separator())
        .add(MenuItem::item("~D~isabled", "", 0, cmDisabledOne, 9));
    auto deeper = std::make_unique<Menu>();
    deeper->add(MenuItem::item("~D~eep", "", 0, cmDeep, 11));
    auto more = std::make_unique<Menu>();
    more->add(MenuItem::submenu("~N~ested", 10, std::move(deeper)));
    auto bar = std::make_unique<Menu>();
    bar->add(MenuItem::submenu("~F~ile", 6, std::move(file)));
    bar->add(MenuItem::submenu("~M~ore", 12, std::move(more)));
    return new MenuBar(r, std::move(bar));
  }
  StatusLine* initStatusLine(Rect r) override {
    // Only the bottom row is kept: on a 100x30 screen y runs from 29 to 30.
    r.a.y = r.b.y - 1;
    // The second entry has no text but ties Alt-X to cmQuit, the key runUntilQuit ends the loop
    // with.
    return new StatusLine(r, {StatusDef{0, 0xFFFF, {{"~F10~ Menu", kbF10, cmMenu}, {"", kbAltX, cmQuit}}}});
  }
  void handleEvent(Event& e) override {
    // The base class goes first, so what it handles itself, such as cmQuit, does not end up in
    // commands.
    Application::handleEvent(e);
    if (e.what == evCommand) {
      commands.push_back(e.message.command);
      clearEvent(e);
    }
  }
  std::vector<Command> commands;
};

struct Fixture : ::testing::Test {
  HeadlessBackend backend{80, 25};
  // Queues Alt-X behind whatever the test has pushed, so the loop works through those events first
  // and then returns. A test may call it several times on one app.
  void runUntilQuit(TestApp& app) {
    backend.pushKey(kbAltX);
    app.run();
  }
};

// Each case pairs keys with the commands they should yield. In the case moving right, Alt-F opens
// File, Right goes to More, the first Enter opens Nested and the second picks Deep.
TEST_F(Fixture, MenusOpenByF10AltLetterAndHotKeys) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    std::vector<Command> expected;
  } cases[] = {
      {"F10, down, enter", {kbF10, kbDown, kbEnter}, {cmOpen}},
      {"F10, down, down, enter", {kbF10, kbDown, kbDown, kbEnter}, {cmSaveIt}},
      {"Alt-F then letter", {kbAltF, keyCodeOfChar('s')}, {cmSaveIt}},
      {"hot key anywhere", {kbF3}, {cmOpen}},
      {"Esc closes", {kbF10, kbEsc}, {}},
      {"right moves to next title", {kbAltF, kbRight, kbEnter, kbEnter}, {cmDeep}},
      {"disabled entry gives nothing", {kbAltF, keyCodeOfChar('d')}, {}},
  };
  for (const Case& c : cases) {
    TestApp app(backend);
    // The command set is static state of View and not part of app, so the end of the loop enables
    // the command again for later cases and tests.
    View::disableCommand(cmDisabledOne);
    app.idle();  // menus follow the command set
    for (KeyCode k : c.keys) backend.pushKey(k);
    runUntilQuit(app);
    EXPECT_EQ(app.commands, c.expected) << c.name;
    View::enableCommand(cmDisabledOne);
  }
}

// A menu offers its entries as the command set is when it opens, though
// the idle time that tells the views of a change has not come yet.
TEST_F(Fixture, MenuOpenedRightAfterAChangeFollowsIt) {
  struct Case {
    const char* name;
    bool enabledLater;
    std::vector<Command> expected;
  } cases[] = {
      {"enabled just before", true, {cmDisabledOne}},
      {"disabled just before", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestApp app(backend);
    // app.idle() has to run while the command still has the opposite state, with the change coming
    // after it. With enabledLater the order is disable, idle, enable; then Alt-F and d must yield
    // cmDisabledOne.
    if (c.enabledLater) View::disableCommand(cmDisabledOne);
    app.idle();
    if (c.enabledLater)
      View::enableCommand(cmDisabledOne);
    else
      View::disableCommand(cmDisabledOne);
    backend.pushKey(kbAltF);
    backend.pushKey(keyCodeOfChar('d'));
    runUntilQuit(app);
    EXPECT_EQ(app.commands, c.expected);
    View::enableCommand(cmDisabledOne);
  }
}

// One event waits at a time: of two posted before the loop fetches, the
// later is the one delivered, and a fetched event is not delivered again.
TEST_F(Fixture, APostedEventReplacesOneNotYetFetched) {
  struct Case {
    const char* name;
    std::vector<Command> posted;
    std::vector<Command> expected;
  } cases[] = {
      {"one posted", {cmOpen}, {cmOpen}},
      {"later of two wins", {cmOpen, cmSaveIt}, {cmSaveIt}},
      {"last of three wins", {cmDeep, cmOpen, cmSaveIt}, {cmSaveIt}},
      {"none posted", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestApp app(backend);
    for (Command command : c.posted) app.putEvent(Event::command(command));
    runUntilQuit(app);
    EXPECT_EQ(app.commands, c.expected);
  }
}

TEST_F(Fixture, MenuBarDrawsTitlesAndOpenBox) {
  TestApp app(backend);
  backend.pushKey(kbAltF);
  backend.pushKey(kbEsc);
  backend.pushKey(kbEsc);
  runUntilQuit(app);
  app.redraw();
  // The tildes around a hot letter are not drawn, so ~F~ile appears as File. Rows count from 0,
  // which makes 24 the status line of the 25-row screen.
  EXPECT_NE(backend.lastFlushed().rowText(0).find("File  More"), std::string::npos)
      << backend.lastFlushed().text();
  EXPECT_NE(backend.lastFlushed().rowText(24).find("F10 Menu"), std::string::npos);
}

// A dialog that refuses to close with OK the first time.
class StubbornDialog : public Dialog {
 public:
  StubbornDialog() : Dialog(Rect(0, 0, 40, 10), "Stubborn") {}
  bool valid(std::uint16_t cmd) override {
    // Only the first OK is refused; the counter goes up on each OK, so it reads 2 after one
    // refusal and one acceptance.
    if (cmd == cmOK && refusals++ == 0) return false;
    return Dialog::valid(cmd);
  }
  int refusals = 0;
};

TEST_F(Fixture, ModalDialogEndsOnlyWhenValid) {
  TestApp app(backend);
  auto* d = new StubbornDialog;
  d->insert(new Button(Rect(5, 5, 15, 7), "~O~K", cmOK, bfDefault));
  backend.pushKey(kbEnter);  // refused
  backend.pushKey(kbEnter);  // accepted
  std::uint16_t result = app.desktop->execView(d);
  EXPECT_EQ(result, cmOK);
  EXPECT_EQ(d->refusals, 2);
  delete d;
}

// A terminal that goes away once its queued input is used up.
class HangingUpBackend : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  // With an empty queue this is true from the start; queued keys are handled first, which lets a
  // case open a menu before the hangup.
  bool hangupRequested() const override { return queueEmpty(); }
};

TEST(Hangup, EndsModalViewsMenusAndTheLoopWithoutAsking) {
  struct Case {
    const char* name;
    bool dialog;
    std::vector<KeyCode> keys;  // what happens before the terminal goes
  } cases[] = {
      {"a dialog open", true, {}},
      {"a menu open", false, {kbF10}},
      {"a submenu open", false, {kbF10, kbEnter}},
      {"nothing open", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HangingUpBackend backend(80, 25);
    TestApp app(backend);
    for (KeyCode k : c.keys) backend.pushKey(k);
    if (c.dialog) {
      auto* d = new StubbornDialog;
      d->insert(new Button(Rect(5, 5, 15, 7), "~O~K", cmOK, bfDefault));
      EXPECT_EQ(app.desktop->execView(d), cmCancel);
      // Since refusals counts OK attempts, 0 shows that OK was not tried on the way out.
      EXPECT_EQ(d->refusals, 0);
      delete d;
    }
    // The application's own loop returns, so that main can end.
    app.run();
    EXPECT_TRUE(programEnding());
    EXPECT_TRUE(app.commands.empty());
  }
  HeadlessBackend fresh(80, 25);
  // programEnding is not tied to one app, so building a new one must clear what the earlier hangup
  // left set.
  TestApp next(fresh);
  EXPECT_FALSE(programEnding());
}

TEST_F(Fixture, DialogDataComesBackOnlyWhenNotCancelled) {
  for (KeyCode last : {kbEnter, kbEsc}) {
    TestApp app(backend);
    auto* d = new Dialog(Rect(0, 0, 40, 10), "Name");
    d->insert(new InputLine(Rect(2, 2, 30, 3), 20));
    d->insert(new Button(Rect(5, 5, 15, 7), "~O~K", cmOK, bfDefault));
    char rec[21] = "old";
    // End puts the cursor behind old, so the typed er makes older. Enter copies that back to rec;
    // Esc leaves rec as it was.
    backend.pushKey(kbEnd);
    backend.pushText("er");
    backend.pushKey(last);
    std::uint16_t result = app.executeDialog(d, rec);
    EXPECT_EQ(result, last == kbEnter ? cmOK : cmCancel);
    EXPECT_STREQ(rec, last == kbEnter ? "older" : "old");
  }
}

TEST_F(Fixture, AltDigitSelectsWindowByNumber) {
  TestApp app(backend);
  auto* w1 = new Window(Rect(0, 0, 30, 10), "one", 1);
  auto* w2 = new Window(Rect(5, 2, 35, 12), "two", 2);
  app.desktop->insert(w1);
  app.desktop->insert(w2);
  EXPECT_EQ(app.desktop->current, w2);
  backend.pushKey(kbAlt1);
  runUntilQuit(app);
  EXPECT_EQ(app.desktop->current, w1);
  EXPECT_TRUE(w1->getState(sfActive));
  EXPECT_FALSE(w2->getState(sfActive));
}

// Only the selected window is active: one inserted behind the front one,
// or hidden, is not, and neither are its subviews.
TEST_F(Fixture, OnlyTheSelectedWindowIsActive) {
  TestApp app(backend);
  auto* front = new Window(Rect(0, 0, 30, 10), "front", 1);
  auto* behind = new Window(Rect(5, 2, 35, 12), "behind", 2);
  auto* hidden = new Window(Rect(5, 2, 35, 12), "hidden", 0);
  auto* inside = new StaticText(Rect(1, 1, 10, 2), "x");
  behind->insert(inside);
  hidden->hide();
  behind->options &= ~ofTopSelect;  // so that inserting it does not select it
  app.desktop->insert(hidden);
  app.desktop->insert(front);
  // Placed directly above the background and so behind front, without being selected.
  app.desktop->insertBefore(behind, app.desktop->background);
  struct Case {
    const char* name;
    Window* window;
    bool active;
  } cases[] = {{"front", front, true}, {"behind", behind, false}, {"hidden", hidden, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.window->getState(sfActive), c.active);
  }
  EXPECT_FALSE(inside->getState(sfActive));
  // Selecting the window must pass the active state on to its subview and take it from front.
  behind->select();
  EXPECT_TRUE(inside->getState(sfActive));
  EXPECT_FALSE(front->getState(sfActive));
}

TEST_F(Fixture, WindowsZoomMoveAndCloseByCommand) {
  TestApp app(backend);
  auto* w = new Window(Rect(2, 2, 30, 10), "w", 1);
  app.desktop->insert(w);
  backend.push(Event::command(cmZoom));
  runUntilQuit(app);
  EXPECT_EQ(w->getBounds(), app.desktop->getExtent());
  // The second zoom brings back (2,2,30,10). In resize mode Right and Down move the window to
  // (3,3,31,11), Shift-Right widens it to (3,3,32,11), and Enter accepts.
  backend.push(Event::command(cmZoom));
  backend.push(Event::command(cmResize));
  backend.pushKey(kbRight);
  backend.pushKey(kbDown);
  backend.pushKey(kbRight, kbLeftShift);
  backend.pushKey(kbEnter);
  runUntilQuit(app);
  EXPECT_EQ(w->getBounds(), Rect(3, 3, 32, 11));
  backend.push(Event::command(cmClose));
  runUntilQuit(app);
  EXPECT_EQ(app.desktop->topWindow(), nullptr);
}

TEST_F(Fixture, ResizeMakesDesktopAndLinesFollow) {
  TestApp app(backend);
  backend.resize(100, 30);
  runUntilQuit(app);
  EXPECT_EQ(app.size, (Point{100, 30}));
  // Row 0 is the menu bar and row 29 the status line; the desktop has the 28 rows between, since a
  // rectangle's lower edge is not part of it.
  EXPECT_EQ(app.desktop->getBounds(), Rect(0, 1, 100, 29));
  EXPECT_EQ(app.statusLine->getBounds(), Rect(0, 29, 100, 30));
  EXPECT_EQ(app.menuBar->size.x, 100);
  // A screen below 80x25 is just smaller: nothing breaks.
  backend.resize(20, 5);
  runUntilQuit(app);
  app.redraw();
  EXPECT_EQ(backend.lastFlushed().width(), 20);
}

// A backend that records how long each poll may wait.
class WaitRecordingBackend : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  bool poll(Event& ev, int timeoutMs) override {
    waits.push_back(timeoutMs);
    return HeadlessBackend::poll(ev, timeoutMs);
  }
  std::vector<int> waits;
};

// Between events the loop sleeps: after an event it only looks for the
// next one, runs idle once when there is none, and then waits for input.
TEST(IdleLoop, SleepsOnceIdleRanUntilSomethingArrives) {
  WaitRecordingBackend backend(80, 25);
  TestApp app(backend);
  Event e;
  app.getEvent(e);  // idle runs first
  EXPECT_EQ(e.what, evNothing);
  backend.pushKey(kbF3);
  app.getEvent(e);  // the loop sleeps, the key arrives
  EXPECT_EQ(e.what, evKeyDown);
  app.getEvent(e);  // idle runs after it
  app.getEvent(e);  // and the loop sleeps again
  EXPECT_EQ(backend.waits, (std::vector<int>{0, -1, 0, -1}));
  app.idleTimeoutMs = 250;
  app.getEvent(e);
  EXPECT_EQ(backend.waits.back(), 250);
}

TEST_F(Fixture, RedrawThatChangesNothingLeavesScreenAlone) {
  TestApp app(backend);
  app.redraw();
  // A copy, so that the second redraw cannot change the cells it is compared with.
  ScreenBuffer first = backend.lastFlushed();
  app.redraw();
  EXPECT_EQ(first.cells(), backend.lastFlushed().cells());
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

TEST(DesktopArrangement, TileCoversTheDesktopWithoutOverlapAndCascadeStepsByOne) {
  for (int count : {1, 2, 3, 5, 7}) {
    Desktop desktop(Rect(0, 1, 80, 24));
    std::vector<Window*> windows;
    for (int i = 0; i < count; ++i) {
      auto* w = new Window(Rect(i, i, 30 + i, 10 + i), "w", i + 1);
      w->options |= ofTileable;
      desktop.insert(w);
      windows.push_back(w);
    }
    desktop.tile(desktop.getExtent());
    // Three checks together prove an exact tiling: each window lies inside the extent, no two
    // overlap, and the areas add up to 80 x 23 = 1840 cells. 7 does not divide 1840, so with seven
    // windows the sizes must differ.
    int area = 0;
    for (std::size_t i = 0; i < windows.size(); ++i) {
      Rect a = windows[i]->getBounds();
      area += a.width() * a.height();
      EXPECT_TRUE(Rect(desktop.getExtent()).unite(a) == desktop.getExtent()) << count;
      for (std::size_t j = i + 1; j < windows.size(); ++j) {
        Rect overlap = a;
        overlap.intersect(windows[j]->getBounds());
        EXPECT_TRUE(overlap.empty()) << count << ": " << i << " and " << j;
      }
    }
    EXPECT_EQ(area, desktop.size.x * desktop.size.y) << count;

    // Windows inserted later lie further in front, so index i is also the offset: with three
    // windows the last is at (2,2,80,23).
    desktop.cascade(desktop.getExtent());
    // Back-most at the corner, each window in front one cell further in.
    for (int i = 0; i < count; ++i)
      EXPECT_EQ(windows[i]->getBounds(), Rect(i, i, 80, 23)) << count << ": " << i;
  }
}

}  // namespace
}  // namespace ui

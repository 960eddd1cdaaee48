// Faults found by running the demonstration program in a terminal: windows
// that let what is behind them show through, and menus that misread the
// mouse.
#include <gtest/gtest.h>

#include <vector>

#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/headless_backend.h"
#include "ui/menu.h"
#include "ui/status_line.h"
#include "ui/window.h"

namespace ui {
namespace {

constexpr Command cmOpenIt = 1100, cmSaveIt = 1101, cmCopyIt = 1102;

// Takes the commands that reach the desktop's post-process phase, so that
// a test sees what the menus sent.
class CommandRecorder : public View {
 public:
  CommandRecorder() : View(Rect(0, 0, 0, 0)) {
    options |= ofPostProcess;
    eventMask = evCommand;
  }
  void handleEvent(Event& e) override {
    if (e.what != evCommand || e.message.command == cmQuit) return;
    commands.push_back(e.message.command);
    clearEvent(e);
  }
  std::vector<Command> commands;
};

// Two titles: "File" at columns 1-6 with its box below, "Edit" at 7-12;
// Alt-X quits.
void SetUpMenus(Application& app) {
  auto file = std::make_unique<Menu>();
  file->add(MenuItem::item("~O~pen", "F3", kbF3, cmOpenIt, 0)).add(MenuItem::item("~S~ave", "", 0, cmSaveIt, 0));
  auto edit = std::make_unique<Menu>();
  edit->add(MenuItem::item("~C~opy", "", 0, cmCopyIt, 0));
  auto bar = std::make_unique<Menu>();
  bar->add(MenuItem::submenu("~F~ile", 0, std::move(file))).add(MenuItem::submenu("~E~dit", 0, std::move(edit)));
  app.menuBar->setMenu(std::move(bar));
  app.statusLine->setDefs({StatusDef{0, 0xFFFF, {{"", kbAltX, cmQuit}}}});
}

TEST(WindowPainting, InteriorHidesWhatIsBehind) {
  HeadlessBackend backend(80, 25);
  Application app(backend);
  app.initScreen();
  auto* w = new Window(Rect(10, 5, 40, 15), "w", 1);
  app.desktop->insert(w);
  app.redraw();
  // Inside the frame, where the window has no subview.
  Point inside = w->makeGlobal({5, 4});
  Cell c = backend.lastFlushed().at(inside.x, inside.y);
  EXPECT_EQ(c.ch, U' ') << backend.lastFlushed().text();
  EXPECT_EQ(c.attr, w->frame->getColor(2));
}

TEST(MenuMouse, ClicksDragsAndClicksOutside) {
  const Point fileTitle{2, 0}, editTitle{8, 0}, firstEntry{4, 2}, secondEntry{4, 3}, editEntry{10, 2};
  const Point desktop{60, 15};
  struct Case {
    const char* name;
    std::vector<Event> events;
    std::vector<Command> expected;
  };
  auto down = [](Point p) { return Event::mouseEvent(evMouseDown, p, mbLeftButton); };
  auto move = [](Point p) { return Event::mouseEvent(evMouseMove, p, mbLeftButton); };
  auto up = [](Point p) { return Event::mouseEvent(evMouseUp, p, 0); };
  const Case cases[] = {
      // The release of the click on the title must not close the box.
      {"click title, click entry", {down(fileTitle), up(fileTitle), down(secondEntry), up(secondEntry)},
       {cmSaveIt}},
      {"press title, drag to entry, release", {down(fileTitle), move(firstEntry), up(firstEntry)}, {cmOpenIt}},
      {"click another title while a box is open",
       {down(fileTitle), up(fileTitle), down(editTitle), up(editTitle), down(editEntry), up(editEntry)},
       {cmCopyIt}},
      // A click outside closes the menus entirely: Down and Enter then
      // reach the desktop instead of opening the box and running Open.
      {"click outside closes the bar too",
       {down(fileTitle), up(fileTitle), down(desktop), up(desktop), Event::keyDown(kbDown),
        Event::keyDown(kbEnter)},
       {}},
  };
  for (const Case& c : cases) {
    HeadlessBackend backend(80, 25);
    Application app(backend);
    app.initScreen();
    SetUpMenus(app);
    auto* recorder = new CommandRecorder;
    app.desktop->insert(recorder);
    for (const Event& e : c.events) backend.push(e);
    backend.pushKey(kbAltX);
    app.run();
    EXPECT_EQ(recorder->commands, c.expected) << c.name;
    EXPECT_EQ(MenuView::active(), nullptr) << c.name;
  }
}

}  // namespace
}  // namespace ui

// Painting only what changed: after any change the screen holds what a
// redraw of everything, every view painted whole back to front, shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/dialog.h"
#include "ui/headless_backend.h"
#include "ui/menu.h"
#include "ui/status_line.h"
#include "ui/window.h"

namespace ui {
namespace {

// A line of text that redraws itself when it changes.
class Line : public View {
 public:
  Line(const Rect& r, std::string text) : View(r), text_(std::move(text)) {}
  void draw(DrawContext& dc) override {
    dc.fill(getExtent(), U' ', 0x1E);
    dc.text(0, 0, text_, 0x1E);
  }
  // True because draw fills the whole extent before it writes the text; without that fill, cells
  // past the text would keep old contents.
  bool opaque() const override { return true; }
  // The new text must be in place before drawView asks for the repaint, which the tests then let
  // happen in settle.
  void setText(std::string text) {
    text_ = std::move(text);
    drawView();
  }

 private:
  std::string text_;
};

// A view that paints only some of its cells: what is behind shows there.
class Sparse : public View {
 public:
  using View::View;
  // One cell out of nine is painted, and opaque is not overridden, so the window's interior has to
  // be painted under the rest.
  void draw(DrawContext& dc) override { dc.put(1, 0, U'*', 0x4F); }
};

// Two overlapping windows with a line each and a sparse view in front.
struct Scene {
  // Declared before the application, which is built on it: members are constructed in this order
  // and destroyed in reverse, so the backend outlives the application.
  HeadlessBackend backend{60, 20};
  Application app{backend};
  Window* back = nullptr;
  Window* front = nullptr;
  Line* backLine = nullptr;
  Line* frontLine = nullptr;

  // In desktop coordinates the back line lies on row 1 + 3 = 4, columns 3 to 38. The front window
  // starts at column 20 on that same row, so the line shows in columns 3 to 19 and is hidden
  // beyond.
  Scene() {
    app.initScreen();
    back = new Window(Rect(2, 1, 40, 12), "back", 1);
    backLine = new Line(Rect(1, 3, 37, 4), "a line of the back window, partly covered");
    back->insert(backLine);
    app.desktop->insert(back);
    front = new Window(Rect(20, 4, 55, 16), "front", 2);
    frontLine = new Line(Rect(1, 1, 34, 2), "the front window's line");
    front->insert(frontLine);
    front->insert(new Sparse(Rect(1, 5, 10, 6)));
    app.desktop->insert(front);
    settle();
  }
  // Lets the loop paint what was invalidated.
  void settle() {
    // The quit command is queued behind what is already waiting, so run returns instead of waiting
    // for input. It may be called again, as several cases do between two changes.
    backend.push(Event::command(cmQuit));
    app.run();
  }
  // The screen as a redraw of everything, nothing left out, paints it.
  ScreenBuffer wholeRedraw() {
    // The switch is global, not part of the scene. It is off just for this painting and must be on
    // again afterwards, or the following cases would no longer test painting that leaves hidden
    // cells out.
    setSkipHiddenCells(false);
    ScreenBuffer s;
    // Painting goes to a separate buffer, so the screen under test is not put right by the redraw
    // it is compared with.
    app.paintAll(s);
    setSkipHiddenCells(true);
    return s;
  }
};

// Sizes are compared first, so that the loops stay inside both buffers. Whole cells are compared,
// colour as well as character, and an empty result means the screens are equal.
std::string firstDifference(const ScreenBuffer& a, const ScreenBuffer& b) {
  if (a.size() != b.size()) return "sizes differ";
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (!(a.at(x, y) == b.at(x, y))) return "cell " + std::to_string(x) + "," + std::to_string(y);
  return "";
}

TEST(Damage, EveryChangeLeavesTheScreenAsAWholeRedrawPaintsIt) {
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
  };
  const Case cases[] = {
      {"a change in the back window, under the front one",
       [](Scene& s) { s.backLine->setText("another text that runs on under the front window"); }},
      {"a change in the front window", [](Scene& s) { s.frontLine->setText("changed"); }},
      {"the front window moved", [](Scene& s) { s.front->moveTo(5, 6); }},
      {"the front window moved off the screen's edge", [](Scene& s) { s.front->moveTo(45, 12); }},
      {"the front window grown and shrunk", [](Scene& s) {
         s.front->growTo(38, 14);
         // Settling between the two changes has the larger window painted first, so that shrinking
         // must uncover cells that were really covered on the screen.
         s.settle();
         s.front->growTo(20, 7);
       }},
      {"the front window closed", [](Scene& s) { s.front->close(); }},
      {"the front window hidden", [](Scene& s) { s.front->hide(); }},
      {"the back window brought to the front", [](Scene& s) { s.back->select(); }},
      {"the front window zoomed and back", [](Scene& s) {
         s.front->zoom();
         s.settle();
         // Nothing of this may show while the zoomed window is in front, yet the new text must
         // appear once the window is back at its old size.
         s.backLine->setText("changed behind the zoomed window");
         s.settle();
         s.front->zoom();
       }},
      {"a dialog over the windows, then closed", [](Scene& s) {
         auto* d = new Dialog(Rect(10, 3, 45, 10), "dialog");
         s.app.desktop->insert(d);
         s.settle();
         s.backLine->setText("changed under the dialog");
         s.frontLine->setText("also changed under the dialog");
         s.settle();
         // After remove the dialog no longer belongs to the desktop, and the test deletes it
         // itself.
         s.app.desktop->remove(d);
         delete d;
       }},
      {"the front window moved with a deeper shadow", [](Scene& s) {
         View::shadowSize = 2;
         // Assigning the static size tells no view about it, so a full redraw is requested to give
         // the existing shadows the new depth before the move.
         requestScreenRedraw();
         s.settle();
         s.front->moveTo(18, 3);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case, so that no case starts from the screen another left.
    Scene scene;
    c.change(scene);
    scene.settle();
    ScreenBuffer expected = scene.wholeRedraw();
    EXPECT_EQ(firstDifference(scene.backend.lastFlushed(), expected), "")
        << "shown:\n" << scene.backend.lastFlushed().text() << "expected:\n" << expected.text();
    // The shadow size is shared by all views and outlives the scene, so it is put back after each
    // case.
    View::shadowSize = 1;
  }
}

TEST(Damage, AChangeInOneViewPaintsOnlyItsCells) {
  Scene scene;
  // Spoil the screen outside the line: a repaint of anything else would
  // put it right again.
  scene.app.screen().put(0, 19, Cell{U'!', 0x4F});
  scene.frontLine->setText("changed");
  scene.settle();
  // The spoiled cell survives in the bottom row, far from the line that changed.
  EXPECT_EQ(scene.backend.lastFlushed().at(0, 19).ch, U'!');
  std::string shown;
  // The window's column 20 plus the line's 1 gives 21, and seven letters end at 27. The row is 4 +
  // 1 in the desktop, one lower on the screen.
  for (int x = 21; x < 28; ++x) appendUtf8(shown, scene.backend.lastFlushed().at(x, 6).ch);
  EXPECT_EQ(shown, "changed");
}

// Views that say they are opaque paint every cell of theirs.
TEST(Damage, OpaqueViewsPaintEveryCell) {
  HeadlessBackend backend(60, 20);
  Application app(backend);
  app.initScreen();
  auto* window = new Window(Rect(3, 2, 40, 15), "window", 1);
  app.desktop->insert(window);
  auto* dialog = new Dialog(Rect(10, 4, 50, 12), "dialog");
  app.desktop->insert(dialog);
  struct Case {
    const char* name;
    View* view;
  };
  const Case cases[] = {
      {"frame", window->frame},      {"window", window},     {"dialog", dialog},
      {"background", app.desktop->background}, {"desktop", app.desktop}, {"status line", app.statusLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.view->opaque());
    ScreenBuffer screen(60, 20);
    // The buffer starts full of a character these views do not draw, so any cell that still has it
    // was not painted.
    screen.fill(Rect(0, 0, 60, 20), Cell{U'\u00a4', 0x5D});
    Point g = c.view->makeGlobal({0, 0});
    Rect bounds(g, g + c.view->size);
    // The view is painted by itself, clipped to its own bounds, so no neighbour can fill a cell it
    // missed.
    c.view->paint(screen, bounds);
    for (int y = bounds.a.y; y < bounds.b.y; ++y)
      for (int x = bounds.a.x; x < bounds.b.x; ++x) {
        SCOPED_TRACE("cell " + std::to_string(x) + "," + std::to_string(y));
        EXPECT_NE(screen.at(x, y).ch, U'\u00a4');
      }
  }
}

}  // namespace
}  // namespace ui

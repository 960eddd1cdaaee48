/*
 * Tests colour editing at three levels: the cursor movement of a single grid, the list of palette
 * entries on offer, and the whole dialog run from a script. The dialog tests queue keys, mouse
 * events and probes before RunColorDialog, which then consumes them and writes to the shared
 * settings. An attribute byte holds the background in its high four bits and the foreground in its
 * low four, so most expectations can be read digit by digit in hex.
 */
#include "setup/color_dialog.h"

#include <gtest/gtest.h>

#include <vector>

#include "setup/color_broadcasts.h"
#include "setup/scripted_desktop.h"
#include "ui/group.h"
#include "ui/palette.h"

namespace setup {
namespace {

using testing::DialogTest;

// Keeps what the grids announce.
class Listener : public ui::View {
 public:
  // Views receive only the event kinds in their mask, so broadcasts have to be added for
  // handleEvent to hear them.
  Listener() : View(ui::Rect(0, 0, 0, 0)) { eventMask |= ui::evBroadcast; }
  void handleEvent(ui::Event& e) override {
    if (e.what == ui::evBroadcast && (e.message.command == bcForeChanged || e.message.command == bcBackChanged))
      heard.push_back(e.message.infoLong);
  }
  std::vector<long> heard;
};

// Colours lie in rows of four, so a colour is row * 4 + column, with four rows for the foreground
// and two for the background. Up from the top row goes to the bottom of the previous column:
// foreground 1 is row 0, column 1, and leads to row 3, column 0, which is 12. Background 2 leads
// to row 1, column 1, which is 5. Left and right simply step by one, and both directions wrap at
// the ends.
TEST(ColorSelector, CursorKeysRunThroughTheGridColumnAfterColumn) {
  using Kind = ColorSelector::Kind;
  struct Case {
    const char* name;
    Kind kind;
    ui::KeyCode key;
    int from;
    int to;
  } cases[] = {
      {"foreground up from 1", Kind::kForeground, ui::kbUp, 1, 12},
      {"foreground up from 0", Kind::kForeground, ui::kbUp, 0, 15},
      {"foreground up from 9", Kind::kForeground, ui::kbUp, 9, 5},
      {"foreground down from 14", Kind::kForeground, ui::kbDown, 14, 3},
      {"foreground down from 15", Kind::kForeground, ui::kbDown, 15, 0},
      {"foreground down from 2", Kind::kForeground, ui::kbDown, 2, 6},
      {"foreground left from 0", Kind::kForeground, ui::kbLeft, 0, 15},
      {"foreground right from 15", Kind::kForeground, ui::kbRight, 15, 0},
      {"foreground Ctrl-E is up", Kind::kForeground, ui::kbCtrlE, 5, 1},
      {"background up from 2", Kind::kBackground, ui::kbUp, 2, 5},
      {"background down from 6", Kind::kBackground, ui::kbDown, 6, 3},
      {"background down from 7", Kind::kBackground, ui::kbDown, 7, 0},
      {"background right from 7", Kind::kBackground, ui::kbRight, 7, 0},
      {"background left from 0", Kind::kBackground, ui::kbLeft, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::Group group(ui::Rect(0, 0, 20, 10));
    auto* grid = new ColorSelector(ui::Rect(0, 0, 12, 4), c.kind);
    auto* listener = new Listener;
    group.insert(grid);
    group.insert(listener);
    // Assigning the field announces nothing, so the listener must end up with exactly one entry,
    // the one caused by the key.
    grid->color = static_cast<std::uint8_t>(c.from);
    ui::Event key = ui::Event::keyDown(c.key);
    grid->handleEvent(key);
    EXPECT_EQ(key.what, ui::evNothing);
    EXPECT_EQ(grid->color, c.to);
    EXPECT_EQ(listener->heard, std::vector<long>{c.to});
  }
}

TEST(ColorGroups, EveryOfferedEntryOnceAndTheDisabledClusterBeforeTheReservedOne) {
  std::vector<ColorGroup> groups = ShellColorGroups();
  ASSERT_EQ(groups.size(), 7u);
  std::vector<int> indexes;
  for (const ColorGroup& g : groups)
    for (const ColorItem& item : g.items) indexes.push_back(item.index);
  std::vector<int> expected;
  // Entries 15, 23, 32 and 63 are not offered at all. 61 and 62 are left out of the run only to be
  // put back in swapped order, giving 60, 62, 61, 64.
  for (int i = 1; i <= ui::kAppPaletteSize; ++i)
    if (i != 15 && i != 23 && i != 32 && i != 63 && i != 61 && i != 62) expected.push_back(i);
  // 62 and 61 follow 60 in the dialog group.
  expected.insert(std::find(expected.begin(), expected.end(), 64), {62, 61});
  // Comparing the whole sequence catches a missing, repeated or misplaced entry alike.
  EXPECT_EQ(indexes, expected);
}

// The dialog on the colour palette; the grids start on the desktop entry.
struct ColorDialogTest : DialogTest {
  config::Settings& s = config::settings();
  void SetUp() override {
    DialogTest::SetUp();
    // Must follow the base SetUp, which resets the settings and would discard this palette.
    s.Colors = ui::defaultAppPalette(0).entries();
  }
  // Tab order: groups, items, foreground grid, background grid.
  void toForegroundGrid() {
    backend.pushKey(ui::kbTab);
    backend.pushKey(ui::kbTab);
  }
};

TEST_F(ColorDialogTest, OkResetAndCancel) {
  const std::vector<std::uint8_t> original = s.Colors;
  // The desktop entry starts as 0x71. Right moves the foreground from 1 to 2, giving 0x72.
  // Background 7 is row 1, column 3, so up leads to 3 and 0x31, while down wraps to 0 and 0x01.
  struct Case {
    const char* name;
    std::vector<ui::KeyCode> keys;
    bool changed;
    std::uint8_t desktop;
  } cases[] = {
      {"foreground one to the right", {ui::kbRight, ui::kbEnter}, true, 0x72},
      {"background one up", {ui::kbTab, ui::kbUp, ui::kbEnter}, true, 0x31},
      {"background down from the last wraps to black", {ui::kbTab, ui::kbDown, ui::kbEnter}, true, 0x01},
      {"cancelled", {ui::kbRight, ui::kbEsc}, false, 0x71},
      {"reset, then OK", {ui::kbRight, ui::kbAltR, ui::kbEnter}, true, 0x71},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.Colors = original;
    s.ChangedSections = 0;
    toForegroundGrid();
    for (ui::KeyCode k : c.keys) backend.pushKey(k);
    // The result and the section flag report that the dialog was confirmed, not that a colour
    // differs: the reset case ends on the original 0x71 and still counts as changed.
    EXPECT_EQ(RunColorDialog(s), c.changed);
    EXPECT_EQ(s.Colors[0], c.desktop);
    EXPECT_EQ(s.ChangedSections, c.changed ? config::kChangedVideo : 0);
    EXPECT_TRUE(std::equal(s.Colors.begin() + 1, s.Colors.end(), original.begin() + 1));
  }
}

TEST_F(ColorDialogTest, AnItemOfAnotherGroupEditsItsEntry) {
  // The menu group's second item edits entry 3.
  for (ui::KeyCode k : {ui::kbDown, ui::kbTab, ui::kbDown, ui::kbTab, ui::kbLeft, ui::kbEnter}) backend.pushKey(k);
  RunColorDialog(s);
  // Items number the entries from 1, so entry 3 is found at position 2.
  EXPECT_EQ(s.Colors[2], 0x77);
  EXPECT_EQ(s.Colors[0], 0x71);
}

TEST_F(ColorDialogTest, MouseOnTheGridAndBackOutside) {
  // The dialog is centred: its origin is (9, 3) on the screen, so the
  // foreground grid starts at (54, 6).
  ui::Point grid{54, 6};
  backend.pushMouse(ui::evMouseDown, {grid.x + 7, grid.y + 2});  // colour 2 * 4 + 7 / 3
  backend.pushMouse(ui::evMouseUp, {grid.x + 7, grid.y + 2}, 0);
  backend.pushKey(ui::kbEnter);
  RunColorDialog(s);
  EXPECT_EQ(s.Colors[0], 0x7A);
  // The second run starts from the 0x7A the first one stored, and presses the same cell again
  // before dragging beyond the 12 columns of the grid.
  backend.pushMouse(ui::evMouseDown, {grid.x + 7, grid.y + 2});
  backend.pushMouse(ui::evMouseMove, {grid.x + 30, grid.y + 2});
  backend.pushMouse(ui::evMouseUp, {grid.x + 30, grid.y + 2}, 0);
  backend.pushKey(ui::kbEnter);
  RunColorDialog(s);
  EXPECT_EQ(s.Colors[0], 0x7A) << "outside the grid the colour of the press comes back";
}

TEST_F(ColorDialogTest, MonochromeScreenOffersAttributes) {
  app.setPaletteKind(ui::PaletteKind::kMonochrome);
  toForegroundGrid();  // the attribute choice takes the grids' place
  bool gridsHidden = false;
  backend.probe([&] {
    auto* d = dynamic_cast<ColorDialog*>(ui::modalGroup());
    // A failed ASSERT leaves only the lambda; gridsHidden then stays false and fails the
    // expectation after the run.
    ASSERT_NE(d, nullptr);
    gridsHidden = !d->forSel->getState(ui::sfVisible) && d->monoSel->getState(ui::sfVisible) &&
                  d->current == d->monoSel;
  });
  for (ui::KeyCode k : {ui::kbDown, ui::kbDown, ui::kbDown, ui::kbEnter}) backend.pushKey(k);
  RunColorDialog(s);
  EXPECT_TRUE(gridsHidden);
  EXPECT_EQ(s.Colors[0], 0x70) << "Inverse";
}

TEST_F(ColorDialogTest, APaletteShorterThanTheItemsIsEditedWhereItHasEntries) {
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
    SCOPED_TRACE(size);
    s.Colors.assign(size, 0x1E);
    // The desktop item, then the menus' last item (entry 7), both edited.
    for (ui::KeyCode k : {ui::kbTab, ui::kbTab, ui::kbRight, ui::kbShiftTab, ui::kbShiftTab, ui::kbDown, ui::kbTab,
                          ui::kbCtrlPgDn, ui::kbTab, ui::kbRight, ui::kbEnter})
      backend.pushKey(k);
    RunColorDialog(s);
    // Entry 7 lies beyond the end at all three sizes, so editing it must not lengthen the palette.
    // The desktop edit takes effect where entry 1 exists, turning 0x1E into 0x1F.
    EXPECT_EQ(s.Colors.size(), size);
    if (size > 0) {
      EXPECT_EQ(s.Colors[0], 0x1F);
    }
  }
}

TEST_F(ColorDialogTest, AZeroEntryShowsInTheErrorAttribute) {
  s.Colors[0] = 0;
  ui::Attr sample = 0;
  backend.probe([&] {
    // Draws the current state first, because lastFlushed returns what was last sent to the screen.
    app.redraw();
    sample = backend.lastFlushed().at(9 + 44, 3 + 12).attr;
  });
  backend.pushKey(ui::kbEsc);
  RunColorDialog(s);
  EXPECT_EQ(sample, ui::kErrorAttr);
}

}  // namespace
}  // namespace setup

// Routing, palettes, painting and data exchange of the framework's views,
// exercised without a terminal.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "ui/cluster.h"
#include "ui/dialog.h"
#include "ui/group.h"
#include "ui/history.h"
#include "ui/input_line.h"
#include "ui/list_viewer.h"
#include "ui/scroll_bar.h"
#include "ui/status_line.h"
#include "ui/window.h"

namespace ui {
namespace {

// A group whose palette holds attributes: stands in for the application.
class RootGroup : public Group {
 public:
  // There is no owner above to focus or activate this group, so it gives itself these states.
  // Without them the views inside would not receive the focus when they become current.
  explicit RootGroup(Palette p) : Group(Rect(0, 0, 80, 25)), palette(std::move(p)) {
    state |= sfFocused | sfSelected | sfActive;
  }
  const Palette& getPalette() const override { return palette; }
  Palette palette;
};

// A leaf with a palette of its own. The entries are indexes into the owner's palette, not colours.
class PaletteView : public View {
 public:
  PaletteView(Palette p) : View(Rect(0, 0, 1, 1)), palette(std::move(p)) {}
  const Palette& getPalette() const override { return palette; }
  Palette palette;
};

// The middle step of the chain: it translates the index of a subview once more before the root is
// asked.
class PaletteGroup : public Group {
 public:
  PaletteGroup(Palette p) : Group(Rect(0, 0, 10, 10)), palette(std::move(p)) {}
  const Palette& getPalette() const override { return palette; }
  Palette palette;
};

// Indexes count from 1. Each view replaces the index by its own entry and hands it to the owner,
// until the root's entry is taken as the attribute. An entry of 0 or an index past the end, at
// whichever level, has to give kErrorAttr.
TEST(Palette, ResolvesThroughOwnersAndFlagsBadIndexes) {
  auto* root = new RootGroup(Palette{0x11, 0x22, 0x33, 0x00});
  auto* mid = new PaletteGroup(Palette{3, 1, 9, 4});
  root->insert(mid);
  auto* leaf = new PaletteView(Palette{2, 1, 0, 7, 3});
  mid->insert(leaf);
  struct Case {
    int index;
    Attr expected;
  } cases[] = {
      {1, 0x11},        // leaf 1 -> mid 2 -> root 1
      {2, 0x33},        // leaf 2 -> mid 1 -> root 3
      {3, kErrorAttr},  // leaf entry is 0
      {4, kErrorAttr},  // leaf 4 -> 7: beyond mid's palette
      {5, kErrorAttr},  // leaf 5 -> mid 3 -> 9: beyond root's palette
      {0, kErrorAttr},
      {6, kErrorAttr},  // beyond leaf's palette
  };
  for (const Case& c : cases) EXPECT_EQ(leaf->getColor(c.index), c.expected) << "index " << c.index;
  // A view without a palette passes indexes through unchanged.
  auto* plain = new View(Rect(0, 0, 1, 1));
  mid->insert(plain);
  // Index 1 reaches mid unchanged, whose entry 1 is 3, and root's entry 3 is 0x33.
  EXPECT_EQ(plain->getColor(1), 0x33);
  // Root entry 0 is an error too.
  auto* direct = new View(Rect(0, 0, 1, 1));
  root->insert(direct);
  EXPECT_EQ(direct->getColor(4), kErrorAttr);
  // Groups own what is inserted, so this one delete frees mid and all the leaves.
  delete root;
}

// Records which views saw an event, in order.
std::vector<std::string> seen;

// Writes its name to the list `seen` for each event that reaches it. The list is global and shared
// by the tests, so a test has to clear it before sending what it wants to observe.
class Recorder : public View {
 public:
  Recorder(std::string n, std::uint16_t opts, bool consume)
      : View(Rect(0, 0, 5, 1)), name(std::move(n)), consume_(consume) {
    options |= opts;
    eventMask |= evBroadcast;
  }
  void handleEvent(Event& e) override {
    // The base class goes first and may use the event up, in which case nothing is recorded.
    View::handleEvent(e);
    if (e.what == evNothing) return;
    seen.push_back(name);
    // This turns the event into evNothing, the sign for the routing to stop. After a broadcast,
    // message() returns the view that did it.
    if (consume_) clearEvent(e);
  }
  std::string name;

 private:
  bool consume_;
};

// A key first goes to the views with ofPreProcess, then to the current view, then to those with
// ofPostProcess. The bystander can be selected but is not current and has neither option, so it
// must not appear.
TEST(Routing, FocusedEventsRunThroughPhasesInOrder) {
  struct Case {
    bool focusedConsumes;
    std::vector<std::string> expected;
  } cases[] = {
      {false, {"pre", "focused", "post"}},
      {true, {"pre", "focused"}},  // a handled event goes no further
  };
  for (const Case& c : cases) {
    // The braces matter: with Palette() in their place the line would declare a function. An empty
    // palette will do, since nothing is painted.
    RootGroup root(Palette{});
    root.insert(new Recorder("pre", ofPreProcess, false));
    auto* focused = new Recorder("focused", ofSelectable, c.focusedConsumes);
    root.insert(focused);
    root.insert(new Recorder("post", ofPostProcess, false));
    root.insert(new Recorder("bystander", ofSelectable, false));
    focused->select();
    // Cleared after the set-up, so that anything the inserts and the selection sent to the
    // recorders does not count.
    seen.clear();
    Event e = Event::keyDown(kbF2);
    root.handleEvent(e);
    EXPECT_EQ(seen, c.expected);
    EXPECT_EQ(e.what == evNothing, c.focusedConsumes);
  }
}

TEST(Routing, BroadcastsReachAllUntilAnswered) {
  RootGroup root(Palette{});
  root.insert(new Recorder("a", 0, false));
  auto* b = new Recorder("b", 0, true);
  root.insert(b);
  root.insert(new Recorder("c", 0, false));
  seen.clear();
  // Front to back: c, b (answers), a is not reached.
  View* answered = message(&root, evBroadcast, 1234, nullptr);
  EXPECT_EQ(answered, b);
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(seen, (std::vector<std::string>{"c", "b"}));
}

// The two views overlap in columns 5 to 9. At (7,2) both lie under the mouse, and the one inserted
// last is in front and gets the click. At (20,20) there is neither, and the event reaches no
// recorder.
TEST(Routing, MouseGoesToFrontmostViewUnderIt) {
  RootGroup root(Palette{});
  auto* back = new Recorder("back", 0, true);
  back->changeBounds(Rect(0, 0, 10, 5));
  auto* front = new Recorder("front", 0, true);
  front->changeBounds(Rect(5, 0, 15, 5));
  root.insert(back);
  root.insert(front);
  struct Case {
    Point where;
    std::vector<std::string> expected;
  } cases[] = {{{2, 2}, {"back"}}, {{7, 2}, {"front"}}, {{20, 20}, {}}};
  for (const Case& c : cases) {
    seen.clear();
    Event e = Event::mouseEvent(evMouseDown, c.where, mbLeftButton);
    root.handleEvent(e);
    EXPECT_EQ(seen, c.expected) << c.where.x;
  }
}

// A paste goes the way of a key and the wheel the way of a click, to views
// of any event mask (stored views keep the mask they were saved with).
TEST(Routing, PasteAndWheelReachViewsWhateverTheirMask) {
  struct Case {
    const char* name;
    Event event;
    std::vector<std::string> expected;
  } cases[] = {
      {"paste", Event::paste("text"), {"pre", "focused", "post"}},
      {"wheel over the bystander", Event::wheelEvent({30, 3}, 1, 0), {"bystander"}},
      {"wheel over nothing", Event::wheelEvent({70, 20}, -1, 0), {}},
  };
  // Not const, because handleEvent() may change the event it is given.
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    RootGroup root(Palette{});
    // The views stand side by side, ten columns each, in rows 0 to 4. The wheel at (30,3) is thus
    // over the first column of the bystander and (70,20) over nothing. Only the first entry names
    // std::tuple; the type of the list is deduced from it and the others follow.
    for (auto [name, opts, x] : {std::tuple{"pre", ofPreProcess, 0}, {"focused", ofSelectable, 10},
                                 {"post", ofPostProcess, 20}, {"bystander", ofSelectable, 30}}) {
      auto* v = new Recorder(name, static_cast<std::uint16_t>(opts), false);
      v->changeBounds(Rect(x, 0, x + 10, 5));
      // Replaces the whole mask, including the broadcast bit the constructor added, so neither
      // paste nor wheel is in it.
      v->eventMask = evKeyDown;  // as an old stored view has it
      root.insert(v);
      // Compared as std::string, since == on two const char pointers would compare addresses.
      if (std::string(name) == "focused") v->select();
    }
    seen.clear();
    root.handleEvent(c.event);
    EXPECT_EQ(seen, c.expected);
  }
}

// Selection moves in the order of insertion, and the focus moves with it because the root itself
// is focused.
TEST(Routing, FocusFollowsSelectionAndSkipsDisabledViews) {
  RootGroup root(Palette{});
  auto* a = new InputLine(Rect(0, 0, 10, 1), 10);
  auto* b = new InputLine(Rect(0, 1, 10, 2), 10);
  auto* c = new InputLine(Rect(0, 2, 10, 3), 10);
  root.insert(a);
  root.insert(b);
  root.insert(c);
  EXPECT_EQ(root.current, a);  // the first selectable view inserted
  EXPECT_TRUE(a->getState(sfFocused));
  b->setState(sfDisabled, true);
  // From a the next would be b, but it is disabled, so c is taken. The second call passes the end
  // and comes back to a.
  root.selectNext(true);
  EXPECT_EQ(root.current, c);
  EXPECT_FALSE(a->getState(sfFocused));
  EXPECT_TRUE(c->getState(sfFocused));
  root.selectNext(true);
  EXPECT_EQ(root.current, a);  // wraps around
}

TEST(Painting, WindowFrameTitleNumberAndShadow) {
  // All 85 entries hold the same attribute, so every index the window asks for within that range
  // resolves and its colour differs from the shadow's.
  RootGroup root(Palette(std::vector<std::uint8_t>(85, 0x1F)));
  // Right and bottom edges are exclusive: the window covers columns 2 to 29 and rows 1 to 7. Its
  // title is therefore in row 1, and its shadow in columns 30 and 31 from row 2 on and in row 8.
  auto* w = new Window(Rect(2, 1, 30, 8), "chap1.tex", 3);
  root.insert(w);
  ScreenBuffer screen(40, 12);
  root.paint(screen, Rect(0, 0, 40, 12));
  std::string top = screen.rowText(1);
  EXPECT_NE(top.find("╔"), std::string::npos) << screen.text();
  EXPECT_NE(top.find(" chap1.tex "), std::string::npos) << screen.text();
  EXPECT_NE(top.find("3"), std::string::npos) << screen.text();
  EXPECT_NE(top.find("[■]"), std::string::npos) << screen.text();
  // The shadow: one line below, two columns to the right.
  EXPECT_EQ(screen.at(30, 2).attr, View::shadowAttr);
  EXPECT_EQ(screen.at(31, 2).attr, View::shadowAttr);
  EXPECT_EQ(screen.at(10, 8).attr, View::shadowAttr);
  EXPECT_NE(screen.at(32, 2).attr, View::shadowAttr);
  // A window too large for its owner is clipped, nothing is written outside.
  w->changeBounds(Rect(-5, -3, 60, 30));
  ScreenBuffer small(20, 6);
  // The window starts left of and above the buffer and ends far beyond it, so painting has to clip
  // on all four sides. The main point is that this call gets through; the width only shows that
  // the buffer did not grow.
  root.paint(small, Rect(0, 0, 20, 6));
  EXPECT_EQ(small.width(), 20);
}

TEST(Painting, StaticTextCentresAndBreaksLines) {
  RootGroup root(Palette(std::vector<std::uint8_t>(85, 0x70)));
  // The leading \x03 centres its own line only: (20 - 3) / 2 = 8 blanks come before "mid". Both
  // \r\n and \n count as one line break. "long words wrap here" fills the 20 columns exactly, and
  // the blank after it is dropped instead of starting the next row.
  auto* t = new StaticText(Rect(0, 0, 20, 4), "\x03mid\r\nleft\nlong words wrap here ok");
  root.insert(t);
  ScreenBuffer screen(20, 4);
  root.paint(screen, Rect(0, 0, 20, 4));
  EXPECT_EQ(screen.rowText(0), "        mid         ");
  EXPECT_EQ(screen.rowText(1), "left                ");
  EXPECT_EQ(screen.rowText(2), "long words wrap here");
  EXPECT_EQ(screen.rowText(3), "ok                  ");
}

TEST(Painting, StaticTextBreaksLongNamesAfterASlash) {
  struct Case {
    const char* label;
    const char* text;
    std::vector<std::string> rows;
  };
  // In the first case the name does not fit behind "Cannot open" and moves to a new row. It is
  // broken after the last slash that fits, at 19 columns, and "now" would need column 21 of the
  // third row, so it wraps too. The second case has its slash exactly in column 20. The third has
  // none and is cut hard after 20 letters.
  const Case cases[] = {
      {"a name in a sentence", "Cannot open /home/ann/quillbox/data/QUILLBOX.HLP now",
       {"Cannot open         ", "/home/ann/quillbox/ ", "data/QUILLBOX.HLP   ", "now                 "}},
      {"a slash at the edge", "/abcdefghijklmnopqr/x", {"/abcdefghijklmnopqr/", "x                   ", "", ""}},
      {"no slash to break at", "abcdefghijklmnopqrstuvwxyz", {"abcdefghijklmnopqrst", "uvwxyz              ", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RootGroup root(Palette(std::vector<std::uint8_t>(85, 0x70)));
    root.insert(new StaticText(Rect(0, 0, 20, 4), c.text));
    ScreenBuffer screen(20, 4);
    root.paint(screen, Rect(0, 0, 20, 4));
    for (int row = 0; row < 4; ++row) {
      // An empty string stands for a row that is not checked, not for a blank one.
      if (!c.rows[row].empty()) {
        EXPECT_EQ(screen.rowText(row), c.rows[row]) << row;
      }
    }
  }
}

// Only items with the fourth field set to true, here F6, vanish while their command is disabled.
// F2 is disabled in both cases and still has to be shown. With a blank on each side the items take
// 9 + 8 + 8 = 25 of the 28 columns; without F6 the last one moves left by 8.
TEST(Painting, StatusLineLeavesOutWhatWouldOnlyMislead) {
  constexpr Command kSave = 900, kTeX = 901, kLog = 902;
  struct Case {
    const char* name;
    bool teXEnabled;
    std::string row;
  } const cases[] = {
      {"enabled: shown", true, " F2 Save  F6 TeX  F7 Log    "},
      {"disabled: left out, the others close up", false, " F2 Save  F7 Log            "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    View::disableCommand(kSave);
    c.teXEnabled ? View::enableCommand(kTeX) : View::disableCommand(kTeX);
    View::enableCommand(kLog);
    RootGroup root(Palette(std::vector<std::uint8_t>(85, 0x70)));
    auto* line = new StatusLine(Rect(0, 0, 28, 1), {StatusDef{0, 0xFFFF,
                                                              {{"~F2~ Save", kbF2, kSave},
                                                               {"~F6~ TeX", kbF6, kTeX, true},
                                                               {"~F7~ Log", kbF7, kLog}}}});
    root.insert(line);
    ScreenBuffer screen(28, 1);
    root.paint(screen, Rect(0, 0, 28, 1));
    EXPECT_EQ(screen.rowText(0), c.row) << "F2 Save is disabled too, but shown dimmed";
    // Enabled commands are shared by all views and outlive this test, so what was switched off is
    // switched on again for the next case and the tests after it.
    View::enableCommand(kTeX);
    View::enableCommand(kSave);
  }
}

// The record of a dialog with one of each data control, in insertion order.
#pragma pack(push, 1)
struct ControlsRecord {
  // Room for the 10 bytes of the input line and the closing zero. The odd length is the reason for
  // the packing: otherwise the compiler would put a padding byte in front of the next field, and
  // the controls, which write one right after the other, would miss it.
  char name[11];
  std::uint16_t checks;
  std::uint16_t radio;
  ListBoxRecord list;
};
#pragma pack(pop)

// The dialog cuts the record into pieces in the order its controls were inserted, so the fields of
// ControlsRecord and the inserts must stay in step.
TEST(DataExchange, EveryControlRoundTripsItsRecord) {
  Dialog d(Rect(0, 0, 60, 20), "Test");
  auto* input = new InputLine(Rect(2, 2, 20, 3), 10);
  d.insert(input);
  d.insert(new CheckBoxes(Rect(2, 4, 20, 6), {"~O~ne", "~T~wo"}));
  d.insert(new RadioButtons(Rect(2, 7, 20, 10), {"~A~", "~B~", "~C~"}));
  d.insert(new ListBox(Rect(22, 2, 40, 10), 1, nullptr));
  // Has to hold before setData() and getData() run, since they work on a plain pointer and would
  // go past the end of a shorter record.
  ASSERT_EQ(d.dataSize(), sizeof(ControlsRecord));

  std::vector<std::string> files{"a.tex", "b.tex", "c.tex"};
  ControlsRecord in{};
  std::strcpy(in.name, "chap1.tex");
  // Bit 1 is the second check box. The radio value below is an index, so 2 is the third button,
  // and the list selects item 1, "b.tex".
  in.checks = 0x2;
  in.radio = 2;
  in.list = {&files, 1};
  d.setData(&in);
  ControlsRecord out{};
  d.getData(&out);
  // Copies: the packed record's fields may sit at odd addresses.
  std::uint16_t checks = out.checks, radio = out.radio;
  ListBoxRecord list = out.list;
  EXPECT_STREQ(out.name, "chap1.tex");
  EXPECT_EQ(checks, 0x2);
  EXPECT_EQ(radio, 2);
  // The address is compared: the record carries a pointer to the caller's vector and not a copy of
  // the items.
  EXPECT_EQ(list.items, &files);
  EXPECT_EQ(list.selection, 1);
}

// The limit counts bytes, not characters. Six times "ä" is 12 bytes in UTF-8, and five of them
// fill the 10.
TEST(DataExchange, InputLineKeepsWithinItsByteLimit) {
  struct Case {
    std::string in;
    std::string expected;
  } cases[] = {
      {"short", "short"},
      {"exactly10!", "exactly10!"},
      {"much too long", "much too l"},
      {"ääääää", "äääää"},  // never cut inside a character
  };
  for (const Case& c : cases) {
    InputLine line(Rect(0, 0, 10, 1), 10);
    line.setText(c.in);
    // One byte more than the limit, for the zero that ends the text.
    char rec[11];
    line.getData(rec);
    EXPECT_STREQ(rec, c.expected.c_str()) << c.in;
  }
  // Typing into a full line adds nothing.
  RootGroup root(Palette{});
  auto* line = new InputLine(Rect(0, 0, 10, 1), 3);
  // As the first selectable view of a focused root, the line gets the focus by being inserted, so
  // the keys below reach it.
  root.insert(line);
  for (char ch : std::string("abcd")) {
    Event e = Event::keyDown(keyCodeOfChar(ch), ch);
    root.handleEvent(e);
  }
  EXPECT_EQ(line->text(), "abc");
}

// Entry 0 is the oldest of its identifier and the last one the newest. Adding a known text again
// moves it to the end, and asking beyond the count gives an empty string.
TEST(HistoryBlock, KeepsNewestEntriesPerIdentifier) {
  HistoryBlock h;
  h.add(1, "a.tex");
  h.add(2, "other");
  h.add(1, "b.tex");
  h.add(1, "a.tex");  // moves to the end, no duplicate
  EXPECT_EQ(h.count(1), 2);
  EXPECT_EQ(h.entry(1, 0), "b.tex");
  EXPECT_EQ(h.entry(1, 1), "a.tex");
  EXPECT_EQ(h.entry(1, 5), "");
  // Filling the block drops the oldest records.
  for (int i = 0; i < 200; ++i) h.add(3, "entry number " + std::to_string(i));
  EXPECT_LE(h.used(), HistoryBlock::kSize);
  EXPECT_EQ(h.entry(3, h.count(3) - 1), "entry number 199");
  EXPECT_EQ(h.count(1), 0);
}

TEST(HistoryBlock, LongNamesAreKeptWholeButNotInTheRawBlock) {
  HistoryBlock h;
  // Exactly kMaxEntry bytes with the slash, the longest text that is still accepted; tooLong is
  // one byte above it.
  const std::string longName = "/" + std::string(HistoryBlock::kMaxEntry - 1, 'n');
  const std::string tooLong = longName + "x";
  h.add(1, "a.tex");
  h.add(1, longName);
  h.add(1, tooLong);  // cut, it would name another file: left out
  h.add(1, longName);  // no duplicate
  EXPECT_EQ(h.count(1), 2);
  EXPECT_EQ(h.entry(1, 0), "a.tex");
  EXPECT_EQ(h.entry(1, 1), longName);
  // The stored block holds what fits its records.
  HistoryBlock copy;
  EXPECT_TRUE(copy.setRaw(h.raw().data(), h.used()));
  EXPECT_EQ(copy.count(1), 1);
  EXPECT_EQ(copy.entry(1, 0), "a.tex");
  // The list of long entries stays short.
  for (std::size_t i = 0; i < HistoryBlock::kLongEntries + 4; ++i) h.add(2, longName.substr(0, 4000) + std::to_string(i));
  // kLongEntries + 4 were added, so the oldest ones had to go. The limit covers all identifiers
  // together, which is why longName under identifier 1 is gone as well and only "a.tex" is left
  // there.
  EXPECT_EQ(static_cast<std::size_t>(h.count(2)), HistoryBlock::kLongEntries);
  EXPECT_EQ(h.entry(2, h.count(2) - 1), longName.substr(0, 4000) + std::to_string(HistoryBlock::kLongEntries + 3));
  EXPECT_EQ(h.count(1), 1) << "the oldest long entry made room";
}

TEST(HistoryBlock, IdentifierZeroNeverEntersSoTheStoredBlockReadsBackWhole) {
  HistoryBlock h;
  h.add(5, "one");
  // Added between the other two on purpose: if it got into the block and disturbed the reading,
  // "two" would be missing from the copy.
  h.add(0, "zero");
  h.add(6, "two");
  EXPECT_EQ(h.count(0), 0);
  HistoryBlock copy;
  EXPECT_TRUE(copy.setRaw(h.raw().data(), h.used()));
  EXPECT_EQ(copy.entry(5, 0), "one");
  EXPECT_EQ(copy.entry(6, 0), "two");
}

TEST(HistoryBlock, RawBlockRoundTripsAndDamageIsCut) {
  HistoryBlock h;
  h.add(5, "one");
  h.add(6, "two");
  HistoryBlock copy;
  // Here the whole block is passed, with its unused rest, whereas the tests above pass only the
  // used part. Both must read back in full.
  EXPECT_TRUE(copy.setRaw(h.raw().data(), h.raw().size()));
  EXPECT_EQ(copy.entry(5, 0), "one");
  EXPECT_EQ(copy.entry(6, 0), "two");

  // A record whose length runs past the end is dropped with what follows.
  std::vector<std::uint8_t> bad{5, 3, 'o', 'n', 'e', 6, 200, 't', 'w'};
  HistoryBlock cut;
  EXPECT_FALSE(cut.setRaw(bad.data(), bad.size()));
  EXPECT_EQ(cut.count(5), 1);
  EXPECT_EQ(cut.count(6), 0);
  EXPECT_EQ(cut.used(), 5u);
}

// A paste into an input line takes its first line, in place of the
// selection, as far as the line's limit lets it.
TEST(InputLinePaste, TakesTheFirstLineWithinTheLimit) {
  // The cursor position only counts for cases without a selection. At the limit of 10 bytes, "ab"
  // leaves room for eight letters, and eight letters leave room for one "ä" of two bytes but not
  // for the second. Of an escape sequence only the control byte goes, its printable rest stays.
  struct Case {
    const char* name;
    std::string before;
    int cursor;
    bool selectAll;
    std::string paste;
    std::string expected;
  } cases[] = {
      {"at the cursor", "ad", 1, false, "bc", "abcd"},
      {"first line only", "", 0, false, "one\ntwo\n", "one"},
      {"in place of the selection", "old", 0, true, "new", "new"},
      {"cut at the limit", "ab", 2, false, "cdefghijklmnop", "abcdefghij"},
      {"never inside a character", "abcdefgh", 8, false, "\xC3\xA4\xC3\xA4", "abcdefgh\xC3\xA4"},
      {"tabs become blanks, control bytes go", "", 0, false, "a\tb\x1b[Ac\x01", "a b[Ac"},
      {"an empty paste leaves the line", "keep", 4, false, "", "keep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RootGroup root(Palette{});
    auto* line = new InputLine(Rect(0, 0, 12, 1), 10);
    root.insert(line);
    line->setText(c.before);
    line->selectAll(c.selectAll);
    // Set last, because selecting or deselecting may move the cursor.
    if (!c.selectAll) line->curPos = c.cursor;
    Event e = Event::paste(c.paste);
    root.handleEvent(e);
    EXPECT_EQ(line->text(), c.expected);
    // Even an empty paste is used up by the line.
    EXPECT_EQ(e.what, evNothing);
  }
}

// A list under the mouse wheel moves by three lines (a list of columns by
// a column), no further than its ends; the focus stays in view.
TEST(ListWheel, ScrollsByThreeLinesWithinTheList) {
  // With 20 items in 5 rows the top can reach 20 - 5 = 15. In the second case it goes 3, 6, 3: the
  // focus is pushed along to 6 and stays there, since rows 3 to 7 still show it. With two columns
  // a step is one column of 5 items, and 10 items are visible, so the top ends at 20 - 10 = 10.
  struct Case {
    const char* name;
    int numCols;
    std::vector<int> notches;
    int top, focused;
  } cases[] = {
      {"down one notch", 1, {1}, 3, 3},
      {"down and up: the focus stays in view", 1, {1, 1, -1}, 3, 6},
      {"not past the end", 1, {1, 1, 1, 1, 1, 1, 1, 1}, 15, 15},
      {"not before the start", 1, {-1}, 0, 0},
      {"columns move by a column", 2, {1}, 5, 5},
      {"columns not past the last", 2, {1, 1, 1, 1, 1}, 10, 10},
  };
  std::vector<std::string> items;
  for (int i = 0; i < 20; ++i) items.push_back("item " + std::to_string(i));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RootGroup root(Palette{});
    auto* list = new ListBox(Rect(0, 0, 20, 5), c.numCols, nullptr);
    root.insert(list);
    list->newList(&items);
    for (int n : c.notches) {
      Event e = Event::wheelEvent({2, 2}, n, 0);
      root.handleEvent(e);
    }
    EXPECT_EQ(list->topItem, c.top);
    EXPECT_EQ(list->focused, c.focused);
  }
}

// A scroller (file viewer, help) and a scroll bar under the wheel move by
// three lines within their range.
TEST(ScrollerWheel, MovesByThreeLinesWithinTheLimit) {
  // Ten rows of a text of 50 lines are visible, so the offset ends at 50 - 10 = 40, although
  // twenty notches would make 60.
  struct Case {
    const char* name;
    bool overBar;
    std::vector<int> notches;
    int expected;
  } cases[] = {
      {"down over the text", false, {1}, 3},
      {"down twice, up once", false, {1, 1, -1}, 3},
      {"not past the last page", false, std::vector<int>(20, 1), 40},
      {"not above the top", false, {-1}, 0},
      {"over the scroll bar", true, {1, 1}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RootGroup root(Palette{});
    auto* bar = new ScrollBar(Rect(20, 0, 21, 10));
    root.insert(bar);
    auto* scroller = new Scroller(Rect(0, 0, 20, 10), nullptr, bar);
    root.insert(scroller);
    scroller->setLimit(20, 50);
    for (int n : c.notches) {
      // Column 20 belongs to the bar, columns 0 to 19 to the scroller.
      Event e = Event::wheelEvent(c.overBar ? Point{20, 5} : Point{5, 5}, n, 0);
      root.handleEvent(e);
    }
    // The scroller's offset is checked in the bar's case too, so a bar that moved without its
    // scroller following would fail.
    EXPECT_EQ(scroller->delta.y, c.expected);
  }
}

}  // namespace
}  // namespace ui

// Check lists: parsing the list text, the marks, writing them back in
// place, the checked items as a mask list, and the list view.
#include "files/check_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/check_list_box.h"
#include "ui/group.h"

namespace files {
namespace {

// Items and marks side by side, at the same index, so that one comparison checks a whole list.
struct Parsed {
  std::vector<std::string> items;
  std::vector<bool> checked;
  friend bool operator==(const Parsed&, const Parsed&) = default;
};

Parsed Describe(const CheckCollection& list) {
  Parsed parsed;
  for (int i = 0; i < list.count(); ++i) {
    parsed.items.push_back(list.item(i));
    parsed.checked.push_back(list.isChecked(i));
  }
  return parsed;
}

// The separator behind an item is its mark: a semicolon means checked, a comma unchecked. In
// "*.CFG;;*.DSK,," the first semicolon checks *.CFG, the second adds no item, and the comma leaves
// *.DSK unchecked.
TEST(CheckList, ParsesItemsAndMarks) {
  struct Case {
    const char* name;
    std::string text;
    Parsed expected;
  };
  const Case cases[] = {
      {"four items, the last two checked", "*.BAT,*.CMD,*.COM;*.EXE;",
       {{"*.BAT", "*.CMD", "*.COM", "*.EXE"}, {false, false, true, true}}},
      {"two separators in a row give no empty item", "*.CFG;;*.DSK,,", {{"*.CFG", "*.DSK"}, {true, false}}},
      {"a separator at the start", ";*.TEX;", {{"*.TEX"}, {true}}},
      {"an item ending the text is not checked", "*.CFG;*.DSK", {{"*.CFG", "*.DSK"}, {true, false}}},
      {"empty text", "", {}},
      {"only separators", ";,;", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy that can be changed and outlives the list. The list stays tied to this string, as
    // StoreCheckList later writes to it without being given it again.
    std::string text = c.text;
    EXPECT_EQ(Describe(*ParseCheckList(text)), c.expected);
  }
}

// Only single characters are exchanged, so the text keeps its length. In "*.CFG;;*.DSK,," the
// marks stand at 5 and 12; toggling both items changes these two, and the doubled separators at 6
// and 13 stay.
TEST(CheckList, StoringChangesOnlyTheSeparatorsOfToggledItems) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<int> toggles;
    std::string expected;
  };
  const Case cases[] = {
      {"first item checked", "*.BAT,*.CMD,*.COM;*.EXE;", {0}, "*.BAT;*.CMD,*.COM;*.EXE;"},
      {"nothing toggled", "*.BAT,*.CMD,*.COM;*.EXE;", {}, "*.BAT,*.CMD,*.COM;*.EXE;"},
      {"every item toggled", "*.BAT,*.CMD,*.COM;*.EXE;", {0, 1, 2, 3}, "*.BAT;*.CMD;*.COM,*.EXE,"},
      {"toggled twice", "*.CFG;*.DSK;", {1, 1}, "*.CFG;*.DSK;"},
      {"doubled separators stay doubled", "*.CFG;;*.DSK,,", {0, 1}, "*.CFG,;*.DSK;,"},
      {"an item without separator writes nothing", "*.CFG;*.DSK", {0, 1}, "*.CFG,*.DSK"},
      {"indexes beyond the items change nothing", "*.CFG;", {1, 7, -1}, "*.CFG;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    auto list = ParseCheckList(text);
    // Toggling changes the marks in the list only; the text follows when the list is stored.
    for (int i : c.toggles) list->toggle(i);
    StoreCheckList(*list);
    EXPECT_EQ(text, c.expected);
  }
}

// The fourth item's separator was found at position 23. The first new text has 3 characters, so
// that position lies beyond its end; the second has 26, with an "x" there, which is no separator
// and must not be overwritten.
TEST(CheckList, TextChangedBehindTheListIsLeftAlone) {
  std::string text = "*.BAT,*.CMD,*.COM;*.EXE;";
  auto list = ParseCheckList(text);
  list->toggle(3);
  text = "*.B";
  StoreCheckList(*list);
  EXPECT_EQ(text, "*.B");
  text = "abcdefghijklmnopqrstuvwxyz";
  StoreCheckList(*list);
  EXPECT_EQ(text, "abcdefghijklmnopqrstuvwxyz") << "no separator where the list found them";
}

TEST(CheckList, OutOfRangeIndexesAreNotChecked) {
  std::string text = "*.CFG;";
  auto list = ParseCheckList(text);
  EXPECT_TRUE(list->isChecked(0));
  EXPECT_FALSE(list->isChecked(1));
  EXPECT_FALSE(list->isChecked(-1));
  EXPECT_FALSE(list->toggle(1));
  // True although the item goes from checked to unchecked, so the result is not the new mark.
  EXPECT_TRUE(list->toggle(0));
  EXPECT_EQ(list->item(5), "");
}

// Each checked mask comes with a comma in front, the first one too, so the result can be put
// straight behind an existing mask. With nothing checked it is empty and adds nothing.
TEST(CheckList, CheckedItemsTextAppendsTheCheckedMasks) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  const std::string many = [] {
    std::string t;
    for (int i = 0; i < 40; ++i) t += "*.ext" + std::to_string(i) + ";";
    return t;
  }();
  const Case cases[] = {
      {"both checked", "*.CFG;*.DSK;", ",*.CFG,*.DSK"},
      {"both unchecked", "*.CFG,*.DSK,", ""},
      {"in list order", "*.BAT,*.CMD,*.COM;*.EXE;", ",*.COM,*.EXE"},
      {"no items", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    EXPECT_EQ(CheckedItemsText(*ParseCheckList(text)), c.expected);
  }
  std::string text = many;
  const std::string checked = CheckedItemsText(*ParseCheckList(text));
  // Uncut it would be 310 characters: ten masks of 7 with their comma, and thirty of 8.
  EXPECT_EQ(checked.size(), 255u) << "cut at 255 characters";
  EXPECT_EQ(checked.substr(0, 12), ",*.ext0,*.ex");
}

// The expander changes what is shown, not what is stored: *.AUX stands in the list while the text
// keeps "%b".
TEST(CheckList, ExpandedItemsThatVanishAreNeitherShownNorWrittenBack) {
  std::string text = "%a;keep,%b;";
  const ItemExpander expand = [](const std::string& item) {
    if (item == "%a") return std::string();
    if (item == "%b") return std::string("*.AUX");
    return item;
  };
  auto list = ParseCheckList(text, expand);
  EXPECT_EQ(Describe(*list), (Parsed{{"keep", "*.AUX"}, {false, true}}));
  // The vanished item has no index, so 0 is "keep" and 1 is the item expanded from "%b".
  list->toggle(0);
  list->toggle(1);
  StoreCheckList(*list);
  EXPECT_EQ(text, "%a;keep;%b,") << "the vanished item keeps its separator";
}

// The check-list view as the user sees and toggles it.
TEST(CheckListBoxTest, ShowsMarksAndTogglesOnSelection) {
  // Text and list are declared before the group so that they outlive the view, which only borrows
  // the list.
  std::string text = "*.BAT,*.CMD,*.COM;*.EXE;";
  auto list = ParseCheckList(text);
  ui::Group owner(ui::Rect(0, 0, 40, 10));
  auto* box = new CheckListBox(ui::Rect(0, 0, 20, 5), nullptr);
  owner.insert(box);
  box->newList(list.get());
  EXPECT_EQ(box->getText(0, 255), "[ ] *.BAT");
  EXPECT_EQ(box->getText(2, 255), "[X] *.COM");
  EXPECT_EQ(box->getText(3, 255), "[X] *.EXE");
  // The mark takes 4 of the 6 characters, which leaves 2 for the item.
  EXPECT_EQ(box->getText(2, 6), "[X] *.") << "the item is cut to the length minus 4";
  EXPECT_EQ(box->getText(4, 255), "");

  box->select();
  ui::Event space = ui::Event::keyDown(ui::kbSpace, U' ');
  box->handleEvent(space);
  // The key is used up by the toggle, so no other view acts on it.
  EXPECT_EQ(space.what, ui::evNothing);
  EXPECT_EQ(box->getText(0, 255), "[X] *.BAT");
  EXPECT_EQ(text, "*.BAT,*.CMD,*.COM;*.EXE;") << "only storing changes the text";

  box->newList(nullptr);
  EXPECT_EQ(box->getText(0, 255), "");
}

}  // namespace
}  // namespace files

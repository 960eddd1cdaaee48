// The environment's lines field measures its columns in screen cells.
#include "launch/text_lines_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/group.h"
#include "ui/screen.h"

namespace launch {
namespace {

// A group whose palette holds attributes: stands in for the dialog.
class RootGroup : public ui::Group {
 public:
  RootGroup() : ui::Group(ui::Rect(0, 0, 8, 2)) { state |= ui::sfFocused | ui::sfSelected | ui::sfActive; }
  const ui::Palette& getPalette() const override { return palette_; }

 private:
  ui::Palette palette_{std::vector<std::uint8_t>(85, 0x1F)};
};

TEST(TextLinesFieldTest, ColumnsAreCells) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<ui::KeyCode> keys;
    int cursorX;      // on the screen
    ui::Point where;  // column (in characters) and line of the cursor
    std::string row;  // the first row as shown
  } const cases[] = {
      {"wide characters take two cells", "A=\u6F22\u5B57", {ui::kbEnd}, 6, {4, 0}, "A=\u6F22\u5B57  "},
      {"scrolled by cells to keep the cursor in view", "A=\u6F22\u5B57\u6F22\u5B57", {ui::kbEnd}, 7,
       {6, 0}, " \u5B57\u6F22\u5B57 "},  // the wide character cut by the edge leaves a blank
      {"a combining mark takes no cell", "E=e\u0301e\u0301", {ui::kbEnd}, 4, {6, 0}, "E=e\u0301e\u0301    "},
      {"left steps over a letter with its mark", "E=e\u0301e\u0301", {ui::kbEnd, ui::kbLeft}, 3, {4, 0},
       "E=e\u0301e\u0301    "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RootGroup root;
    auto* field = new TextLinesField(ui::Rect(0, 0, 8, 2), nullptr, nullptr, 100);
    root.insert(field);
    field->setText(c.text);
    for (ui::KeyCode key : c.keys) {
      ui::Event e = ui::Event::keyDown(key);
      field->handleEvent(e);
    }
    EXPECT_EQ(field->cursor.x, c.cursorX);
    EXPECT_EQ(field->cursorPos(), c.where);
    ui::ScreenBuffer screen(8, 2);
    root.paint(screen, ui::Rect(0, 0, 8, 2));
    EXPECT_EQ(screen.rowText(0), c.row);
  }
}

}  // namespace
}  // namespace launch

#pragma once
// A TextLinesField edits a short text of several lines (the NAME=value
// lines of an environment) inside a dialog: lines separated by CR LF, at
// most maxLen bytes in all, with scroll bars that follow the cursor.

#include <string>
#include <vector>

#include "ui/scroll_bar.h"
#include "ui/view.h"

namespace launch {

class TextLinesField : public ui::View {
 public:
  TextLinesField(const ui::Rect& bounds, ui::ScrollBar* hScrollBar, ui::ScrollBar* vScrollBar, int maxLen);

  void draw(ui::DrawContext& dc) override;
  void handleEvent(ui::Event& event) override;
  void setState(std::uint16_t aState, bool enable) override;
  const ui::Palette& getPalette() const override;

  // The lines joined with CR LF (UTF-8).
  std::string text() const;
  // Takes a text whose lines end with CR LF or LF alone; what goes beyond
  // maxLen is dropped. The cursor goes to the start.
  void setText(const std::string& utf8);

  ui::Point cursorPos() const { return {col_, row_}; }

 private:
  std::size_t textSize() const;
  bool fits(std::size_t extraBytes) const;
  void moveTo(int row, int col);
  void insertChar(char32_t c);
  void breakLine();
  void deleteBefore();
  void deleteAt();
  // Scrolls so that the cursor is in view and tells the scroll bars.
  void followCursor();
  // The cell of the cursor in its line.
  int cursorCell() const;

  ui::ScrollBar* hScrollBar_;
  ui::ScrollBar* vScrollBar_;
  int maxLen_;
  std::vector<std::u32string> lines_{std::u32string()};
  int row_ = 0, col_ = 0;
  ui::Point delta_;
};

}  // namespace launch

#pragma once
// An InputLine edits one line of text: it scrolls, selects, inserts or
// overwrites, and never holds more than maxLen bytes (UTF-8).

#include <string>
#include <string_view>

#include "ui/view.h"

namespace ui {

class InputLine : public View {
 public:
  InputLine(const Rect& bounds, int maxLen);

  void draw(DrawContext& dc) override;
  void handleEvent(Event& event) override;
  void setState(std::uint16_t aState, bool enable) override;
  const Palette& getPalette() const override;

  // The record is maxLen + 1 bytes: the text, NUL-terminated.
  std::size_t dataSize() override;
  void getData(void* rec) override;
  void setData(const void* rec) override;

  std::string text() const;            // UTF-8
  void setText(const std::string& utf8);
  void selectAll(bool enable);

  int maxLen;
  int curPos = 0;    // cursor, in characters (code points)
  int firstPos = 0;  // first character shown; the view measures in cells
  int selStart = 0, selEnd = 0;
  bool overwrite = false;

  // The view record, maxLen and the text; the selection is not kept.
  std::uint16_t streamTypeId() const override { return kStreamInputLine; }
  void write(ObjectWriter& out) const override;
  // Refuses a maxLen beyond 255 or a text longer than it.
  bool read(ObjectReader& in) override;
  static constexpr int kMaxStoredLength = 255;

 protected:
  // Whether the character may be typed; a checked input line narrows this.
  virtual bool acceptChar(char32_t c) { return c >= 0x20; }
  // Scrolls so that the cursor (curPos) is in view and places it there.
  void adjustView();

 private:
  std::u32string data_;
  int anchor_ = -1;  // selection anchor while extending with Shift
  bool canInsert(std::size_t extraBytes) const;
  void deleteSelection();
  int mouseToPos(const Event& e) const;
  // Cells taken by the characters [from, to).
  int cellsBetween(int from, int to) const;
  // The position after (before) the character at p with its combining
  // marks: the cursor never stands between a letter and its accent.
  int nextCharacter(int p) const;
  int previousCharacter(int p) const;
  // Inserts the first line of a pasted text at the cursor, in place of the
  // selection, character by character as far as the line takes them.
  void insertPasted(std::string_view text);
};

}  // namespace ui

/*
 * Edits text as a vector of lines, each a string of code points, with the cursor as a row and an
 * index into that row. Input events change the lines or the cursor and then call followCursor,
 * which scrolls, updates the bars and repaints; a scroll bar broadcast goes the other way and
 * moves only the view. Three units meet here: cursor columns count code points, scrolling counts
 * screen cells, and the length limit counts UTF-8 bytes with two for each line break. There is
 * always at least one line, even for an empty text.
 */
#include "launch/text_lines_field.h"

#include <algorithm>

#include "ui/char_width.h"
#include "ui/screen.h"

namespace launch {

namespace {

// normal, selected: the colours of an input line in a dialog
const ui::Palette kFieldPalette{19, 19};
constexpr std::string_view kLineBreak = "\r\n";

std::size_t Utf8Size(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) ui::appendUtf8(out, c);
  return out.size();
}

}  // namespace

TextLinesField::TextLinesField(const ui::Rect& bounds, ui::ScrollBar* hScrollBar, ui::ScrollBar* vScrollBar,
                               int maxLen)
    : View(bounds), hScrollBar_(hScrollBar), vScrollBar_(vScrollBar), maxLen_(std::max(0, maxLen)) {
  options |= ui::ofSelectable | ui::ofFirstClick;
  state |= ui::sfCursorVis;
  eventMask |= ui::evBroadcast;
  followCursor();
}

const ui::Palette& TextLinesField::getPalette() const { return kFieldPalette; }

std::string TextLinesField::text() const {
  std::string out;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) out += kLineBreak;
    for (char32_t c : lines_[i]) ui::appendUtf8(out, c);
  }
  return out;
}

// Counts bytes as they will leave through text(), so a lone LF costs two. With maxLen_ 5, "ab\ncd"
// takes 2 bytes for "ab", 4 with the break and 5 with "c"; "d" would make 6, so the result is
// "ab", break, "c". The first character that does not fit ends the copy, even if a shorter one
// follows.
void TextLinesField::setText(const std::string& utf8) {
  lines_.assign(1, std::u32string());
  std::size_t used = 0;
  std::u32string all = ui::decodeUtf8(utf8);
  for (std::size_t i = 0; i < all.size(); ++i) {
    char32_t c = all[i];
    // A CR directly before an LF is skipped because the LF makes the break; a CR anywhere else is
    // kept as a character.
    if (c == U'\r' && i + 1 < all.size() && all[i + 1] == U'\n') continue;
    std::size_t size = c == U'\n' ? kLineBreak.size() : Utf8Size(std::u32string(1, c));
    if (used + size > static_cast<std::size_t>(maxLen_)) break;
    used += size;
    if (c == U'\n')
      lines_.emplace_back();
    else
      lines_.back() += c;
  }
  row_ = col_ = 0;
  delta_ = {0, 0};
  followCursor();
}

// The subtraction relies on lines_ never being empty: size() is unsigned and would wrap round.
std::size_t TextLinesField::textSize() const {
  std::size_t size = (lines_.size() - 1) * kLineBreak.size();
  for (const std::u32string& line : lines_) size += Utf8Size(line);
  return size;
}

bool TextLinesField::fits(std::size_t extraBytes) const {
  return textSize() + extraBytes <= static_cast<std::size_t>(maxLen_);
}

// The row is settled first, because the limit of the column is the length of that row. A column
// equal to the length is allowed: the cursor then stands behind the last character.
void TextLinesField::moveTo(int row, int col) {
  row_ = std::clamp(row, 0, static_cast<int>(lines_.size()) - 1);
  col_ = std::clamp(col, 0, static_cast<int>(lines_[row_].size()));
}

void TextLinesField::insertChar(char32_t c) {
  if (!fits(Utf8Size(std::u32string(1, c)))) return;
  lines_[row_].insert(lines_[row_].begin() + col_, c);
  ++col_;
}

void TextLinesField::breakLine() {
  if (!fits(kLineBreak.size())) return;
  std::u32string rest = lines_[row_].substr(col_);
  lines_[row_].erase(col_);
  lines_.insert(lines_.begin() + row_ + 1, rest);
  // This must follow the insertion, or the clamp in moveTo would hold the cursor on the old last
  // line.
  moveTo(row_ + 1, 0);
}

// Joining lines needs no check with fits, since it frees the two bytes of the break. With "ab"
// above "cd" and the cursor before "c", the result is "abcd" with the cursor at column 2.
void TextLinesField::deleteBefore() {
  if (col_ > 0) {
    lines_[row_].erase(col_ - 1, 1);
    --col_;
  } else if (row_ > 0) {
    // The length is taken before the append, as afterwards it would be that of the joined line.
    int joinAt = static_cast<int>(lines_[row_ - 1].size());
    lines_[row_ - 1] += lines_[row_];
    lines_.erase(lines_.begin() + row_);
    moveTo(row_ - 1, joinAt);
  }
}

void TextLinesField::deleteAt() {
  if (col_ < static_cast<int>(lines_[row_].size())) {
    lines_[row_].erase(col_, 1);
  } else if (row_ + 1 < static_cast<int>(lines_.size())) {
    lines_[row_] += lines_[row_ + 1];
    lines_.erase(lines_.begin() + row_ + 1);
  }
}

int TextLinesField::cursorCell() const {
  return ui::TextCells(std::u32string_view(lines_[row_]).substr(0, static_cast<std::size_t>(col_)));
}

void TextLinesField::followCursor() {
  if (row_ < delta_.y) delta_.y = row_;
  if (row_ >= delta_.y + size.y) delta_.y = row_ - size.y + 1;
  // Columns are cells: a wide character takes two, a combining mark none.
  const int cell = cursorCell();
  if (cell < delta_.x) delta_.x = cell;
  if (cell >= delta_.x + size.x) delta_.x = cell - size.x + 1;
  int longest = 0;
  for (const std::u32string& line : lines_) longest = std::max(longest, ui::TextCells(line));
  if (vScrollBar_)
    vScrollBar_->setParams(delta_.y, 0, std::max(0, static_cast<int>(lines_.size()) - size.y),
                           std::max(1, size.y - 1), 1);
  // The range has one cell more than the text needs, for the cursor behind the last character:
  // with a longest line of 20 cells and a width of 10 the maximum is 11, just what followCursor
  // reaches for cell 20.
  if (hScrollBar_) hScrollBar_->setParams(delta_.x, 0, std::max(0, longest - size.x + 1), std::max(1, size.x / 2), 1);
  setCursor(cell - delta_.x, row_ - delta_.y);
  drawView();
}

void TextLinesField::draw(ui::DrawContext& dc) {
  ui::Attr color = getColor(1);
  dc.fill(getExtent(), U' ', color);
  for (int y = 0; y < size.y; ++y) {
    int row = delta_.y + y;
    if (row >= static_cast<int>(lines_.size())) break;
    const std::u32string shown = ui::DropCells(lines_[row], delta_.x);
    dc.text(0, y, std::u32string_view(shown), color, size.x);
  }
}

void TextLinesField::setState(std::uint16_t aState, bool enable) {
  View::setState(aState, enable);
  if (aState & (ui::sfActive | ui::sfSelected)) {
    for (ui::ScrollBar* bar : {hScrollBar_, vScrollBar_})
      if (bar) (getState(ui::sfActive) ? bar->show() : bar->hide());
  }
}

void TextLinesField::handleEvent(ui::Event& event) {
  View::handleEvent(event);
  if (event.what == ui::evBroadcast && event.message.command == ui::cmScrollBarChanged &&
      event.message.infoPtr && (event.message.infoPtr == hScrollBar_ || event.message.infoPtr == vScrollBar_)) {
    ui::Point d{hScrollBar_ ? hScrollBar_->value : delta_.x, vScrollBar_ ? vScrollBar_->value : delta_.y};
    // The cursor keeps its place in the text and may now lie outside the view; the next key or
    // click that reaches followCursor brings it back.
    if (d != delta_) {
      delta_ = d;
      setCursor(cursorCell() - delta_.x, row_ - delta_.y);
      drawView();
    }
    return;
  }
  // This test stands below the broadcast branch, so the field follows its scroll bars even while
  // it is not selected.
  if (!(state & ui::sfSelected)) return;
  if (event.what == ui::evMouseDown) {
    ui::Point m = makeLocal(event.mouse.where);
    // A click below the last line counts as one on the last line. The row has to be known before
    // the cell can be turned into an index, as that depends on the widths of its characters.
    const int row = std::clamp(delta_.y + m.y, 0, static_cast<int>(lines_.size()) - 1);
    moveTo(row, static_cast<int>(ui::IndexAtCell(lines_[row], delta_.x + m.x)));
    followCursor();
    clearEvent(event);
    return;
  }
  if (event.what != ui::evKeyDown) return;
  switch (ui::ctrlToArrow(event.key.keyCode)) {
    case ui::kbLeft:
      if (col_ > 0) moveTo(row_, static_cast<int>(ui::PreviousCharacter(lines_[row_], col_)));
      else if (row_ > 0) moveTo(row_ - 1, static_cast<int>(lines_[row_ - 1].size()));
      break;
    case ui::kbRight:
      if (col_ < static_cast<int>(lines_[row_].size())) moveTo(row_, static_cast<int>(ui::NextCharacter(lines_[row_], col_)));
      else if (row_ + 1 < static_cast<int>(lines_.size())) moveTo(row_ + 1, 0);
      break;
    // Vertical moves keep the index, cut to the length of the new line; the former column is not
    // remembered after passing a shorter line.
    case ui::kbUp: moveTo(row_ - 1, col_); break;
    case ui::kbDown: moveTo(row_ + 1, col_); break;
    case ui::kbPgUp: moveTo(row_ - size.y, col_); break;
    case ui::kbPgDn: moveTo(row_ + size.y, col_); break;
    case ui::kbHome: moveTo(row_, 0); break;
    case ui::kbEnd: moveTo(row_, static_cast<int>(lines_[row_].size())); break;
    case ui::kbCtrlPgUp: moveTo(0, 0); break;
    case ui::kbCtrlPgDn: moveTo(static_cast<int>(lines_.size()) - 1, static_cast<int>(lines_.back().size())); break;
    case ui::kbEnter: breakLine(); break;
    case ui::kbBack: deleteBefore(); break;
    case ui::kbDel: deleteAt(); break;
    default: {
      char32_t c = event.key.ch;
      bool typed = c >= 0x20 && c != 0x7F && !(event.key.shiftState & (ui::kbCtrlShift | ui::kbAltShift)) &&
                   ui::charOfAltCode(event.key.keyCode) == 0;
      // Returning without clearEvent leaves keys such as Tab or Esc to the dialog. A key that gets
      // past this point is consumed even when the text is full and nothing is inserted.
      if (!typed) return;
      insertChar(c);
    }
  }
  followCursor();
  clearEvent(event);
}

}  // namespace launch

#include "editor/edit_indicator.h"

#include <algorithm>
#include <string>

#include "editor/editor_streams.h"

namespace editor {

namespace {

// The window's frame colours: passive frame and active frame.
const ui::Palette kIndicatorPalette{2, 3};

constexpr char32_t kDoubleLine = U'\u2550';
constexpr char32_t kSingleLine = U'\u2500';
constexpr char32_t kModifiedMark = U'\u263C';
constexpr int kMarkCells = 3;  // the modified, indentation and wrap marks

}  // namespace

EditIndicator::EditIndicator() : View(ui::Rect(0, 0, 0, 0)) {}

EditIndicator::EditIndicator(const ui::Rect& bounds) : View(bounds) {
  // Top and bottom edges both follow the owner's bottom edge, keeping the height unchanged when
  // the window is resized.
  growMode = ui::gfGrowLoY | ui::gfGrowHiY;
}

const ui::Palette& EditIndicator::getPalette() const { return kIndicatorPalette; }

void EditIndicator::draw(ui::DrawContext& dc) {
  bool dragging = getState(ui::sfDragging);
  ui::Attr attr = getColor(dragging ? 2 : 1);
  dc.fill(ui::Rect(0, 0, size.x, size.y), dragging ? kSingleLine : kDoubleLine, attr);
  if (modified) dc.put(0, 0, kModifiedMark, attr);
  if (autoIndent) dc.put(1, 0, U'I', attr);
  if (wordWrap) dc.put(2, 0, U'W', attr);
  std::string line = std::to_string(location.y + 1);
  std::string text = " " + line + ":" + std::to_string(location.x + 1) + " ";
  // Numbers too long for the colon's cell move it: to the right rather than
  // hide the marks, to the left rather than lose the column's last digits.
  const int start = std::min(kColonCell - 1 - static_cast<int>(line.size()), size.x - static_cast<int>(text.size()));
  dc.text(std::max(kMarkCells, start), 0, text, attr);
}

void EditIndicator::setState(std::uint16_t aState, bool enable) {
  View::setState(aState, enable);
  if (aState & ui::sfDragging) drawView();
}

void EditIndicator::setValue(ui::Point aLocation, bool aModified, bool anAutoIndent, bool aWordWrap) {
  if (location == aLocation && modified == aModified && autoIndent == anAutoIndent && wordWrap == aWordWrap) return;
  location = aLocation;
  modified = aModified;
  autoIndent = anAutoIndent;
  wordWrap = aWordWrap;
  drawView();
}

std::uint16_t EditIndicator::streamTypeId() const { return kStreamEditIndicator; }

}  // namespace editor

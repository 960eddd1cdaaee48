/*
 * Paints a sample text in the attribute held by a palette byte it does not own, and rewrites that
 * byte when a broadcast brings a new colour.
 */
#include "setup/color_display.h"

#include <string>

#include "setup/color_broadcasts.h"
#include "ui/group.h"

namespace setup {

namespace {
constexpr std::string_view kSampleText = "Text ";
}  // namespace

ColorDisplay::ColorDisplay(const ui::Rect& bounds) : View(bounds) { eventMask |= ui::evBroadcast; }

void ColorDisplay::draw(ui::DrawContext& dc) {
  // A palette entry of 0 is shown the way the views would show it.
  ui::Attr attr = color_ && *color_ != 0 ? *color_ : ui::kErrorAttr;
  std::string row;
  // The extra repeat covers widths that are no multiple of five: width 14 gives 14 / 5 + 1 = 3
  // repeats, or 15 cells.
  for (int i = 0; i < size.x / static_cast<int>(kSampleText.size()) + 1; ++i) row += kSampleText;
  for (int y = 0; y < size.y; ++y) dc.text(0, y, row, attr, size.x);
}

void ColorDisplay::setColor(std::uint8_t* color) {
  color_ = color;
  if (color_) BroadcastNumber(owner, bcColorSet, *color_);
  drawView();
}

void ColorDisplay::handleEvent(ui::Event& event) {
  View::handleEvent(event);
  if (event.what != ui::evBroadcast || !color_) return;
  // Each broadcast replaces one half of the byte: 0x1E becomes 0x14 for foreground 4, or 0x3E for
  // background 3.
  auto c = static_cast<std::uint8_t>(event.message.infoLong);
  if (event.message.command == bcForeChanged) {
    *color_ = static_cast<std::uint8_t>((*color_ & 0xF0) | (c & 0x0F));
  } else if (event.message.command == bcBackChanged) {
    *color_ = static_cast<std::uint8_t>((c << 4) | (*color_ & 0x0F));
  } else {
    return;
  }
  drawView();
}

}  // namespace setup

/*
 * Offers colours as a grid or as monochrome choices and keeps them in step with the sample by
 * broadcasts through the owner. A pick in the grid sends the new foreground or background, while a
 * monochrome choice sends both, one after the other. In the other direction, bcColorSet sets the
 * selection from an attribute. Neither side answers such a broadcast with one of its own, so the
 * exchange ends after one step.
 */
#include "setup/color_selector.h"

#include <algorithm>
#include <cstring>

#include "setup/color_broadcasts.h"
#include "ui/group.h"

namespace setup {

namespace {

constexpr ui::Attr kGridBackground = 0x70;
constexpr int kCellsPerColor = 3;
constexpr int kColorsPerRow = 4;
constexpr char32_t kColorBlock = U'█';
constexpr char32_t kSelectedMark = U'◘';

}  // namespace

ColorSelector::ColorSelector(const ui::Rect& bounds, Kind aKind) : View(bounds), kind(aKind) {
  options |= ui::ofSelectable | ui::ofFirstClick | ui::ofFramed;
  eventMask |= ui::evBroadcast;
}

void ColorSelector::draw(ui::DrawContext& dc) {
  for (int y = 0; y < size.y; ++y) {
    dc.fill(ui::Rect(0, y, size.x, y + 1), U' ', kGridBackground);
    if (y >= kColorsPerRow) continue;
    for (int group = 0; group < kColorsPerRow; ++group) {
      // Row 2, group 1 is colour 9; it fills cells 3 to 5 and carries its mark in cell 4.
      int c = y * kColorsPerRow + group;
      if (c > maxColor()) break;
      auto attr = static_cast<ui::Attr>(c);
      for (int cell = 0; cell < kCellsPerColor; ++cell) dc.put(group * kCellsPerColor + cell, y, kColorBlock, attr);
      // Black on black would hide the mark.
      if (c == color) dc.put(group * kCellsPerColor + 1, y, kSelectedMark, c == 0 ? kGridBackground : attr);
    }
  }
}

void ColorSelector::announce() {
  BroadcastNumber(owner, kind == Kind::kForeground ? bcForeChanged : bcBackChanged, color);
}

// Left and Right wrap around at the ends. Up and Down move by a row and continue in the
// neighbouring column: with 16 colours, Down from 12 gives 12 - 15 + 4 = 1, and Up from 1 gives 15
// + 1 - 4 = 12. The result -1 means that the key does not move the selection.
int ColorSelector::colorAfterKey(ui::KeyCode key) const {
  const int c = color;
  const int max = maxColor();
  switch (key) {
    case ui::kbLeft: return c == 0 ? max : c - 1;
    case ui::kbRight: return c == max ? 0 : c + 1;
    case ui::kbUp:
      if (c >= kColorsPerRow) return c - kColorsPerRow;
      return c == 0 ? max : max + c - kColorsPerRow;
    case ui::kbDown:
      if (c < max - (kColorsPerRow - 1)) return c + kColorsPerRow;
      return c == max ? 0 : c - max + kColorsPerRow;
    default: return -1;
  }
}

void ColorSelector::handleEvent(ui::Event& event) {
  View::handleEvent(event);
  if (event.what == ui::evMouseDown) {
    // Kept so that dragging off the grid brings back the colour from before the press. Every step
    // of the drag is announced, so the sample follows the mouse; a press at column 7, row 2 picks
    // 7 / 3 + 2 * 4 = 10.
    const std::uint8_t pressedOn = color;
    ui::Event e = event;
    do {
      ui::Point m = makeLocal(e.mouse.where);
      if (getExtent().contains(m))
        color = static_cast<std::uint8_t>(std::min(m.x / kCellsPerColor + m.y * kColorsPerRow, maxColor()));
      else
        color = pressedOn;
      drawView();
      announce();
    } while (mouseEvent(e, ui::evMouseMove));
    clearEvent(event);
  } else if (event.what == ui::evKeyDown) {
    int next = colorAfterKey(ui::ctrlToArrow(event.key.keyCode));
    // The event stays uncleared, so other views can still use the key.
    if (next < 0) return;
    color = static_cast<std::uint8_t>(next);
    drawView();
    announce();
    clearEvent(event);
  } else if (event.what == ui::evBroadcast && event.message.command == bcColorSet) {
    auto attribute = static_cast<std::uint8_t>(event.message.infoLong);
    // The attribute 0x9E selects 14 in the foreground grid; its upper half is 9, which the
    // background grid reduces to 9 & 7 = 1.
    int nibble = kind == Kind::kForeground ? attribute & 0x0F : attribute >> 4;
    // A blinking background beyond the grid shows as its colour without blink.
    color = static_cast<std::uint8_t>(nibble & maxColor());
    drawView();
  }
}

MonoSelector::MonoSelector(const ui::Rect& bounds)
    : RadioButtons(bounds, {"Normal", "Highlight", "Underline", "Inverse"}) {
  eventMask |= ui::evBroadcast;
}

bool MonoSelector::mark(int item) const {
  return item >= 0 && item < static_cast<int>(std::size(kMonoAttributes)) && kMonoAttributes[item] == value;
}

void MonoSelector::showAttribute(std::uint8_t attribute) {
  value = attribute;
  // An attribute outside the table leaves sel where it was, and mark then reports no choice as
  // set.
  for (int i = 0; i < static_cast<int>(std::size(kMonoAttributes)); ++i)
    if (kMonoAttributes[i] == attribute) sel = i;
  drawView();
}

void MonoSelector::press(int item) {
  if (item < 0 || item >= static_cast<int>(std::size(kMonoAttributes))) return;
  std::uint8_t attribute = kMonoAttributes[item];
  value = attribute;
  // The sample replaces one half of its byte per broadcast, so both halves must be sent: 0x70 goes
  // out as foreground 0 and background 7.
  BroadcastNumber(owner, bcForeChanged, attribute & 0x0F);
  BroadcastNumber(owner, bcBackChanged, attribute >> 4);
}

void MonoSelector::setData(const void* rec) {
  std::uint16_t v;
  std::memcpy(&v, rec, sizeof v);
  showAttribute(static_cast<std::uint8_t>(v));
}

void MonoSelector::handleEvent(ui::Event& event) {
  RadioButtons::handleEvent(event);
  if (event.what == ui::evBroadcast && event.message.command == bcColorSet)
    showAttribute(static_cast<std::uint8_t>(event.message.infoLong));
}

}  // namespace setup

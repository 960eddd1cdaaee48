#include "ui/palette.h"

namespace ui {

namespace {

// Colour: the classic look. Entries in application order, 1-based.
const Palette kColor{
    // 1 desktop
    0x71,
    // 2-7 menus: normal, disabled, hot, selected, selected disabled, selected hot
    0x70, 0x78, 0x74, 0x20, 0x28, 0x24,
    // 8-15 blue windows: frame passive, active, icons, scroll page, scroll controls,
    // text, selected text, reserved
    0x17, 0x1F, 0x1A, 0x31, 0x31, 0x1E, 0x71, 0x1F,
    // 16-23 cyan windows
    0x37, 0x3F, 0x3A, 0x13, 0x13, 0x30, 0x3E, 0x1E,
    // 24-31 grey windows
    0x70, 0x7F, 0x7A, 0x13, 0x13, 0x70, 0x7F, 0x7E,
    // 32-63 dialogs
    0x70, 0x7F, 0x7A, 0x13, 0x13, 0x70, 0x70, 0x7F, 0x7E, 0x20, 0x2B, 0x2F, 0x78, 0x2E, 0x70,
    0x30, 0x3F, 0x3E, 0x1F, 0x2F, 0x1A, 0x20, 0x72, 0x31, 0x31, 0x30, 0x2F, 0x3E, 0x31, 0x13,
    0x38, 0x00,
    // 64-74 editor syntax colours, unselected
    0x1E, 0x1F, 0x1B, 0x1A, 0x1D, 0x1C, 0x17, 0x13, 0x1B, 0x19, 0x4F,
    // 75-85 the same, selected
    0x71, 0x7F, 0x73, 0x72, 0x75, 0x74, 0x78, 0x31, 0x73, 0x79, 0x4F,
};

// Black-and-white and monochrome follow the colour palette's structure.
Palette Derive(const Palette& colour, bool mono) {
  Palette p = colour;
  for (auto& e : p.entries()) {
    if (e == 0) continue;
    bool brightFg = (e & 0x08) != 0;
    int bg = (e >> 4) & 0x07;
    if (mono) {
      if (bg == 7 || bg == 2)
        e = 0x70;
      else
        e = brightFg ? 0x0F : 0x07;
    } else {
      if (bg == 7 || bg == 3)
        e = brightFg ? 0x7F : 0x70;
      else if (bg == 2)
        e = brightFg ? 0x0F : 0x70;
      else
        e = brightFg ? 0x0F : 0x07;
    }
  }
  return p;
}

}  // namespace

const Palette& defaultAppPalette(int kind) {
  static const Palette bw = Derive(kColor, false);
  static const Palette mono = Derive(kColor, true);
  switch (kind) {
    case 1: return bw;
    case 2: return mono;
    default: return kColor;
  }
}

}  // namespace ui

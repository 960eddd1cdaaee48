#pragma once
// Command numbers and help contexts of the demonstration program.

#include <cstdint>

#include "ui/commands.h"

namespace uidemo {

enum : ui::Command {
  cmOpenText = 1000,
  cmDemoDialog = 1001,
  cmPrint = 1002,  // never enabled: shows a disabled menu entry
  cmAbout = 1003,
  cmPaletteColor = 1010,
  cmPaletteBlackWhite = 1011,
  cmPaletteMonochrome = 1012,
};

// Help contexts: the menus' entries (1000-1099), the dialog (2000).
enum : std::uint16_t {
  hcFileMenu = 1000,
  hcWindowMenu = 1010,
  hcOptionsMenu = 1020,
  hcHelpMenu = 1030,
  hcDemoDialog = 2000,
};

}  // namespace uidemo

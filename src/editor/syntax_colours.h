#pragma once
// TeX syntax colouring: the per-line state machine driven by the character
// classes, and the process-wide table of the 22 syntax attributes taken
// from the application palette.

#include <array>
#include <cstdint>

#include "editor/gap_buffer.h"
#include "ui/palette.h"

namespace editor {

// The colour roles of the colouring.
enum SyntaxRole : std::uint8_t {
  kRoleText = 0,
  kRoleControlWord = 1,
  kRoleControlSymbol = 2,
  kRoleNumber = 3,
  kRoleComment = 4,
  kRolePunctuation = 5,
  kRoleBlank = 6,
  kRoleGrouping = 7,
  kRoleSpecial = 8,
  kRoleParameter = 9,
  kRoleOther = 10,
};
inline constexpr int kSyntaxRoleCount = 11;
// Roles inside the selection use the entries from here on.
inline constexpr int kSelectedRoleBase = 11;
inline constexpr int kSyntaxColourCount = 22;
// The application palette entry of syntax colour 0.
inline constexpr int kFirstSyntaxPaletteEntry = 64;

// One step of the state machine: the role of the character and the state
// after it.
struct SyntaxStep {
  std::uint8_t role;
  std::uint8_t next;
};
inline constexpr int kSyntaxStateCount = 8;
// The step for a character of class charClass (0x00 ... 0xA0) in state.
SyntaxStep SyntaxTransition(std::uint8_t charClass, int state);

// The 22 attributes: 0-10 the roles outside the selection, 11-21 inside.
using SyntaxColourTable = std::array<ui::Attr, kSyntaxColourCount>;
const SyntaxColourTable& SyntaxColours();
// Refills the table from application palette entries 64 to 85; called at
// start-up and whenever the colours change.
void ReloadSyntaxColours(const ui::Palette& applicationPalette);
// Tells drawn editors that their cached rows are stale; a counter that
// every reload advances.
unsigned SyntaxColoursVersion();

}  // namespace editor

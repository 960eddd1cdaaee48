#include "editor/syntax_colours.h"

namespace editor {

namespace {

// The colouring state machine: one row per character class (0x00 ... 0xA0),
// one column per state. States: 0 line start or after a control word, 1 in
// text, 2 in a number, 3 right after a backslash, 4 in a control word, 5
// never entered, 6 after #, 7 in a comment.
constexpr SyntaxStep kTransitions[11][kSyntaxStateCount] = {
    // 0         1         2         3          4         5          6          7
    {{0, 1}, {0, 1}, {0, 1}, {1, 4}, {1, 4}, {8, 1}, {9, 1}, {4, 7}},          // 0x00 letters
    {{3, 2}, {3, 2}, {3, 2}, {2, 1}, {3, 2}, {3, 2}, {9, 1}, {4, 7}},          // 0x10 digits
    {{6, 0}, {0, 1}, {0, 1}, {2, 1}, {6, 0}, {8, 1}, {10, 1}, {4, 7}},         // 0x20 blanks
    {{0, 0}, {0, 1}, {0, 1}, {10, 1}, {0, 0}, {10, 1}, {10, 1}, {4, 7}},       // 0x30 line ends
    {{7, 1}, {7, 1}, {7, 1}, {2, 1}, {7, 1}, {8, 1}, {10, 1}, {4, 7}},         // 0x40 grouping
    {{1, 3}, {1, 3}, {1, 3}, {2, 1}, {1, 3}, {8, 3}, {1, 1}, {4, 7}},          // 0x50 escape
    {{8, 1}, {8, 1}, {8, 1}, {2, 1}, {8, 1}, {8, 1}, {8, 1}, {4, 7}},          // 0x60 special
    {{5, 1}, {5, 1}, {5, 1}, {2, 1}, {5, 1}, {8, 1}, {10, 1}, {4, 7}},         // 0x70 punctuation
    {{9, 6}, {9, 6}, {9, 6}, {2, 1}, {9, 6}, {9, 6}, {9, 6}, {4, 7}},          // 0x80 parameter
    {{4, 7}, {4, 7}, {4, 7}, {2, 1}, {4, 7}, {4, 7}, {10, 7}, {4, 7}},         // 0x90 comment
    {{10, 1}, {10, 1}, {10, 1}, {10, 1}, {10, 1}, {10, 1}, {10, 1}, {4, 7}},   // 0xA0 other
};

constexpr int kClassRows = 11;

SyntaxColourTable FromPalette(const ui::Palette& palette) {
  SyntaxColourTable table{};
  for (int i = 0; i < kSyntaxColourCount; ++i) {
    std::uint8_t entry = palette[kFirstSyntaxPaletteEntry + i];
    table[static_cast<std::size_t>(i)] = entry != 0 ? entry : ui::kErrorAttr;
  }
  return table;
}

SyntaxColourTable& Table() {
  static SyntaxColourTable table = FromPalette(ui::defaultAppPalette(0));
  return table;
}

unsigned g_version = 1;

}  // namespace

SyntaxStep SyntaxTransition(std::uint8_t charClass, int state) {
  int row = charClass >> 4;
  if (row >= kClassRows) row = kClassRows - 1;
  if (state < 0 || state >= kSyntaxStateCount) state = 0;
  return kTransitions[row][state];
}

const SyntaxColourTable& SyntaxColours() { return Table(); }

void ReloadSyntaxColours(const ui::Palette& applicationPalette) {
  Table() = FromPalette(applicationPalette);
  ++g_version;
}

unsigned SyntaxColoursVersion() { return g_version; }

}  // namespace editor

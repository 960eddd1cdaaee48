/*
 * Turns a key press into a command number by scanning one of four constant tables, picked by the
 * prefix the caller passes in. The lookup keeps no state: a prefix key comes back as a command
 * that carries the next table's index, and that index has to be passed with the following key. The
 * tables are built from the two small helpers and reached through an array indexed by prefix.
 */
#include "editor/editor_keys.h"

#include <span>

#include "editor/editor_commands.h"
#include "ui/commands.h"

namespace editor {

namespace {

struct KeyBinding {
  // The low byte is the character and the high byte the scan code. Entries written as a plain
  // character or with Ctrl() have scan code 0.
  ui::KeyCode key;
  std::uint16_t command;
};

// The state stays in the low byte, so Prefix(kPrefixK) is 0xFF00 | 2 = 0xFF02.
constexpr std::uint16_t Prefix(PrefixState state) { return kPrefixCommand | state; }
// Takes capitals only: 'A' gives 1 and 'Z' gives 26, while a small 'a' would give 33, which is no
// control code.
constexpr ui::KeyCode Ctrl(char letter) { return static_cast<ui::KeyCode>(letter - '@'); }

// No prefix.
constexpr KeyBinding kPlainKeys[] = {
    {Ctrl('A'), cmWordBack},        {Ctrl('C'), cmScreenDown},
    {Ctrl('D'), cmCursorForward},   {Ctrl('E'), cmCursorUp},
    {Ctrl('F'), cmWordForward},     {Ctrl('G'), cmDeleteChar},
    {Ctrl('H'), cmRubOut},          {Ctrl('K'), Prefix(kPrefixK)},
    {Ctrl('L'), cmRepeatSearch},    {Ctrl('M'), cmBreakLine},
    {Ctrl('O'), cmToggleIndent},    {Ctrl('Q'), Prefix(kPrefixQ)},
    {Ctrl('R'), cmScreenUp},        {Ctrl('S'), cmCursorBack},
    {Ctrl('T'), cmDeleteWord},      {ui::kbCtrlBack, ui::cmUndo},
    {Ctrl('V'), cmToggleOverwrite}, {Ctrl('W'), cmToggleWrap},
    {Ctrl('X'), cmCursorDown},      {Ctrl('Y'), cmDeleteLine},
    {ui::kbLeft, cmCursorBack},     {ui::kbRight, cmCursorForward},
    {ui::kbCtrlLeft, cmWordBack},   {ui::kbCtrlRight, cmWordForward},
    {ui::kbHome, cmToLineStart},    {ui::kbEnd, cmToLineEnd},
    {ui::kbUp, cmCursorUp},         {ui::kbDown, cmCursorDown},
    {ui::kbPgUp, cmScreenUp},       {ui::kbPgDn, cmScreenDown},
    {ui::kbCtrlPgUp, cmToTextStart}, {ui::kbCtrlPgDn, cmToTextEnd},
    {ui::kbIns, cmToggleOverwrite}, {ui::kbDel, cmDeleteChar},
    {ui::kbShiftIns, ui::cmPaste},  {ui::kbShiftDel, ui::cmCut},
    {ui::kbCtrlIns, ui::cmCopy},    {ui::kbCtrlDel, ui::cmClear},
    {Ctrl('Z'), Prefix(kPrefixZ)},  {Ctrl('J'), cmAskLine},
    {Ctrl('P'), cmLiteralKey},      {ui::kbCtrlF1, cmHelpOnWord},
    {Ctrl('N'), cmRedo},
    {ui::kbCtrlHome, cmToWindowTop}, {ui::kbCtrlEnd, cmToWindowBottom},
};

// After Ctrl-Q.
constexpr KeyBinding kQuickKeys[] = {
    {'A', cmReplaceText},        {'C', cmToTextEnd},         {'D', cmToLineEnd},
    {'F', cmFindText},           {'H', cmDeleteToLineStart}, {'R', cmToTextStart},
    {'S', cmToLineStart},        {'Y', cmDeleteToLineEnd},   {'0', cmGotoBookmark0 + 0},
    {'1', cmGotoBookmark0 + 1},  {'2', cmGotoBookmark0 + 2}, {'3', cmGotoBookmark0 + 3},
    {'4', cmGotoBookmark0 + 4},  {'5', cmGotoBookmark0 + 5}, {'6', cmGotoBookmark0 + 6},
    {'7', cmGotoBookmark0 + 7},  {'8', cmGotoBookmark0 + 8}, {'9', cmGotoBookmark0 + 9},
    {'[', cmMatchForward},       {']', cmMatchBackward},     {'E', cmNextMessage},
    {'W', cmPrevMessage},        {'M', cmSetMargin},         {'X', cmToggleColouring},
};

// After Ctrl-K.
constexpr KeyBinding kBlockKeys[] = {
    {'B', cmBeginBlock},        {'C', ui::cmPaste},         {'H', cmHideBlock},
    {'K', ui::cmCopy},          {'Y', ui::cmCut},           {'0', cmSetBookmark0 + 0},
    {'1', cmSetBookmark0 + 1},  {'2', cmSetBookmark0 + 2},  {'3', cmSetBookmark0 + 3},
    {'4', cmSetBookmark0 + 4},  {'5', cmSetBookmark0 + 5},  {'6', cmSetBookmark0 + 6},
    {'7', cmSetBookmark0 + 7},  {'8', cmSetBookmark0 + 8},  {'9', cmSetBookmark0 + 9},
    {'R', cmReadBlock},         {'W', cmWriteBlock},
};

// After Ctrl-Z.
constexpr KeyBinding kMacroKeys[] = {
    {'0', cmInsertMacro0 + 0}, {'1', cmInsertMacro0 + 1}, {'2', cmInsertMacro0 + 2},
    {'3', cmInsertMacro0 + 3}, {'4', cmInsertMacro0 + 4}, {'5', cmInsertMacro0 + 5},
    {'6', cmInsertMacro0 + 6}, {'7', cmInsertMacro0 + 7}, {'8', cmInsertMacro0 + 8},
    {'9', cmInsertMacro0 + 9}, {'D', cmEditorOptions},
};

// The counts stop the build when an entry is lost or added by accident, so change them together
// with the tables.
static_assert(std::size(kPlainKeys) == 45);
static_assert(std::size(kQuickKeys) == 24);
static_assert(std::size(kBlockKeys) == 17);
static_assert(std::size(kMacroKeys) == 11);

// The order must follow PrefixState, since the prefix is used directly as the index.
constexpr std::span<const KeyBinding> kKeyTables[] = {kPlainKeys, kQuickKeys, kBlockKeys, kMacroKeys};

}  // namespace

std::optional<std::uint16_t> LookUpKey(std::uint16_t prefix, ui::KeyCode key) {
  // A whole prefix command such as 0xFF02 also ends here; only its low byte is a valid index.
  if (prefix >= std::size(kKeyTables)) return std::nullopt;
  if (prefix != kNoPrefix) {
    std::uint8_t character = key & 0xFF;
    // Ctrl-F (0x06) and f (0x66) both become F (0x46), and the scan byte is unchanged. Digits and
    // brackets pass as they are. Without a prefix this is skipped, because the plain table holds
    // the control codes themselves.
    if (character >= 1 && character <= 26)
      key = static_cast<ui::KeyCode>(key + 0x40);
    else if (character >= 'a' && character <= 'z')
      key = static_cast<ui::KeyCode>(key - 0x20);
  }
  for (const KeyBinding& binding : kKeyTables[prefix]) {
    if ((binding.key & 0xFF) != (key & 0xFF)) continue;
    std::uint8_t scan = binding.key >> 8;
    // The first match wins, so an entry with scan code 0 hides later ones with the same character
    // byte.
    if (scan == 0 || scan == (key >> 8)) return binding.command;
  }
  return std::nullopt;
}

}  // namespace editor

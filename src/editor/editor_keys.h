#pragma once
// The editor's four key tables: no prefix, and after Ctrl-Q, Ctrl-K and
// Ctrl-Z. A table entry whose command has the high byte 0xFF is a prefix.

#include <cstdint>
#include <optional>

#include "ui/keys.h"

namespace editor {

enum PrefixState : std::uint16_t {
  kNoPrefix = 0,
  kPrefixQ = 1,
  kPrefixK = 2,
  kPrefixZ = 3,
};

// A command value with this high byte selects the key table of its low byte.
inline constexpr std::uint16_t kPrefixCommand = 0xFF00;

// The command of key in table prefix, or nothing. An entry matches when the
// character bytes agree and its scan code is 0 or the key's. After a prefix
// a control letter or a small letter is looked up as its capital.
std::optional<std::uint16_t> LookUpKey(std::uint16_t prefix, ui::KeyCode key);

}  // namespace editor

#pragma once
// The colour groups of the colour dialog: each group (desktop, menus, a
// window kind, dialogs, the editor's syntax colours) lists items, each of
// which edits one entry of the application palette.

#include <cstdint>
#include <string>
#include <vector>

namespace setup {

struct ColorItem {
  std::string name;
  std::uint8_t index = 0;  // 1-based entry of the palette
};

struct ColorGroup {
  std::string name;
  std::vector<ColorItem> items;
};

// The groups the shell offers, named by the message texts.
std::vector<ColorGroup> ShellColorGroups();

}  // namespace setup

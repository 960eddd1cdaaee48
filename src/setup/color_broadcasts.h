#pragma once
// The broadcasts by which the parts of the colour dialog keep each other
// current: a grid or the monochrome choice changed a colour, the sample
// shows a new palette entry, a group or an item got the focus.

#include <cstdint>

#include "ui/group.h"

namespace setup {

enum ColorBroadcast : std::uint16_t {
  bcForeChanged = 71,   // info: the new foreground colour
  bcBackChanged = 72,   // info: the new background colour
  bcColorSet = 73,      // info: the attribute the sample now edits
  bcGroupFocused = 74,  // pointer: the focused group's items
  bcItemFocused = 75,   // info: the focused item's palette index
};

// Broadcasts command with a number to every view of group.
inline void BroadcastNumber(ui::Group* group, std::uint16_t command, long info) {
  if (!group) return;
  ui::Event e = ui::Event::broadcast(command, nullptr, info);
  group->handleEvent(e);
}

}  // namespace setup

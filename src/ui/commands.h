#pragma once
// Command and broadcast numbers the framework itself knows.

#include <bitset>
#include <cstdint>
#include <initializer_list>

namespace ui {

using Command = std::uint16_t;

enum : Command {
  cmValid = 0,
  cmQuit = 1,
  cmError = 2,
  cmMenu = 3,
  cmClose = 4,
  cmZoom = 5,
  cmResize = 6,
  cmNext = 7,
  cmPrev = 8,
  cmHelp = 9,
  cmOK = 10,
  cmCancel = 11,
  cmYes = 12,
  cmNo = 13,
  cmDefault = 14,
  cmCut = 20,
  cmCopy = 21,
  cmPaste = 22,
  cmUndo = 23,
  cmClear = 24,
  cmTile = 25,
  cmCascade = 26,

  // Broadcasts.
  cmReceivedFocus = 50,
  cmReleasedFocus = 51,
  cmCommandSetChanged = 52,
  cmScrollBarChanged = 53,
  cmScrollBarClicked = 54,
  cmSelectWindowNum = 55,
  cmListItemSelected = 56,
  cmRecordHistory = 60,
};

// Help contexts the framework itself uses.
enum : std::uint16_t {
  hcNoContext = 0,
  hcDragging = 1,
};

// A set of command numbers (all 65536 of them can be disabled).
class CommandSet {
 public:
  CommandSet() = default;
  CommandSet(std::initializer_list<Command> cmds) { for (Command c : cmds) enable(c); }
  bool has(Command c) const { return bits_.test(c); }
  void enable(Command c) { bits_.set(c); }
  void disable(Command c) { bits_.reset(c); }
  void enable(const CommandSet& s) { bits_ |= s.bits_; }
  void disable(const CommandSet& s) { bits_ &= ~s.bits_; }
  void enableAll() { bits_.set(); }
  bool empty() const { return bits_.none(); }
  friend bool operator==(const CommandSet&, const CommandSet&) = default;

 private:
  std::bitset<65536> bits_;
};

}  // namespace ui

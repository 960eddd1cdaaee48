#pragma once
// The HelpHistory: the topics shown most recently, newest first, shared by
// every help window and kept across desktop save and restore.

#include <array>
#include <cstdint>

#include "ui/object_stream.h"

namespace help {

// A topic and the selection that the topic shown before it had when it
// was left for this one.
struct HelpHistoryEntry {
  std::uint16_t Topic = 0;
  std::uint16_t Selection = 0;
  friend bool operator==(const HelpHistoryEntry&, const HelpHistoryEntry&) = default;
};

// What one step back does: the topic to show again with the selection it
// had when it was left, and the selection to leave the topic now shown
// with (which goes back into the history with it).
struct HelpBackStep {
  std::uint16_t topic = 0;
  std::uint16_t showSelection = 0;
  std::uint16_t leaveSelection = 0;
};

class HelpHistory {
 public:
  static constexpr int kEntries = 10;
  static constexpr std::size_t kStoredSize = kEntries * 4;

  // Entry 0 is the topic now shown.
  const HelpHistoryEntry& entry(int i) const { return entries_.at(static_cast<std::size_t>(i)); }
  // Moves every entry one place down (the oldest is lost) and puts the
  // pair in front.
  void push(std::uint16_t topic, std::uint16_t selection);
  // False at the end of the chain (entry 0 is topic 0). Otherwise fills
  // step and drops the two newest entries, moving entries 2 ... 9 to
  // 0 ... 7; the last two keep what they held.
  bool back(HelpBackStep& step);
  void clear() { entries_ = {}; }

  // The ten pairs, 40 bytes.
  void write(ui::ObjectWriter& out) const;
  void read(ui::ObjectReader& in);

  friend bool operator==(const HelpHistory&, const HelpHistory&) = default;

 private:
  std::array<HelpHistoryEntry, kEntries> entries_{};
};

// The history of the program.
HelpHistory& helpHistory();

}  // namespace help

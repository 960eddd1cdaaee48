/*
 * Keeps the visits in a fixed array used as a shifting list: a push moves everything down by one,
 * a step back moves it up by two.
 */
#include "help/help_history.h"

#include <algorithm>

#include "help/help_numbers.h"

namespace help {

void HelpHistory::push(std::uint16_t topic, std::uint16_t selection) {
  std::copy_backward(entries_.begin(), entries_.end() - 1, entries_.end());
  entries_[0] = HelpHistoryEntry{topic, selection};
}

bool HelpHistory::back(HelpBackStep& step) {
  if (entries_[0].Topic == kNoTopic) return false;
  // With (30, 2) and (20, 5) in front, the step is topic 20, shown with 2 and left with 5. The
  // caller pushes (20, 5) again, which is why two entries go.
  step = HelpBackStep{entries_[1].Topic, entries_[0].Selection, entries_[1].Selection};
  std::copy(entries_.begin() + 2, entries_.end(), entries_.begin());
  return true;
}

void HelpHistory::write(ui::ObjectWriter& out) const {
  for (const HelpHistoryEntry& e : entries_) {
    out.writeU16(e.Topic);
    out.writeU16(e.Selection);
  }
}

void HelpHistory::read(ui::ObjectReader& in) {
  for (HelpHistoryEntry& e : entries_) {
    e.Topic = in.readU16();
    e.Selection = in.readU16();
  }
}

HelpHistory& helpHistory() {
  static HelpHistory history;
  return history;
}

}  // namespace help

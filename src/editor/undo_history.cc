/*
 * Each push cuts off the redo steps, gives the new text a state number that clear never reuses,
 * and drops oldest steps until the total fits. bytes_ must change with steps_, by the same cost.
 */
#include "editor/undo_history.h"

#include <utility>

namespace editor {

std::size_t UndoHistory::cost(const UndoStep& step) {
  return sizeof(UndoStep) + step.removed.capacity() + step.inserted.capacity();
}

void UndoHistory::clear() {
  steps_.clear();
  done_ = 0;
  bytes_ = 0;
  baseState_ = ++lastState_;
}

void UndoHistory::dropRedo() {
  while (steps_.size() > done_) {
    bytes_ -= cost(steps_.back());
    steps_.pop_back();
  }
}

bool UndoHistory::overBudget() const {
  if (steps_.size() <= 1) return false;
  if (bytes_ > kByteLimit) return true;
  // With 1,200 steps totalling 20 MiB, the oldest go until 16 MiB or 1,000 steps are reached.
  return bytes_ > kByteBudget && steps_.size() > kMinimumSteps;
}

void UndoHistory::push(UndoStep step) {
  dropRedo();
  step.stateAfter = ++lastState_;
  bytes_ += cost(step);
  steps_.push_back(std::move(step));
  ++done_;
  // The oldest step goes; the text it left is where undoing stops now.
  while (overBudget()) {
    baseState_ = steps_.front().stateAfter;
    bytes_ -= cost(steps_.front());
    steps_.pop_front();
    --done_;
  }
}

}  // namespace editor

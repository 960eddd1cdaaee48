#pragma once
// An UndoHistory keeps the finished changes of one text, oldest first, so
// that they can be taken back one by one and made again. The change still
// being typed is kept in the gap buffer (see GapBuffer) and joins the
// history when it ends.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "editor/gap_buffer.h"

namespace editor {

// One finished change: at `at`, the bytes `removed` were replaced by the
// bytes `inserted`.
struct UndoStep {
  TextPos at = 0;
  std::string removed;
  std::string inserted;
  TextPos cursorBefore = 0;       // where the cursor stood as the change began
  std::uint64_t stateAfter = 0;   // names the text the change left behind
};

// The steps before `done` can be undone, the rest redone. Every state of the
// text the history can reach has a number of its own, so that an editor
// knows when undoing or redoing brings back the text it last saved.
class UndoHistory {
 public:
  // The newest steps are kept up to kByteBudget bytes (their text plus their
  // bookkeeping), and at least kMinimumSteps of them as long as they need
  // no more than kByteLimit; the newest step is always kept.
  static constexpr std::size_t kByteBudget = 16 * 1024 * 1024;
  static constexpr std::size_t kMinimumSteps = 1000;
  static constexpr std::size_t kByteLimit = 64 * 1024 * 1024;
  // No state has this number.
  static constexpr std::uint64_t kNoState = 0;

  UndoHistory() { clear(); }

  // Forgets every step; the text as it is becomes a new state.
  void clear();
  // Adds a finished step after those that can be undone (the redo steps go)
  // and drops the oldest beyond the budget.
  void push(UndoStep step);
  void dropRedo();

  bool canUndo() const { return done_ > 0; }
  bool canRedo() const { return done_ < steps_.size(); }
  // The step the next undo takes back, and the one the next redo makes
  // again; only when canUndo() / canRedo().
  const UndoStep& nextUndo() const { return steps_[done_ - 1]; }
  const UndoStep& nextRedo() const { return steps_[done_]; }
  // The step was taken back / made again.
  void stepUndone() { --done_; }
  void stepRedone() { ++done_; }

  // The state the text is in when exactly the done steps are applied.
  std::uint64_t state() const { return done_ == 0 ? baseState_ : steps_[done_ - 1].stateAfter; }
  std::size_t stepCount() const { return steps_.size(); }
  // The bytes the steps take, their bookkeeping included.
  std::size_t bytes() const { return bytes_; }

 private:
  static std::size_t cost(const UndoStep& step);
  bool overBudget() const;

  std::deque<UndoStep> steps_;
  std::size_t done_ = 0;
  std::size_t bytes_ = 0;
  std::uint64_t baseState_ = kNoState;
  std::uint64_t lastState_ = kNoState;
};

}  // namespace editor

#pragma once
// What becomes of an exception that reaches the top of the shell (memory
// exhausted, an index out of range, a fault of ours): the changed texts go
// to their NAME.save copies, as after a hangup, the terminal is given back,
// and the user is told what happened, instead of an abort that leaves a
// dead terminal and loses the texts.

#include <functional>
#include <iosfwd>

namespace shell {

// The exit code of a shell ended by an internal error.
inline constexpr int kInternalErrorExitCode = 70;

// What the guard does when the body failed, in this order. Each may be
// empty; an exception of theirs is ignored.
struct InternalErrorHooks {
  // Writes the changed texts to their copies and lists them for the next start.
  std::function<void()> rescueTexts;
  // Gives the terminal back, so that the message is seen.
  std::function<void()> restoreTerminal;
};

// Runs body and returns its exit code. When it throws, the hooks run, a
// message naming the error goes to out, and kInternalErrorExitCode is
// returned.
int RunGuarded(const std::function<int()>& body, const InternalErrorHooks& hooks, std::ostream& out);

}  // namespace shell

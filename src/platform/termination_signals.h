#pragma once
// SIGTERM and SIGHUP that reach the launcher while the shell or a program
// runs. Dying at once would leave the shell running on a terminal that the
// user's command shell has taken back; instead the launcher passes the
// signal on to the processes of its own process group (when it leads one,
// as it does when started from an interactive shell) and ends once the
// running child has ended, without starting anything new.

namespace platform {

class TerminationSignals {
 public:
  // Catches both signals until destroyed; the previous handling comes back.
  TerminationSignals();
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // The first signal caught, or 0.
  int received() const;
};

}  // namespace platform

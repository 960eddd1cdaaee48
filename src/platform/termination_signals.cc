#include "platform/termination_signals.h"

#include <signal.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP};

volatile sig_atomic_t g_received = 0;
struct sigaction g_saved[2];

// Only async-signal-safe calls. The signal also reaches the launcher itself
// again; that second delivery finds g_received set and does nothing.
void OnTermination(int signalNumber) {
  if (g_received != 0) return;
  g_received = signalNumber;
  if (getpgrp() == getpid()) kill(0, signalNumber);
}

}  // namespace

TerminationSignals::TerminationSignals() {
  g_received = 0;
  struct sigaction action {};
  action.sa_handler = OnTermination;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : kTerminationSignals) sigaddset(&action.sa_mask, signalNumber);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < 2; ++i) sigaction(kTerminationSignals[i], &action, &g_saved[i]);
}

TerminationSignals::~TerminationSignals() {
  for (int i = 0; i < 2; ++i) sigaction(kTerminationSignals[i], &g_saved[i], nullptr);
}

int TerminationSignals::received() const { return g_received; }

}  // namespace platform

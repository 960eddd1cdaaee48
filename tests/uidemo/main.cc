// The framework's demonstration program. UIDEMO_OUT names a file that the
// dialog's values are appended to (for the end-to-end tests).
#include <cstdio>
#include <cstdlib>

#include "ui/terminal_backend.h"
#include "uidemo/demo_app.h"

int main() {
  ui::TerminalBackend terminal;
  if (!terminal.ok()) {
    std::fprintf(stderr, "uidemo: %s\n", terminal.error().c_str());
    return 1;
  }
  {
    uidemo::DemoApp app(terminal, [&terminal] { return terminal.hangupRequested(); });
    if (const char* out = std::getenv("UIDEMO_OUT")) app.resultFile = out;
    app.run();
  }
  terminal.shutdown();
  return 0;
}

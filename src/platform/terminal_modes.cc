/*
 * Keeps one snapshot of standard input's settings and writes an adjusted copy back, so the
 * snapshot stays as found.
 */
#include "platform/terminal_modes.h"

#include <termios.h>
#include <unistd.h>

namespace platform {

struct TerminalModes::Saved {
  termios modes{};
};

TerminalModes::TerminalModes() {
  auto saved = std::make_unique<Saved>();
  // saved_ stays null on failure, which makes restoreCooked do nothing.
  if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved->modes) == 0) saved_ = std::move(saved);
}

TerminalModes::~TerminalModes() = default;

void TerminalModes::restoreCooked() const {
  if (!saved_) return;
  termios modes = saved_->modes;
  // What `stty sane` would insist on for a program that reads lines.
  modes.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ISIG | IEXTEN;
  modes.c_iflag |= ICRNL | BRKINT;
  modes.c_iflag &= ~static_cast<tcflag_t>(INLCR | IGNCR);
  modes.c_oflag |= OPOST | ONLCR;
  // TCSADRAIN lets output already written go out under the old settings.
  tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
}

}  // namespace platform

#include "platform/terminal_modes.h"

#include <termios.h>
#include <unistd.h>

#include <string_view>

#include "platform/write_all.h"

namespace platform {

struct TerminalModes::Saved {
  termios modes{};
};

TerminalModes::TerminalModes() {
  auto saved = std::make_unique<Saved>();
  // saved_ stays null on failure, which makes restoreCooked do nothing.
  if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved->modes) == 0) saved_ = std::move(saved);
}

// Mouse reports off (SGR, button motion, clicks), keypad and cursor keys
// back to normal, plain colours, the cursor shown, and the normal screen
// with the cursor where it was before the alternate one.
const char TerminalModes::kScreenReset[] =
    "\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[?1l\x1b>\x1b[0m\x1b[?25h\x1b[?1049l";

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

void TerminalModes::restoreScreen() const {
  if (!isatty(STDOUT_FILENO)) return;
  WriteAll(STDOUT_FILENO, std::string_view(kScreenReset));
}

}  // namespace platform

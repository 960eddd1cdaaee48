#pragma once
// The terminal's line settings as the user had them when the launcher
// started, so that every program it runs finds the terminal in its
// ordinary line-by-line mode even when the shell left it otherwise.

#include <memory>

namespace platform {

class TerminalModes {
 public:
  // Remembers the modes of standard input when it is a terminal.
  TerminalModes();
  ~TerminalModes();
  TerminalModes(const TerminalModes&) = delete;
  TerminalModes& operator=(const TerminalModes&) = delete;

  // Puts the remembered modes back, with line editing, echo, signal keys
  // and output processing switched on whatever they were. Does nothing
  // when standard input is no terminal.
  void restoreCooked() const;
  // Puts the screen back as a full-screen program found it: the normal
  // screen instead of the alternate one, no mouse reports, the cursor
  // shown, plain colours, the cursor keys in their normal mode. For a
  // full-screen program that ended without doing so itself. Does nothing
  // when standard output is no terminal.
  void restoreScreen() const;
  // The bytes restoreScreen writes.
  static const char kScreenReset[];

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace platform

#pragma once
// A CheckedInputLine is an input line whose text must follow a syntax (a
// number, a TeX dimension, a program name): a check runs when its dialog is
// confirmed and, when the text is wrong, keeps the dialog open with the
// cursor on the first wrong character. The Down-arrow key may call a
// function that picks a value, from a list or a file dialog.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "ui/input_line.h"

namespace setup {

// What a check found: the text is valid, or its first wrong character is
// the byte at badPos.
struct CheckResult {
  bool valid = true;
  std::size_t badPos = 0;

  static CheckResult ok() { return {}; }
  static CheckResult badAt(std::size_t pos) { return {false, pos}; }
};

// Validates a text. It may tidy the text (remove blanks at its ends); the
// line then shows what the check left.
using CheckFunc = std::function<CheckResult(std::string& text)>;
// Picks a value for the text, which it may change; true when the whole text
// is to be selected afterwards.
using DownFunc = std::function<bool(std::string& text)>;

class CheckedInputLine : public ui::InputLine {
 public:
  // Either function may be empty.
  CheckedInputLine(const ui::Rect& bounds, int maxLen, CheckFunc check = {}, DownFunc down = {});

  void handleEvent(ui::Event& event) override;
  // Checks the text when the dialog is to close with OK; any other command
  // (cancel, close) passes unchecked.
  bool valid(std::uint16_t command) override;

  CheckFunc checkFunc;
  DownFunc downFunc;

 private:
  // Shows the text a function left, keeping the line as it is when the
  // function changed nothing.
  void takeText(const std::string& text);
};

// The common check: the text must not be empty.
CheckResult CheckNotEmpty(std::string& text);
// The check of an entry's name (a program, printer, tool, format or
// environment), which the configuration file stores before an "=" and
// reads back up to the first one: not empty, no "=" in it and no blank at
// its start, which reading would take for the line's indent.
CheckResult CheckEntryName(std::string& text);

}  // namespace setup

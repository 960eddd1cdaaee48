/*
 * Adds two optional callbacks to an input line: one checks the text on OK, the other supplies a
 * value on the Down key. Both work on a copy of the text, which takeText writes back only if it
 * differs.
 */
#include "setup/checked_input_line.h"

#include <utility>

#include "ui/commands.h"
#include "ui/screen.h"

namespace setup {

namespace {

// The character index of a byte offset: what the line counts its cursor in.
int CharacterIndex(const std::string& text, std::size_t byteOffset) {
  if (byteOffset > text.size()) byteOffset = text.size();
  // Decodes the text before the offset and counts its characters: in "é=" the "=" is at byte 2 but
  // at character 1.
  return static_cast<int>(ui::decodeUtf8(text.substr(0, byteOffset)).size());
}

}  // namespace

CheckedInputLine::CheckedInputLine(const ui::Rect& bounds, int maxLen, CheckFunc check, DownFunc down)
    : InputLine(bounds, maxLen), checkFunc(std::move(check)), downFunc(std::move(down)) {}

void CheckedInputLine::takeText(const std::string& newText) {
  if (newText != text()) setText(newText);
}

void CheckedInputLine::handleEvent(ui::Event& event) {
  InputLine::handleEvent(event);
  // The base class handles the event first; Down is acted on only if it is still a key press
  // afterwards.
  if (event.what != ui::evKeyDown || event.key.keyCode != ui::kbDown || !downFunc) return;
  if (!(state & ui::sfSelected)) return;
  std::string picked = text();
  bool selectWhole = downFunc(picked);
  takeText(picked);
  if (selectWhole) {
    selectAll(true);
  } else {
    selStart = selEnd = 0;
    drawView();
  }
  clearEvent(event);
}

bool CheckedInputLine::valid(std::uint16_t command) {
  if (command != ui::cmOK || !checkFunc) return true;
  std::string checked = text();
  CheckResult result = checkFunc(checked);
  // Comes before the result is looked at, so a valid text is shown as the check left it too, and
  // badPos refers to the text now in the line.
  takeText(checked);
  if (result.valid) return true;
  focus();
  selectAll(true);
  // Set after selectAll so that the cursor ends at the wrong character.
  curPos = CharacterIndex(checked, result.badPos);
  adjustView();
  drawView();
  return false;
}

CheckResult CheckNotEmpty(std::string& text) {
  return text.empty() ? CheckResult::badAt(0) : CheckResult::ok();
}

CheckResult CheckEntryName(std::string& text) {
  if (text.empty() || text[0] == ' ' || text[0] == '\t') return CheckResult::badAt(0);
  // For "a=b" this reports byte 1.
  const std::size_t equals = text.find('=');
  return equals == std::string::npos ? CheckResult::ok() : CheckResult::badAt(equals);
}

}  // namespace setup

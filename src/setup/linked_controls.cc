/*
 * Links radio buttons to an input line by handing the line a command that carries the buttons'
 * value as an index. While a prepared text is shown, the user's own text is kept aside, and an
 * index without a prepared text brings it back. The line and the buttons can receive their data in
 * either order.
 */
#include "setup/linked_controls.h"

#include <cstring>

#include "config/command_numbers.h"
#include "ui/group.h"

namespace setup {

LinkedInputLine::LinkedInputLine(const ui::Rect& bounds, int maxLen, std::vector<std::string> choices)
    : InputLine(bounds, maxLen), choices_(std::move(choices)) {}

void LinkedInputLine::showChoice(int index) {
  if (index >= 0 && index < static_cast<int>(choices_.size())) {
    // Going from one prepared text to another must not save the first one as the user's own.
    if (showsOwnText()) ownText_ = text();
    choice_ = index;
    setText(choices_[index]);
    options &= ~ui::ofSelectable;
    return;
  }
  // This test must come before choice_ is reset, or the own text would not return.
  if (!showsOwnText()) setText(ownText_);
  choice_ = -1;
  options |= ui::ofSelectable;
  select();
}

void LinkedInputLine::handleEvent(ui::Event& event) {
  if (event.what == ui::evCommand && event.message.command == config::cmChoiceChanged) {
    showChoice(static_cast<int>(event.message.infoLong));
    drawView();
    clearEvent(event);
    return;
  }
  // A prepared text is not the user's to edit.
  if (!showsOwnText() && (event.what & (ui::evKeyboard | ui::evMouse))) return;
  InputLine::handleEvent(event);
}

void LinkedInputLine::setData(const void* rec) {
  const char* p = static_cast<const char*>(rec);
  // Reads at most maxLen bytes, so a text that fills this length needs no terminator.
  ownText_.assign(p, strnlen(p, maxLen));
  if (showsOwnText()) InputLine::setData(rec);
}

LinkedRadioButtons::LinkedRadioButtons(const ui::Rect& bounds, std::vector<std::string> items,
                                       LinkedInputLine* aLink)
    : RadioButtons(bounds, std::move(items)), link(aLink) {}

void LinkedRadioButtons::tellLink() {
  if (!link) return;
  ui::Event e = ui::Event::command(config::cmChoiceChanged, value);
  link->handleEvent(e);
}

void LinkedRadioButtons::press(int item) {
  RadioButtons::press(item);
  tellLink();
}

void LinkedRadioButtons::setData(const void* rec) {
  RadioButtons::setData(rec);
  tellLink();
}

}  // namespace setup

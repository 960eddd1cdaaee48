/*
 * Builds standard buttons and labelled controls from message numbers and inserts them into a
 * dialog in the order of the calls.
 */
#include "setup/dialog_controls.h"

#include "config/command_numbers.h"
#include "config/message_texts.h"

namespace setup {

ui::Button* InsertButton(ui::Group& dialog, const ui::Rect& bounds, int text, ui::Command command,
                         std::uint8_t flags) {
  auto* button = new ui::Button(bounds, config::GetText(text), command, flags);
  dialog.insert(button);
  return button;
}

ui::Button* InsertOKButton(ui::Group& dialog, const ui::Rect& bounds) {
  return InsertButton(dialog, bounds, kTextOK, ui::cmOK, ui::bfDefault);
}

// This button does not refill anything by itself: it sends cmResetDialog, which the dialog has to
// handle, as the colour dialog does by setting its reset palette again.
ui::Button* InsertResetButton(ui::Group& dialog, const ui::Rect& bounds) {
  return InsertButton(dialog, bounds, kTextReset, config::cmResetDialog);
}

ui::Button* InsertCancelButton(ui::Group& dialog, const ui::Rect& bounds) {
  return InsertButton(dialog, bounds, kTextCancel, ui::cmCancel);
}

void InsertOKResetCancel(ui::Group& dialog, const ui::Rect& ok, const ui::Rect& reset, const ui::Rect& cancel) {
  InsertOKButton(dialog, ok);
  InsertResetButton(dialog, reset);
  InsertCancelButton(dialog, cancel);
}

void InsertWithLabel(ui::Group& dialog, ui::View* control, std::uint16_t helpCtx, int labelText,
                     const ui::Rect& labelBounds) {
  // control must not be null, since its help context is written here; the label is then built with
  // a pointer to it.
  control->helpCtx = helpCtx;
  dialog.insert(control);
  dialog.insert(new ui::Label(labelBounds, config::GetText(labelText), control));
}

}  // namespace setup

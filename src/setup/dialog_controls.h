#pragma once
// The pieces the setup dialogs are built of: their standard buttons and a
// control inserted together with the label that names it.

#include <cstdint>

#include "config/text_numbers.h"
#include "ui/dialog.h"
#include "ui/group.h"

namespace setup {

// Texts of the standard buttons.
using config::kTextOK;
using config::kTextCancel;
using config::kTextReset;

// OK (the default button), reset (fill the controls from the dialog's
// record again) and cancel.
ui::Button* InsertOKButton(ui::Group& dialog, const ui::Rect& bounds);
ui::Button* InsertResetButton(ui::Group& dialog, const ui::Rect& bounds);
ui::Button* InsertCancelButton(ui::Group& dialog, const ui::Rect& bounds);
// The three together, in this order.
void InsertOKResetCancel(ui::Group& dialog, const ui::Rect& ok, const ui::Rect& reset, const ui::Rect& cancel);
// A button with a message text.
ui::Button* InsertButton(ui::Group& dialog, const ui::Rect& bounds, int text, ui::Command command,
                         std::uint8_t flags = ui::bfNormal);

// Inserts control with help context helpCtx, then its label (message text
// labelText at labelBounds); returns the control.
template <class Control>
Control* InsertLabelled(ui::Group& dialog, Control* control, std::uint16_t helpCtx, int labelText,
                        const ui::Rect& labelBounds);

// The untyped part of InsertLabelled.
void InsertWithLabel(ui::Group& dialog, ui::View* control, std::uint16_t helpCtx, int labelText,
                     const ui::Rect& labelBounds);

template <class Control>
Control* InsertLabelled(ui::Group& dialog, Control* control, std::uint16_t helpCtx, int labelText,
                        const ui::Rect& labelBounds) {
  InsertWithLabel(dialog, control, helpCtx, labelText, labelBounds);
  return control;
}

}  // namespace setup

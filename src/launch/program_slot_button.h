#pragma once
// A ProgramSlotButton edits one of the fixed program slots (the editor, TeX,
// BibTeX, the previewer, ...): pressing it opens the program-entry dialog
// on the slot's entry, and a name label beside it shows the entry's Name.
// A setup dialog holding it cannot be confirmed while the slot's entry is
// invalid.

#include <string>

#include "config/settings.h"
#include "ui/dialog.h"

namespace launch {

class ProgramSlotButton : public ui::Button {
 public:
  // The caller inserts nameLabel first, then the button; the label is
  // linked to the button and shows the slot's name from now on.
  ProgramSlotButton(const ui::Rect& bounds, int titleText, ui::Label* nameLabel, int slot,
                    config::Settings& settings);

  // Edits the slot's entry; an empty slot gets a new entry, which stays
  // only when the dialog ends with OK. Deleting empties the slot.
  void press() override;
  // With OK: an empty slot or a valid entry passes; otherwise the error is
  // shown, the entry dialog opens again and the dialog stays open.
  bool valid(std::uint16_t command) override;

  // Shows the slot's Name, or "(none)", in the label.
  void updateName();

  const int slot;

 private:
  ui::Label* nameLabel_;
  config::Settings& settings_;
};

// Inserts the name label at labelBounds and the button of slot at
// buttonBounds, with help context helpCtx.
ProgramSlotButton* InsertProgramSlotButton(ui::Group& dialog, const ui::Rect& labelBounds,
                                           const ui::Rect& buttonBounds, int titleText, int slot,
                                           std::uint16_t helpCtx, config::Settings& settings);

}  // namespace launch

/*
 * Edits the entry of a fixed program slot in place and keeps the label beside the button in step
 * with it. The slot is read anew from the settings on each press, check and label update, so no
 * entry pointer is kept between calls. Confirming the surrounding dialog runs valid, which sends
 * the user back through press while the entry is invalid.
 */
#include "launch/program_slot_button.h"

#include <memory>

#include "config/message_box.h"
#include "config/message_texts.h"
#include "launch/entry_checks.h"
#include "launch/list_edit_dialog.h"
#include "launch/program_entry_dialog.h"
#include "launch/setup_texts.h"

namespace launch {

namespace {
// Pressing the button edits; it sends no command of its own.
constexpr ui::Command kNoCommand = ui::cmValid;
constexpr int kEditMode = 1;
}  // namespace

ProgramSlotButton::ProgramSlotButton(const ui::Rect& bounds, int titleText, ui::Label* nameLabel, int aSlot,
                                     config::Settings& settings)
    : Button(bounds, config::GetText(titleText), kNoCommand, ui::bfNormal),
      slot(aSlot),
      nameLabel_(nameLabel),
      settings_(settings) {
  if (nameLabel_) nameLabel_->link = this;
  updateName();
}

void ProgramSlotButton::updateName() {
  if (!nameLabel_) return;
  const config::ProgramEntry* entry = settings_.ProgramSlots.at(slot);
  nameLabel_->text = entry ? entry->Name.str() : config::GetText(kTextNoTools);
  nameLabel_->drawView();
}

void ProgramSlotButton::press() {
  select();
  config::ProgramEntry* entry = settings_.ProgramSlots.at(slot);
  bool isNew = entry == nullptr;
  if (isNew) {
    auto created = std::make_unique<config::ProgramEntry>();
    created->Kind = config::SlotKind(slot);
    entry = created.get();
    // The slot takes ownership before the dialog runs; entry still points at the same object,
    // which moving the unique_ptr leaves in place.
    settings_.ProgramSlots.set(slot, std::move(created));
  }
  ui::Command answer = ProgramEntryDialog(settings_, kEditMode, *entry, config::kChangedPrograms);
  // A new entry that was not confirmed is taken out again and nothing is marked, as the slot was
  // empty before. entry must not be used after this.
  if (answer == kDeleteEntry || (isNew && answer != ui::cmOK)) settings_.ProgramSlots.set(slot, nullptr);
  // A slot that was emptied differs from the configuration as well.
  if (answer == kDeleteEntry && !isNew) {
    settings_.ChangedSections |= config::kChangedPrograms;
    settings_.ChangedPrograms |= config::SlotKind(slot);
  }
  updateName();
}

bool ProgramSlotButton::valid(std::uint16_t command) {
  if (command != ui::cmOK) return Button::valid(command);
  const config::ProgramEntry* entry = settings_.ProgramSlots.at(slot);
  if (!entry || ValidEntry(*entry, settings_)) return true;
  select();
  config::ShowMessageBox(kTextInvalidEntry, {entry->Name.str()}, config::kErrorBox);
  press();
  // Refused even if press has just repaired the entry; the next OK checks it again.
  return false;
}

ProgramSlotButton* InsertProgramSlotButton(ui::Group& dialog, const ui::Rect& labelBounds,
                                           const ui::Rect& buttonBounds, int titleText, int slot,
                                           std::uint16_t helpCtx, config::Settings& settings) {
  // The label starts without a link, because the button is made after it and sets the link itself.
  auto* label = new ui::Label(labelBounds, "", nullptr);
  dialog.insert(label);
  auto* button = new ProgramSlotButton(buttonBounds, titleText, label, slot, settings);
  button->helpCtx = helpCtx;
  dialog.insert(button);
  return button;
}

}  // namespace launch

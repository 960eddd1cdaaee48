/*
 * Builds the common part of the list dialogs and turns keys, list selections and button commands
 * into calls of the virtual functions that a derived class carries out on its work list. The list
 * box keeps no names of its own but asks the dialog for them, so the view has to be refreshed
 * after a change. The constructor cannot call the derived class yet and leaves the range unset;
 * the derived constructor must call workListChanged once its work list is filled.
 */
#include "launch/list_edit_dialog.h"

#include "config/command_numbers.h"
#include "config/message_box.h"
#include "config/message_texts.h"
#include "launch/setup_texts.h"
#include "setup/dialog_controls.h"
#include "ui/scroll_bar.h"

namespace launch {

namespace {

using config::kTextMoveDown;
using config::kTextMoveUp;

// The column of buttons: which flag shows each, its text, its command and
// its help context after the dialog's.
struct ListButton {
  std::uint8_t flag;
  int text;
  ui::Command command;
  int helpOffset;
};

constexpr ListButton kListButtons[] = {
    {kEditButton, 5, config::cmListEdit, 2},
    {kNewButton, 6, config::cmListNew, 3},
    {kDeleteButton, 7, config::cmListDelete, 4},
    {kDeleteAllButton, 8, config::cmListDeleteAll, 5},
    {kHelpButton, 9, ui::cmHelp, 0},
};
// The second column, beside Edit and New; their help is the list's.
constexpr ListButton kMoveButtonRows[] = {
    {kMoveButtons, kTextMoveUp, config::cmListMoveUp, 1},
    {kMoveButtons, kTextMoveDown, config::cmListMoveDown, 1},
};
// The keys that move the focused entry, as in the editor's line moves.
struct MoveKey {
  ui::KeyCode key;
  ui::Command command;
};
constexpr MoveKey kMoveKeys[] = {{ui::kbCtrlUp, config::cmListMoveUp}, {ui::kbCtrlDown, config::cmListMoveDown}};

constexpr int kListTop = 3;
constexpr int kListBottom = 14;
constexpr int kButtonWidth = 14;

// Only a to z are changed; other letters, accented ones included, pass as they are.
char32_t UpperAscii(char32_t c) { return (c >= U'a' && c <= U'z') ? c - 32 : c; }

// The letter a key stands for: its character, or the letter of its Alt code.
char32_t KeyLetter(const ui::KeyEvent& key) {
  // An Alt code goes before the character. The result is 0 when the key has neither, and such a
  // key is ignored by the list box.
  if (char alt = ui::charOfAltCode(key.keyCode)) return static_cast<char32_t>(alt);
  return UpperAscii(key.ch);
}

}  // namespace

// Shows the names of the dialog's work list; a letter key that the list
// viewer leaves alone focuses the first entry whose hot letter it is.
class ListEditDialogBase::EntryListBox : public ui::ListViewer {
 public:
  EntryListBox(const ui::Rect& bounds, ui::ScrollBar* bar, ListEditDialogBase& dialog)
      : ListViewer(bounds, 1, nullptr, bar), dialog_(dialog) {}

  // The empty row at the end is inside the list's range but has no entry, so it must get an empty
  // name here instead of reaching workName.
  std::string getText(int item, int) override {
    return item >= 0 && item < dialog_.workCount() ? dialog_.workName(item) : std::string();
  }

  void handleEvent(ui::Event& event) override {
    if (event.what == ui::evKeyDown && (state & ui::sfFocused)) {
      for (const MoveKey& k : kMoveKeys) {
        if (event.key.keyCode != k.key) continue;
        // The key is queued as the command of the matching button, so both take the same path
        // through the dialog, including its test for kMoveButtons. The key event is then cleared,
        // which keeps the list viewer from scrolling on it.
        event = ui::Event::command(k.command);
        putEvent(event);
        clearEvent(event);
        return;
      }
    }
    ListViewer::handleEvent(event);
    // A key the list viewer has used is cleared by now and no longer a key event.
    if (event.what != ui::evKeyDown) return;
    char32_t letter = KeyLetter(event.key);
    if (letter == 0) return;
    for (int i = 0; i < range; ++i) {
      if (ui::hotLetter(getText(i, 255)) == letter) {
        focusItemNum(i);
        clearEvent(event);
        return;
      }
    }
  }

 private:
  ListEditDialogBase& dialog_;
};

// The first button column spans w + 4 to w + 18 and the optional second one w + 19 to w + 33. With
// w = 20 the dialog is 40 columns wide without the move buttons and 55 with them.
ListEditDialogBase::ListEditDialogBase(const ListEditLayout& layout)
    : DataDialog(ui::Point{layout.listWidth + 20 + ((layout.buttons & kMoveButtons) ? kButtonWidth + 1 : 0),
                           layout.extraHeight + 16},
                 config::GetText(layout.titleText)),
      buttons_(layout.buttons) {
  const int w = layout.listWidth;
  const std::uint16_t h = layout.helpCtx;
  helpCtx = h;
  auto* bar = new ui::ScrollBar(ui::Rect(w + 2, kListTop, w + 3, kListBottom));
  insert(bar);
  listBox_ = new EntryListBox(ui::Rect(2, kListTop, w + 2, kListBottom), bar, *this);
  setup::InsertLabelled(*this, listBox_, static_cast<std::uint16_t>(h + 1), layout.labelText,
                        ui::Rect(2, 2, w + 2, 3));
  ui::Rect button(w + 4, kListTop, w + 4 + kButtonWidth, kListTop + 2);
  setup::InsertOKButton(*this, button);
  for (const ListButton& b : kListButtons) {
    if (!(layout.buttons & b.flag)) continue;
    // Moved only for buttons that are shown, so a left-out button leaves no gap below OK.
    button.move(0, 2);
    ui::Button* inserted = setup::InsertButton(*this, button, b.text, b.command);
    // With a dialog context of 100 the list gets 101, Edit 102 and Delete all 105. Offset 0 stands
    // for no context, not for the dialog's own.
    inserted->helpCtx = static_cast<std::uint16_t>(b.helpOffset ? h + b.helpOffset : ui::hcNoContext);
  }
  ui::Rect moveButton(w + 5 + kButtonWidth, kListTop, w + 5 + 2 * kButtonWidth, kListTop + 2);
  for (const ListButton& b : kMoveButtonRows) {
    if (!(layout.buttons & b.flag)) continue;
    moveButton.move(0, 2);
    ui::Button* inserted = setup::InsertButton(*this, moveButton, b.text, b.command);
    inserted->helpCtx = static_cast<std::uint16_t>(h + b.helpOffset);
  }
  listBox_->select();
}

int ListEditDialogBase::focusedIndex() const { return listBox_->focused; }

void ListEditDialogBase::focusIndex(int index) { listBox_->focusItemNum(index); }

void ListEditDialogBase::workListChanged() {
  // Four entries give a range of 5 when New is offered; index 4 is then the empty row.
  listBox_->setRange(workCount() + ((buttons_ & kNewButton) ? 1 : 0));
  listBox_->drawView();
}

// With the focus on 2 and by -1, entries 1 and 2 are swapped and the focus goes to 1. A move past
// either end, or from the empty row, does nothing. Since only neighbours are swapped, by must be
// -1 or 1.
void ListEditDialogBase::moveFocused(int by) {
  const int from = focusedIndex();
  const int to = from + by;
  if (from < 0 || from >= workCount() || to < 0 || to >= workCount()) return;
  swapWithNext(std::min(from, to));
  focusIndex(to);
}

void ListEditDialogBase::handleEvent(ui::Event& event) {
  // The base class goes first; an event it has cleared matches neither branch below and is left
  // alone.
  DataDialog::handleEvent(event);
  // The empty row at the end holds no entry.
  const bool onEntry = focusedIndex() >= 0 && focusedIndex() < workCount();
  if (event.what == ui::evBroadcast && event.message.command == ui::cmListItemSelected &&
      event.message.infoPtr == listBox_) {
    if ((buttons_ & kEditButton) && onEntry) {
      editAt(focusedIndex());
    } else if ((buttons_ & kNewButton) && !onEntry) {
      newAt(workCount());
    }
  } else if (event.what == ui::evCommand) {
    ui::Command c = event.message.command;
    if (c == config::cmListEdit && (buttons_ & kEditButton)) {
      if (onEntry) editAt(focusedIndex());
    } else if (c == config::cmListNew && (buttons_ & kNewButton)) {
      // A new entry goes in front of the focused one. On the empty row the index equals
      // workCount(), so it is appended.
      newAt(focusedIndex());
    } else if (c == config::cmListDelete && (buttons_ & kDeleteButton)) {
      if (onEntry) removeAt(focusedIndex());
    } else if (c == config::cmListDeleteAll && (buttons_ & kDeleteAllButton)) {
      removeAll();
    } else if (c == config::cmListMoveUp && (buttons_ & kMoveButtons)) {
      moveFocused(-1);
    } else if (c == config::cmListMoveDown && (buttons_ & kMoveButtons)) {
      moveFocused(1);
    } else {
      // Commands that are not the list's, or whose button this dialog lacks, are left uncleared
      // for others to handle.
      return;
    }
  } else {
    return;
  }
  clearEvent(event);
  workListChanged();
}

bool ListEditDialogBase::valid(std::uint16_t command) {
  // Only OK is checked, so a dialog with a faulty entry can still be cancelled. After the edit the
  // answer is false even when the entry is now good: the user presses OK again, and that check
  // starts from the first entry and finds the next fault, if there is one.
  if (command == ui::cmOK) {
    int bad = firstInvalid();
    if (bad >= 0) {
      focusIndex(bad);
      listBox_->focus();
      config::ShowMessageBox(kTextInvalidEntry, {workName(bad)}, config::kErrorBox);
      editAt(bad);
      // The edit may have renamed or deleted the entry.
      workListChanged();
      return false;
    }
  }
  return DataDialog::valid(command);
}

}  // namespace launch

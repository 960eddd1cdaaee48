#pragma once
// A ListEditDialog edits a list of named entries (printers, tools, formats,
// environments): a list box of their names and buttons that edit, add,
// delete and reorder entries. Edits of an entry change it at once;
// insertions, deletions and the order take effect only when the dialog ends
// with OK, and an entry that fails the list's check cannot leave it with OK.
// A list that takes new entries ends in an empty row: New there appends.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "config/settings.h"
#include "launch/data_dialog.h"
#include "ui/list_viewer.h"

namespace launch {

// The buttons a list dialog offers besides OK.
enum ListEditButton : std::uint8_t {
  kEditButton = 0x01,
  kNewButton = 0x02,
  kDeleteButton = 0x04,
  kDeleteAllButton = 0x08,
  kHelpButton = 0x10,
  kMoveButtons = 0x20,  // Move up and Move down, in a column of their own
  kAllListButtons = 0x3F,
};

// The look of one list dialog.
struct ListEditLayout {
  int titleText = 0;
  std::uint8_t buttons = kAllListButtons;
  int listWidth = 20;
  int labelText = 0;
  std::uint16_t helpCtx = 0;  // the dialog's; the list and its buttons use the next ones
  int extraHeight = 0;        // rows below the list for further controls
};

// What an edit function answers: OK (10) keeps the entry, 12 asks for it to
// be deleted, anything else keeps an existing entry as it is.
constexpr ui::Command kDeleteEntry = ui::cmYes;

// The part of a list dialog that does not depend on the entry type: the
// layout, the buttons, the list box and the commands.
class ListEditDialogBase : public DataDialog {
 public:
  explicit ListEditDialogBase(const ListEditLayout& layout);

  void handleEvent(ui::Event& event) override;
  // With OK, the first entry that fails the check is focused, reported and
  // opened for editing, and the dialog stays open.
  bool valid(std::uint16_t command) override;

  // The focused entry's index; workCount() on the empty row at the end.
  int focusedIndex() const;
  void focusIndex(int index);

 protected:
  // The entries as the dialog shows them (its work list).
  virtual int workCount() const = 0;
  virtual std::string workName(int index) const = 0;
  virtual void editAt(int index) = 0;
  virtual void newAt(int index) = 0;
  virtual void removeAt(int index) = 0;
  virtual void removeAll() = 0;
  // Swaps entries index and index + 1.
  virtual void swapWithNext(int index) = 0;
  // The index of the first entry that fails the check, or -1.
  virtual int firstInvalid() const = 0;
  // Shows the work list again after a change.
  void workListChanged();
  // Moves the focused entry one place up (by -1) or down (by 1), the focus
  // with it.
  void moveFocused(int by);

 private:
  class EntryListBox;
  EntryListBox* listBox_ = nullptr;
  std::uint8_t buttons_;
};

// A list dialog on an EntryList. The edit function gets mode 0 for a new
// entry and 1 for an existing one and answers with the command that ended
// its dialog; the check decides whether an entry may stay in the list.
template <class Entry>
class ListEditDialog : public ListEditDialogBase {
 public:
  using EditFunc = std::function<ui::Command(int mode, Entry& entry)>;
  using CheckFunc = std::function<bool(const Entry& entry)>;
  // Told when OK changed which entries the list holds or their order, so
  // that the list's group can be marked as changed.
  using ChangedFunc = std::function<void()>;

  ListEditDialog(const ListEditLayout& layout, config::EntryList<Entry>& list, EditFunc edit, CheckFunc check,
                 ChangedFunc changed = {})
      : ListEditDialogBase(layout),
        list_(list),
        edit_(std::move(edit)),
        check_(std::move(check)),
        changed_(std::move(changed)) {
    for (int i = 0; i < list.size(); ++i) work_.push_back(list.at(i));
    workListChanged();
  }

  // With OK the list becomes the work list (new entries inserted at their
  // places, removed ones disposed), then the bound controls are stored.
  void storeRecord() override {
    commitWorkList();
    ListEditDialogBase::storeRecord();
  }

  Entry* focusedEntry() const {
    int i = focusedIndex();
    return i >= 0 && i < workCount() ? work_[i] : nullptr;
  }

 protected:
  int workCount() const override { return static_cast<int>(work_.size()); }
  std::string workName(int index) const override { return work_[index]->Name.str(); }

  void editAt(int index) override {
    if (edit_(1, *work_[index]) == kDeleteEntry) removeAt(index);
  }

  void newAt(int index) override {
    auto entry = std::make_unique<Entry>();
    if (edit_(0, *entry) != ui::cmOK) return;
    work_.insert(work_.begin() + std::clamp(index, 0, workCount()), entry.get());
    created_.push_back(std::move(entry));
  }

  void removeAt(int index) override { work_.erase(work_.begin() + index); }
  void removeAll() override { work_.clear(); }
  void swapWithNext(int index) override { std::swap(work_[index], work_[index + 1]); }

  int firstInvalid() const override {
    for (int i = 0; i < workCount(); ++i)
      if (check_ && !check_(*work_[i])) return i;
    return -1;
  }

 private:
  // The list is rebuilt in the order of the work list from the same
  // records (those of the list and those made here), so that pointers to
  // entries stay good; the records the work list no longer holds go.
  void commitWorkList() {
    bool same = workCount() == list_.size();
    for (int i = 0; same && i < workCount(); ++i) same = work_[i] == list_.at(i);
    if (same) return;
    std::vector<std::unique_ptr<Entry>> records = std::move(created_);
    created_.clear();
    while (!list_.empty()) records.push_back(list_.takeAt(0));
    for (Entry* entry : work_) {
      auto record = std::find_if(records.begin(), records.end(),
                                 [entry](const std::unique_ptr<Entry>& e) { return e.get() == entry; });
      if (record != records.end()) list_.append(std::move(*record));
    }
    if (changed_) changed_();
  }

  config::EntryList<Entry>& list_;
  EditFunc edit_;
  CheckFunc check_;
  ChangedFunc changed_;
  std::vector<Entry*> work_;
  // Entries made in the dialog; those still here when it ends are freed.
  std::vector<std::unique_ptr<Entry>> created_;
};

}  // namespace launch

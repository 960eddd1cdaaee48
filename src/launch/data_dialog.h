#pragma once
// A DataDialog is a setup dialog bound to a data record (settings, a
// program entry): its controls are filled from the record when it is loaded
// and again at the reset command, and the record is written from them only
// when the dialog ends with OK, so that the reset button and cancelling
// leave the record as it was.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/bounded_string.h"
#include "ui/cluster.h"
#include "ui/dialog.h"
#include "ui/input_line.h"

namespace launch {

class DataDialog : public ui::Dialog {
 public:
  // Centred on the desktop.
  DataDialog(ui::Point size, std::string title);
  // At bounds.
  DataDialog(const ui::Rect& bounds, std::string title);

  // Binds a control to the record: load fills the control from its field,
  // store writes the field from the control.
  void bind(std::function<void()> load, std::function<void()> store);
  template <std::size_t N>
  void bindText(ui::InputLine* line, config::BoundedString<N>& field);
  void bindNumber(ui::Cluster* cluster, std::uint16_t& field);

  // Fills every bound control from the record.
  virtual void loadRecord();
  // Writes the record from the bound controls.
  virtual void storeRecord();

  void handleEvent(ui::Event& event) override;

 private:
  struct Binding {
    std::function<void()> load;
    std::function<void()> store;
  };
  std::vector<Binding> bindings_;
};

// The record is loaded, the dialog runs modally in the desktop and, when it
// ends with OK, the record is stored. Returns the command that ended it;
// cancel when there is no desktop to run it in or the dialog is not valid.
ui::Command ExecDataDialog(DataDialog& dialog);

// The title of an entry dialog: "New " or "Edit " (mode 0 or 1) and the
// text naming the entry.
std::string EntryDialogTitle(int mode, int entryText);

template <std::size_t N>
void DataDialog::bindText(ui::InputLine* line, config::BoundedString<N>& field) {
  bind([line, &field] { line->setText(field.str()); line->selectAll(true); },
       [line, &field] { field = line->text(); });
}

}  // namespace launch

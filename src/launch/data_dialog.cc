/*
 * Keeps pairs of load and store closures and runs them in the order they were bound.
 * ExecDataDialog loads before the dialog runs and stores only after OK, while the reset command
 * just loads again. The bound closures refer to the caller's fields, so the record must outlive
 * the dialog.
 */
#include "launch/data_dialog.h"

#include <utility>

#include "config/command_numbers.h"
#include "config/message_texts.h"
#include "ui/application.h"
#include "ui/desktop.h"

namespace launch {

namespace {
// "New " and "Edit ", by mode.
using config::kTextEntryMode;
}  // namespace

DataDialog::DataDialog(ui::Point size, std::string title)
    : Dialog(ui::Rect({0, 0}, size), std::move(title)) {
  options |= ui::ofCentered;
}

DataDialog::DataDialog(const ui::Rect& bounds, std::string title) : Dialog(bounds, std::move(title)) {}

void DataDialog::bind(std::function<void()> load, std::function<void()> store) {
  bindings_.push_back({std::move(load), std::move(store)});
}

void DataDialog::bindNumber(ui::Cluster* cluster, std::uint16_t& field) {
  bind([cluster, &field] { cluster->setData(&field); }, [cluster, &field] { cluster->getData(&field); });
}

void DataDialog::loadRecord() {
  for (const Binding& b : bindings_) b.load();
}

void DataDialog::storeRecord() {
  // The order counts: a binding added later can rely on what an earlier one has already written.
  for (const Binding& b : bindings_) b.store();
}

void DataDialog::handleEvent(ui::Event& event) {
  if (event.what == ui::evCommand && event.message.command == config::cmResetDialog) {
    loadRecord();
    // The event is used up here, so the base class does not see the reset command.
    clearEvent(event);
    return;
  }
  Dialog::handleEvent(event);
}

ui::Command ExecDataDialog(DataDialog& dialog) {
  ui::Application* app = ui::Application::instance();
  if (!app || !app->desktop || !dialog.valid(ui::cmValid)) return ui::cmCancel;
  dialog.loadRecord();
  ui::Command result = app->desktop->execView(&dialog);
  if (result == ui::cmOK) dialog.storeRecord();
  return result;
}

std::string EntryDialogTitle(int mode, int entryText) {
  // The mode is added to a text number, so the two mode texts must stay adjacent: 0 picks the
  // first, 1 the second.
  return config::GetText(kTextEntryMode + mode) + config::GetText(entryText);
}

}  // namespace launch

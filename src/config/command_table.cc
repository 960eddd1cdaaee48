/*
 * Rows stay in the order they were added, and both walks depend on it: dispatch stops at the first
 * match that has a handler, while updateEnabled runs to the end, so a later row's rule overrides
 * an earlier one for the same command.
 */
#include "config/command_table.h"

#include "ui/view.h"

namespace config {

void AnswerWithoutAction(const CommandCall&) {}

void CommandTable::add(std::span<const CommandRow> rows) { rows_.insert(rows_.end(), rows.begin(), rows.end()); }

bool CommandTable::dispatch(ui::Application& app, std::uint16_t command, long info, void* infoPtr) const {
  for (const CommandRow& row : rows_) {
    if (!row.handle || !row.holds(command)) continue;
    row.handle(CommandCall{app, command, info, infoPtr});
    return true;
  }
  return false;
}

void CommandTable::disableAtStart() const {
  for (const CommandRow& row : rows_)
    if (row.startsDisabled)
      for (unsigned c = row.first; c <= row.last; ++c) ui::View::disableCommand(static_cast<std::uint16_t>(c));
}

void CommandTable::updateEnabled(ui::Application& app) const {
  for (const CommandRow& row : rows_) {
    if (!row.enabled) continue;
    std::optional<bool> on = row.enabled(app);
    if (!on) continue;
    // The counter is wider than the 16-bit command numbers, so a range ending at 65535 still ends
    // the loop.
    for (unsigned c = row.first; c <= row.last; ++c) {
      if (*on)
        ui::View::enableCommand(static_cast<std::uint16_t>(c));
      else
        ui::View::disableCommand(static_cast<std::uint16_t>(c));
    }
  }
}

}  // namespace config

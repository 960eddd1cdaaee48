#pragma once
// The dialog that edits one program entry (a program slot, a printer or a
// tool), and the Down-arrow picker of its program field.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "config/settings.h"
#include "ui/commands.h"

namespace launch {

// Edits entry: mode 0 for a new entry, 1 for an existing one. Ending with
// OK stores the dialog into the entry and marks changedSection in
// ChangedSections and the entry's kind in ChangedPrograms (an entry without
// a kind counts as a printer for kChangedPrograms and as a tool for
// kChangedTools). Returns the command that ended the dialog: OK, cancel,
// or kDeleteEntry when the user asks for the entry to be deleted.
ui::Command ProgramEntryDialog(config::Settings& settings, int mode, config::ProgramEntry& entry,
                               std::uint16_t changedSection);

// What the program-file picker shows.
struct FileBrowseRequest {
  std::string initialName;  // the field's text, expanded
  int titleText = 0;
  int labelText = 0;
  std::uint16_t flags = 0;
  std::uint8_t historyId = 0;
  std::string masks;  // a check list of file masks
  std::uint16_t helpCtx = 0;
};
// Shows the file dialog and answers the full name chosen, or nothing when
// the user cancelled.
using FileBrowser = std::function<std::optional<std::string>(const FileBrowseRequest& request)>;
// Set by the shell once its file dialog exists; until then the picker does
// nothing.
void SetFileBrowser(FileBrowser browser);

// The Down-arrow function of a program or file field: the file dialog on
// the expanded text; unless cancelled the chosen name replaces the text.
// True when it did.
bool BrowseProgramFile(std::string& text);

}  // namespace launch

#pragma once
// Helpers of the search tests: an answer function that runs the search
// dialogs as the program's does, on the desktop of a test application.

#include <cstdint>
#include <vector>

#include "ui/desktop.h"
#include "ui/dialog.h"

namespace editor_test {

// Runs a dialog modally on the desktop: the record goes in before, and
// comes back unless the dialog was cancelled. Destroys the dialog and
// answers the command that ended it.
std::uint16_t ExecDialog(ui::Desktop& desktop, ui::Dialog* dialog, void* record);

// Installs itself as the editor's answer function for its lifetime. The
// search requests are answered as the program answers them, with their
// dialogs run on the desktop by ExecDialog; every request is recorded,
// and the others are answered with OK.
class SearchDialogHandler {
 public:
  explicit SearchDialogHandler(ui::Desktop& desktop);
  ~SearchDialogHandler();
  SearchDialogHandler(const SearchDialogHandler&) = delete;
  SearchDialogHandler& operator=(const SearchDialogHandler&) = delete;

  std::vector<int> requests;
  // Where each replace question was shown (desktop coordinates).
  std::vector<ui::Rect> promptBounds;
};

}  // namespace editor_test

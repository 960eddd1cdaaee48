#pragma once
// The dialogs of the editor's search, built for the program's answer
// function (EditorDialog) to run on the record the editor passes with its
// request; running loads the record into the dialog and, unless the
// dialog was cancelled, stores the dialog's values back:
//
//   request 7   MakeFindDialog()         on the FindRecord
//   request 9   MakeReplaceDialog()      on the ReplaceRecord
//   request 12  MakeGoToLineDialog(...)  on the LineNumberRecord
//   request 10  MakeReplacePrompt(...)   no record; its answer is yes, no,
//                                        kAnswerAll or cancel
//
// Each returns a new dialog, which whoever runs it destroys. The search
// text lines keep their histories (kHistoryFindText, kHistoryReplaceText).
// AnswerSearchRequest does all of it for the answer function.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "setup/checked_input_line.h"
#include "ui/dialog.h"
#include "ui/group.h"

namespace editor {

// Runs a dialog modally on a record (none for nullptr), destroys it and
// answers the command that ended it: the program's ExecDialog.
using ExecDialogFunction = std::function<std::uint16_t(ui::Dialog* dialog, void* record)>;

// Answers the requests 7, 9, 10 and 12 of the editor's answer function:
// builds their dialog, placed on desktop (whose bounds are screen
// coordinates), and runs it on info with exec. Nothing for any other
// request.
std::optional<std::uint16_t> AnswerSearchRequest(int request, void* info, const ui::Group& desktop,
                                                 const ExecDialogFunction& exec);

ui::Dialog* MakeFindDialog();
ui::Dialog* MakeReplaceDialog();

// The go-to-line dialog with its top-left corner at origin (desktop
// coordinates). It shows the current line, selected, and accepts a line
// number of up to five digits.
ui::Dialog* MakeGoToLineDialog(ui::Point origin);
// Where the go-to-line dialog goes: two cells right of and below the
// top-left corner of the desktop's current window (of the desktop itself
// without one), moved as far as needed to lie on the desktop.
ui::Point GoToLineOrigin(const ui::Group& desktop);
// The check of the go-to-line input: digits, blanks at the ends removed.
setup::CheckResult CheckLineNumber(std::string& text);

// The replace question at bounds (desktop coordinates).
ui::Dialog* MakeReplacePrompt(const ui::Rect& bounds);
// Where the replace question goes: a 40 x 7 box near the top of the
// desktop, centred on its width, or near its bottom when it would cover
// the cursor's line. cursor and desktop are screen coordinates; the
// result is the box in desktop coordinates.
ui::Rect ReplacePromptBounds(ui::Point cursor, const ui::Rect& desktop);

}  // namespace editor

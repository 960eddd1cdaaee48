#pragma once
// The shell's side of naming documents: the file dialogs through which the
// editor asks for the name to save a text under and for the file of a
// block, keeping the current file in step with what the editor now edits.

#include <cstdint>

#include "editor/editor_hooks.h"

namespace shell {

// The history of document names shared by every document file dialog.
inline constexpr std::uint8_t kDocumentHistory = 100;

// Asks for the name to save request's text under, starting from its
// present name; unless the user cancels, the chosen full path replaces
// request.fileName. When the old name was the current file, the current
// file follows the text. Answers cancel or OK.
std::uint16_t AskSaveAsName(editor::FileRequest& request);

// Asks for the file of a block read or write with the record's title,
// label and dialog flags; unless the user cancels, record.fileName holds
// the chosen full path. Answers cancel or OK.
std::uint16_t AskBlockFileName(editor::BlockFileRecord& record);

}  // namespace shell

#pragma once
// The shell's answer function for the editor: the messages, save
// questions, file dialogs and search dialogs the editor asks for, each
// answered the way the shell shows such things.

#include <cstdint>

namespace shell {

// Answers an editor request (editor::EditorRequest) with the command the
// user chose: cancel, yes, no, OK or, for the replace question, "all".
// An unknown request, or one without the information it needs, answers 0.
std::uint16_t EditorDialogHandler(int request, void* info);

}  // namespace shell

#pragma once
// The clipboard's text outlives the shell across a program run. The
// desktop file keeps the clipboard's window but not its text (an editor
// without a file has nothing to load), so that text, with its selection,
// goes to a file of its own beside the desktop file.

#include <string>

namespace shell {

inline constexpr const char* kClipboardFileName = "QUILLBOX.CLP";

// Writes the clipboard's text to directory (ending in '/'), or removes the
// file when the clipboard is empty.
void KeepClipboard(const std::string& directory);

// Gives the clipboard (set up already) the text kept in directory. A file
// that is not the user's own, or that is damaged or too large for an
// editor, is left out; the clipboard then stays empty.
void RestoreClipboard(const std::string& directory);

}  // namespace shell

#pragma once
// Texts the user chose not to save before a program run outlive the shell
// that ends for the run. The desktop file brings each window back with its
// file as it is on disk; the changed texts themselves, with their cursor,
// selection and the version of the file they belong to, go to a file of
// their own beside the desktop file, and are put back into their windows
// (still changed) when the shell starts again after the run.

#include <string>
#include <vector>

namespace shell {

inline constexpr const char* kKeptTextsFileName = "QUILLBOX.KPT";

// Writes the changed text of every editor window of the desktop (the
// clipboard's aside) to directory (ending in '/'), or removes the file
// when no text is changed. False when the texts could not be written.
bool KeepUnsavedTexts(const std::string& directory);

// Removes the file: the shell ends for good, and what it did not keep is
// not to come back at some later start.
void ForgetUnsavedTexts(const std::string& directory);

// Puts each text kept in directory back into the editor window of its file
// (the desktop restored already), marked changed, and removes the file. A
// text whose window did not come back (or a start that restores no
// desktop) goes to a copy beside its file (see
// editor::RescueText); the names of those copies are returned. A file that
// is not the user's own, or that is damaged, is left out as a whole (and
// removed all the same).
std::vector<std::string> RestoreUnsavedTexts(const std::string& directory);

}  // namespace shell

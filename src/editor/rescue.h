#pragma once
// When the program is ended from outside (the terminal hung up, SIGTERM)
// no one is there to answer the save question, and a changed text would be
// lost with the editor. Each changed text is written instead to a new file
// of its own, so that neither the user's file nor anything else is
// replaced.

#include <string>
#include <string_view>
#include <vector>

namespace editor {

// Where one editor's changed text went: its file (empty for an untitled
// text) and the copy that holds the text.
struct RescuedText {
  std::string file;
  std::string copy;
};

// The names a copy of fileName's text may take, in the order they are
// tried: "NAME.save", then "NAME.save.1" to "NAME.save.9" beside the file,
// then the same names in fallbackDirectory (for a directory that cannot be
// written). An untitled text has only the names in fallbackDirectory, of
// "untitled.tex".
std::vector<std::string> RescueNames(std::string_view fileName, std::string_view fallbackDirectory);

// Writes text, the changed text of fileName, to the first of its
// RescueNames where nothing is yet, private to the user; the copy's name,
// or empty when it could be written nowhere.
std::string RescueText(std::string_view fileName, std::string_view text, std::string_view fallbackDirectory);

// Writes the text of every changed editor of the desktop's windows (the
// clipboard's aside) to the first of its RescueNames where nothing is yet,
// private to the user. What could be written nowhere is left out.
std::vector<RescuedText> RescueChangedTexts(std::string_view fallbackDirectory);

}  // namespace editor

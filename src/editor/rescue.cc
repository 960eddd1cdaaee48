/*
 * Saves changed texts as new files and leaves the originals untouched. RescueChangedTexts goes
 * through the edit windows on the desktop and gives each changed text to RescueText, which tries
 * the names from RescueNames in order until one can be created.
 */
#include "editor/rescue.h"

#include "editor/edit_window.h"
#include "editor/file_editor.h"
#include "editor/window_services.h"
#include "platform/paths.h"
#include "platform/safe_write.h"
#include "ui/desktop.h"

namespace editor {

namespace {

constexpr int kCopiesPerDirectory = 10;
constexpr const char* kUntitledName = "untitled.tex";

// Adds ten names: for a.tex, a.tex.save and then a.tex.save.1 to a.tex.save.9.
void AddNames(std::vector<std::string>& names, const std::string& base) {
  names.push_back(base + ".save");
  for (int n = 1; n < kCopiesPerDirectory; ++n) names.push_back(base + ".save." + std::to_string(n));
}

}  // namespace

std::string RescueText(std::string_view fileName, std::string_view text, std::string_view fallbackDirectory) {
  for (const std::string& name : RescueNames(fileName, fallbackDirectory)) {
    // A name that is taken, or a directory that cannot be written, fails.
    if (platform::WriteNewPrivateFile(name, text)) return name;
  }
  return {};
}

std::vector<std::string> RescueNames(std::string_view fileName, std::string_view fallbackDirectory) {
  std::vector<std::string> names;
  std::string directory(fallbackDirectory);
  // The slash is needed for joining names and for the comparison with parts.directory below.
  if (!directory.empty() && directory.back() != '/') directory += '/';
  if (fileName.empty()) {
    AddNames(names, directory + kUntitledName);
    return names;
  }
  AddNames(names, std::string(fileName));
  platform::PathParts parts = platform::SplitPath(fileName);
  // The fallback comes second, and is left out when it is the file's own directory, as it would
  // repeat the same ten names.
  if (parts.directory != directory) AddNames(names, directory + parts.name + parts.extension);
  return names;
}

std::vector<RescuedText> RescueChangedTexts(std::string_view fallbackDirectory) {
  std::vector<RescuedText> rescued;
  ui::Desktop* desktop = ServiceDesktop();
  if (desktop == nullptr) return rescued;
  desktop->forEach([&](ui::View* view) {
    auto* window = dynamic_cast<EditWindow*>(view);
    if (window == nullptr || window->editor == nullptr || window->isClipboardWindow()) return;
    const FileEditor& editor = *window->editor;
    if (!editor.modified) return;
    // A text that could not be written under any name is missing from the result.
    if (std::string copy = RescueText(editor.fileName, editor.text(), fallbackDirectory); !copy.empty())
      rescued.push_back({editor.fileName, copy});
  });
  return rescued;
}

}  // namespace editor

#pragma once
// An EditWindow is the desktop window of one FileEditor: a frame titled
// with the file's name, the editor inside it, and the editor's two scroll
// bars and indicator, which show while the editor is active. The window of
// the clipboard's editor is never closed, only hidden.

#include <cstdint>
#include <string>
#include <string_view>

#include "config/help_contexts.h"
#include "editor/desktop_window.h"

namespace editor {

class FileEditor;

// The help context of editor windows.
using config::kHelpEditWindow;

class EditWindow : public DesktopWindow {
 public:
  EditWindow();  // for object streams
  // A tileable window with the given number on fileName, which its editor
  // loads at once (empty: an untitled text). Whether that worked is
  // valid(cmValid); the editor has told the user when it did not.
  EditWindow(const ui::Rect& bounds, std::string_view fileName, int number);

  FileEditor* editor = nullptr;

  bool isClipboardWindow() const;
  // Puts a new editor on fileName in place of the present one, keeping the
  // scroll bars and the indicator. When the new file cannot be loaded the
  // window keeps its editor and text, and the answer is false.
  bool replaceEditor(std::string_view fileName);

  WindowKind kind() const override { return WindowKind::kEditor; }
  // Not stored: the clipboard's title, the file's name, or the untitled
  // text's title, at most maxSize characters.
  std::string getTitle(int maxSize) override;
  // The clipboard's window hides; any other closes once its editor agrees
  // (the save question).
  void close() override;
  // Answers the search for a file's window and redraws its frame when the
  // file's name changed.
  void handleEvent(ui::Event& event) override;

  // The window's record, whose subview references end with the editor's. A
  // record without an editor is refused.
  std::uint16_t streamTypeId() const override;
  bool read(ui::ObjectReader& in) override;

 protected:
  void writeSubviewRefs(ui::ObjectWriter& out) const override;
  void readSubviewRefs(ui::ObjectReader& in) override;
};

}  // namespace editor

#pragma once
// A FileEditor is the EditorView that edits one file: it loads it, saves it
// safely (optionally keeping the previous version as ".BAK"), asks about
// unsaved changes before it goes away, reads a file into the text or writes
// the selection to one, and remembers its file, cursor, selection and
// bookmarks in the desktop file.

#include <string>
#include <string_view>

#include "editor/editor_view.h"
#include "platform/paths.h"

namespace editor {

// The longest file name the editor keeps: any the system takes.
inline constexpr std::size_t kMaxFileNameLength = platform::kMaxPathLength;

// Buffers grow in steps of this many bytes; a request above
// kLastCapacityStep gets the whole kMaxTextSize.
inline constexpr TextPos kCapacityStep = 4096;
inline constexpr TextPos kLastCapacityStep = 61440;
// The capacity a buffer of n bytes gets.
TextPos RoundCapacity(TextPos n);

class FileEditor : public EditorView {
 public:
  FileEditor();  // for object streams
  // An editor on fileName (made a full path; empty for an untitled text),
  // which is loaded at once. A file that does not exist gives an empty
  // text that the first save creates. When loading fails (too large,
  // unreadable) the request was made and valid(cmValid) answers false.
  FileEditor(const ui::Rect& bounds, ui::ScrollBar* hScrollBar, ui::ScrollBar* vScrollBar,
             EditIndicator* indicator, std::string_view fileName);
  ~FileEditor() override;

  std::string fileName;  // full path, or empty for an untitled text

  bool loadFile();
  bool saveFile();
  bool save();    // saveAs for an untitled text, saveFile otherwise
  bool saveAs();  // asks for a name (request 6), then saveFile
  // Inserts the file the user names (request 13) at the cursor.
  void readBlock();
  // Writes the selection to the file the user names (request 13).
  void writeBlock();

  // cmValid: whether the file could be loaded. Any other command (closing,
  // quitting): true when the text is unchanged or the user answered the
  // save question so that nothing is lost.
  bool valid(std::uint16_t command) override;
  void handleEvent(ui::Event& event) override;
  void doneBuffer() override;
  bool initBuffer() override;
  bool setCapacity(TextPos newSize) override;
  void updateCommands() override;

  // The editor's record, then the file name (a length byte and the
  // characters) and selection start, selection end and cursor (16 bits
  // each). Loading reads the file again and restores the selection when it
  // still lies inside the text.
  std::uint16_t streamTypeId() const override;
  void write(ui::ObjectWriter& out) const override;
  bool read(ui::ObjectReader& in) override;
};

}  // namespace editor

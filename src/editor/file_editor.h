#pragma once
// A FileEditor is the EditorView that edits one file: it loads it, saves it
// safely (optionally keeping the previous version as ".BAK"), asks about
// unsaved changes before it goes away, reads a file into the text or writes
// the selection to one, and remembers its file, cursor, selection and
// bookmarks in the desktop file.

#include <string>
#include <string_view>

#include "editor/editor_view.h"

namespace editor {

// The longest file name the editor keeps (it is stored with a length byte).
inline constexpr std::size_t kMaxFileNameLength = 255;

// Buffers grow in steps of this many bytes, up to kMaxTextSize.
inline constexpr TextPos kCapacityStep = 4096;
// A text of at least this many bytes gets room to grow beyond what it
// needs (an eighth of its size), so that typing into it does not move the
// whole text at every step; its buffer shrinks again only once a quarter
// of it stands empty.
inline constexpr TextPos kRoomyTextSize = 64 * 1024;
// The capacity a buffer of n bytes gets: n rounded up to a whole step.
TextPos RoundCapacity(TextPos n);
// The capacity a buffer that must hold n bytes grows or shrinks to: with
// the room a large text gets.
TextPos RoomyCapacity(TextPos n);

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

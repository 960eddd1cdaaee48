#pragma once
// A FileEditor is the EditorView that edits one file: it loads it, saves it
// safely (optionally keeping the previous version as ".BAK"), asks about
// unsaved changes before it goes away, reads a file into the text or writes
// the selection to one, and remembers its file, cursor, selection and
// bookmarks in the desktop file.

#include <optional>
#include <string>
#include <string_view>

#include "editor/editor_view.h"
#include "platform/file_identity.h"
#include "platform/paths.h"

namespace editor {

// The longest file name the editor keeps: any the system takes.
inline constexpr std::size_t kMaxFileNameLength = platform::kMaxPathLength;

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
  // Writes the text over the file. When another program changed the file
  // since it was loaded or saved here, the user is asked first (request
  // 15); anything but yes leaves the file and the text as they are. A
  // read-only file is refused (request 2, permission denied) before any
  // backup is made.
  bool saveFile();
  bool save();    // saveAs for an untitled text, saveFile otherwise
  bool saveAs();  // asks for a name (request 6), then saveFile
  // Inserts the file the user names (request 13) at the cursor.
  void readBlock();
  // Writes the selection to the file the user names (request 13).
  void writeBlock();

  // Whether the file on disk is another one, or another version, than the
  // one the text was loaded from or last saved to. A file that is gone
  // does not count: saving only creates it again.
  bool changedOnDisk() const;
  // Reads the file again when its text is unchanged here and the file on
  // disk changed; the cursor stays on its line. A file that cannot be read
  // now leaves the text as it is. True when the text was read again.
  bool reloadIfChangedOnDisk();
  // The version of the file the text belongs to (nothing for a file that
  // was not there), so that a text kept elsewhere can take it back.
  const std::optional<platform::FileIdentity>& diskIdentity() const { return diskIdentity_; }
  void setDiskIdentity(const std::optional<platform::FileIdentity>& identity) { diskIdentity_ = identity; }

  // cmValid: whether the file could be loaded. Any other command (closing,
  // quitting): true when the text is unchanged or the user answered the
  // save question so that nothing is lost. Before a program run
  // (cmCloseForRun) "no" leaves the text changed, for the shell keeps it
  // across the run; only closing with "no" throws it away. The shell's end
  // for the run (cmEndForRun) asks nothing more.
  bool valid(std::uint16_t command) override;
  void handleEvent(ui::Event& event) override;
  void doneBuffer() override;
  bool initBuffer() override;
  bool setCapacity(TextPos newSize) override;
  void updateCommands() override;
  // Coming to the front shows a file changed meanwhile as it is now.
  void setState(std::uint16_t aState, bool enable) override;

  // The editor's record, then the file name (a length byte and the
  // characters) and selection start, selection end and cursor (16 bits
  // each). Loading reads the file again and restores the selection when it
  // still lies inside the text.
  std::uint16_t streamTypeId() const override;
  void write(ui::ObjectWriter& out) const override;
  bool read(ui::ObjectReader& in) override;

 private:
  std::optional<platform::FileIdentity> diskIdentity_;
};

}  // namespace editor

#pragma once
// The file viewer: a read-only desktop window that shows a text file line
// by line with a highlighted line cursor and a simple line search. The
// shell shows the TeX log in one; there Enter jumps to the message at the
// cursor's line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/desktop_window.h"
#include "platform/bounded_string.h"
#include "ui/scroll_bar.h"

namespace editor {

// Part of the desktop file's format: never change or reuse a number.
enum FileViewerStreamType : std::uint16_t {
  // The line collection. The lines are never stored (a viewer reads its
  // file again), so nothing is registered for it; the number stays taken.
  kStreamViewerLines = 5002,
  kStreamFileViewer = 5003,
  kStreamFileViewerWindow = 5004,
};

// The search of every file viewer: the options (bit 0x0001 case-sensitive,
// 0x0002 whole words only; the find dialog's other options do nothing
// here) and the text, kept in upper case when the search ignores case.
struct ViewerSearch {
  std::uint16_t flags = 0x0001;
  platform::BoundedString<79> text;
};
ViewerSearch& viewerSearch();

// The most a viewer holds of a file: its first kMaxViewerLines lines or
// kMaxViewerBytes bytes, whichever comes first. What lies beyond is not
// read, and a last line says that the file was cut.
inline constexpr std::size_t kMaxViewerLines = 1000000;
inline constexpr std::int64_t kMaxViewerBytes = 64 * 1024 * 1024;  // as much as an editor holds

// The lines a viewer shows, kept as one text and where each line begins,
// so that a file of many short lines takes little more memory than the
// file itself.
class ViewerLines {
 public:
  std::size_t size() const { return starts_.size(); }
  bool empty() const { return starts_.empty(); }
  std::string_view operator[](std::size_t index) const;
  void clear();
  // Makes room for lines lines of bytes bytes at once, so that the growth
  // neither copies nor holds twice what is needed.
  void reserve(std::size_t lines, std::size_t bytes);
  void append(std::string_view line);
  // Gives back what the growth left unused.
  void shrink();
  // The bytes held, for the tests and the benchmark.
  std::size_t bytesHeld() const { return text_.capacity() + starts_.capacity() * sizeof(std::uint32_t); }
  // The lines as strings.
  std::vector<std::string> strings() const;

 private:
  std::string text_;
  std::vector<std::uint32_t> starts_;
};

// A FileViewer is the inside of a viewer window: the lines of one file,
// scrolled by the window's two scroll bars, with one of them highlighted.
class FileViewer : public ui::Scroller {
 public:
  FileViewer();  // for object streams
  FileViewer(const ui::Rect& bounds, ui::ScrollBar* hScrollBar, ui::ScrollBar* vScrollBar);
  ~FileViewer() override;

  // The file's lines, each at most 255 bytes; a file that ends with a line
  // feed has an empty last line. Of a file larger than a viewer holds, the
  // first lines and then the line that says so.
  ViewerLines lines;
  // The file was larger than a viewer holds.
  bool cut = false;
  // Index (from 0) of the highlighted line.
  int currentLine = 0;
  // The last load succeeded.
  bool loaded = false;
  // The file loaded last (a full path).
  std::string fileName;

  // Reads fileName into lines; false (and no lines) when it cannot be
  // read. The line cursor stays where it was, within the new lines.
  bool loadLines(const std::string& name);
  // Reads the file again when it changed since it was loaded (size or
  // time); true when it did and could be read.
  bool reloadIfChanged();
  // Makes line the highlighted one and the first one shown.
  void goToLine(int line);
  // Finds the next line after the cursor's that holds the search text,
  // going on from the first line after the last, and makes it the
  // cursor's; tells the user when no line holds it.
  bool search();

  void draw(ui::DrawContext& dc) override;
  void handleEvent(ui::Event& event) override;
  void setState(std::uint16_t aState, bool enable) override;
  // cmValid: whether the file could be loaded.
  bool valid(std::uint16_t command) override;

  // The scroller's record, then the line cursor (16 bits); the lines come
  // from the file again.
  std::uint16_t streamTypeId() const override { return kStreamFileViewer; }
  void write(ui::ObjectWriter& out) const override;
  bool read(ui::ObjectReader& in) override;

 private:
  void runFindDialog();
  // Enter: makes the message at the cursor's line of the TeX log the
  // current one and asks the application to show it.
  void goToLogMessage();
  // Keeps the cursor on a line and in view.
  void showCurrentLine();
  // Takes the lines just read: their stamp, the scroll limits, the cursor.
  void takeLines(int longest);
  void updateCommands();

  bool afterPrefix_ = false;  // the key before was the Ctrl-Q prefix
  std::int64_t loadedSize_ = -1;
  std::int64_t loadedTime_ = -1;
};

// A FileViewerWindow is the desktop window of a FileViewer, titled with
// the file's full path.
class FileViewerWindow : public DesktopWindow {
 public:
  FileViewerWindow();  // for object streams
  // A tileable cyan window with the given number on fileName (made a full
  // path), whose viewer loads it at once; whether that worked is
  // valid(cmValid).
  FileViewerWindow(const ui::Rect& bounds, std::string_view fileName, int number);

  FileViewer* viewer = nullptr;

  WindowKind kind() const override { return WindowKind::kFileViewer; }
  // Answers the search for the viewer of a file (cmFindViewer).
  void handleEvent(ui::Event& event) override;

  // The window's record, whose subview references end with the viewer's.
  // Loading reads the file named by the title again; a window whose file
  // cannot be read is not valid and is dropped. The title is stored with a
  // length byte: a window whose file name is longer fails the writer
  // rather than coming back as another file.
  std::uint16_t streamTypeId() const override { return kStreamFileViewerWindow; }
  void write(ui::ObjectWriter& out) const override;
  bool read(ui::ObjectReader& in) override;

 protected:
  void writeSubviewRefs(ui::ObjectWriter& out) const override;
  void readSubviewRefs(ui::ObjectReader& in) override;
};

// The viewer window that shows the file fullName, or nullptr.
FileViewerWindow* FindFileViewer(const std::string& fullName);

// Brings the viewer of fileName (made a full path) to the front, or opens
// one at NewWindowBounds; nullptr, after telling the user, when the file
// cannot be read.
FileViewerWindow* ViewFile(std::string_view fileName);

// Registers the viewer's window and its interior for the desktop file.
void RegisterFileViewerStreamTypes(ui::StreamRegistry& registry);

}  // namespace editor

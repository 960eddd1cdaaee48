#pragma once
// The outline: a window listing the headings (\part, \chapter, \section,
// \subsection) and \labels of the main document across the files it
// \inputs and \includes, in reading order. Enter or a double click opens
// the file at the heading. It is read again when a text is saved and
// after every run.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/desktop_window.h"
#include "editor/tex_commands.h"
#include "ui/list_viewer.h"

namespace editor {

// Part of the desktop file's format: never change or reuse a number.
enum OutlineStreamType : std::uint16_t {
  kStreamOutlineView = 5007,
  kStreamOutlineWindow = 5008,
};

// What an outline entry is; the order is the depth of the headings.
enum class OutlineLevel : std::uint8_t { kPart, kChapter, kSection, kSubsection, kLabel };

// One heading or label, where it stands.
struct OutlineEntry {
  OutlineLevel level = OutlineLevel::kSection;
  std::string fileName;  // full path
  int line = 0;          // 1-based
  std::string title;     // the heading's text, or the label's name
};

// The document the outline and the completion read: the main document,
// else the current file, as a full path; empty when neither is set.
std::string MainDocument();

// The file an \input or \include argument names, relative to the main
// document's directory: the name as it is when it exists, else with ".tex"
// (always with ".tex" for \include). Empty for an empty name.
std::string IncludedFile(const std::string& argument, const std::string& directory, bool include);

// Calls visit for every wanted control word of the document that starts in
// mainFile, in reading order: \input and \include are followed where they
// stand (relative to its directory). A file that cannot be read, is read
// already or lies deeper than a few levels of inclusion is passed over.
using DocumentVisitor = std::function<void(const std::string& fileName, const TeXCommand& command)>;
void ScanDocument(const std::string& mainFile, const std::function<bool(std::string_view)>& wanted,
                  const DocumentVisitor& visit);

// The entries of the document that starts in mainFile (a full path),
// following \input and \include relative to its directory. A file that
// cannot be read, or is read already, is passed over; so is a file deeper
// than a few levels of inclusion.
std::vector<OutlineEntry> ScanOutline(const std::string& mainFile);

// The line the window shows for an entry: indented by its level, with the
// file (relative to baseDirectory when below it) and line.
std::string OutlineEntryText(const OutlineEntry& entry, const std::string& baseDirectory);

class OutlineView : public ui::ListViewer {
 public:
  OutlineView();  // for object streams
  OutlineView(const ui::Rect& bounds, ui::ScrollBar* hScrollBar, ui::ScrollBar* vScrollBar);
  std::string getText(int item, int maxLen) override;
  // Enter, a double click: the file opens at the entry's line.
  void selectItem(int item) override;
  void handleEvent(ui::Event& event) override;
  void setEntries(std::vector<OutlineEntry> entries, const std::string& baseDirectory);
  // Reads the entries of the main document afresh.
  void readDocument();
  // A list back from the desktop file reads the document when it is
  // first drawn.
  void draw(ui::DrawContext& dc) override;
  const std::vector<OutlineEntry>& entries() const { return entries_; }
  std::uint16_t streamTypeId() const override { return kStreamOutlineView; }

 private:
  // setEntries without drawing.
  void fill(std::vector<OutlineEntry> entries, const std::string& baseDirectory);

  std::vector<OutlineEntry> entries_;
  std::vector<std::string> texts_;
  bool unread_ = false;
};

class OutlineWindow : public DesktopWindow {
 public:
  OutlineWindow();  // for object streams
  explicit OutlineWindow(int number);
  WindowKind kind() const override { return WindowKind::kOutline; }
  OutlineView* list() const;
  // A saved text (bcTextSaved) reads the outline again.
  void handleEvent(ui::Event& event) override;
  std::uint16_t streamTypeId() const override { return kStreamOutlineWindow; }
};

void RegisterOutlineStreamTypes(ui::StreamRegistry& registry);

// The outline on the desktop, or nullptr.
OutlineWindow* FindOutline();

// Opens the outline (or brings it to the front), read afresh.
void ShowOutline();

// Reads the outline again, when there is one.
void RefreshOutline();

}  // namespace editor

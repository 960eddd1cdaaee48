/*
 * Reads the main document and the files it includes, and shows its headings and labels as rows
 * that lead to their lines. ScanDocument walks the files depth-first and calls a visitor for the
 * wanted commands; ScanOutline uses it to collect entries, which OutlineView::fill turns into row
 * texts. A view made for an object stream starts unread and fills itself at its first draw, while
 * others are filled by RefreshOutline. Row numbers index both entries_ and texts_, so the two must
 * be replaced together.
 */
#include "editor/outline.h"

#include <algorithm>
#include <set>

#include "config/help_contexts.h"
#include "config/message_texts.h"
#include "config/settings.h"
#include "editor/editor_commands.h"
#include "editor/tex_commands.h"
#include "editor/window_services.h"
#include "platform/file_info.h"
#include "platform/paths.h"
#include "platform/read_stream.h"
#include "ui/desktop.h"
#include "ui/object_stream.h"
#include "ui/scroll_bar.h"

namespace editor {

namespace {

// The rows of a new outline: the left part of the desktop.
constexpr int kOutlineColumns = 40;
// How deep \input may nest before the outline stops following it.
constexpr int kMaxDepth = 16;
// A source larger than this is no TeX text the outline reads.
constexpr std::size_t kMaxSourceSize = 16u << 20;
constexpr int kIndentPerLevel = 2;

// The control words the outline reads and what they are.
struct OutlineWord {
  std::string_view name;
  OutlineLevel level;
};
constexpr OutlineWord kHeadingWords[] = {
    {"part", OutlineLevel::kPart},         {"chapter", OutlineLevel::kChapter},
    {"section", OutlineLevel::kSection},   {"subsection", OutlineLevel::kSubsection},
    {"label", OutlineLevel::kLabel},
};
constexpr std::string_view kInputWord = "input";
constexpr std::string_view kIncludeWord = "include";

// The pointer leads into the constant table and stays valid. ScanOutline uses nullptr as the sign
// that a word is not wanted.
const OutlineWord* FindHeadingWord(std::string_view name) {
  for (const OutlineWord& word : kHeadingWords)
    if (word.name == name) return &word;
  return nullptr;
}

// Reads one file, following its inclusions depth-first.
void ScanFile(const std::string& fileName, const std::string& directory, int depth, std::set<std::string>& seen,
              const std::function<bool(std::string_view)>& wanted, const DocumentVisitor& visit) {
  // The depth is tested first, so a file refused for its depth is not marked as seen and can still
  // be read through a shorter chain. Names stay in seen for the whole scan: this ends circles such
  // as a including b including a, and a file included twice is reported once.
  if (depth > kMaxDepth || !seen.insert(fileName).second) return;
  std::optional<platform::FileInfo> info = platform::GetFileInfo(fileName);
  // The size is tested before reading, so that a file over 16 MiB is never loaded.
  if (!info || !(info->attributes & platform::kAttrArchive) || info->size > static_cast<std::int64_t>(kMaxSourceSize))
    return;
  std::string text;
  if (!platform::ReadWholeFile(fileName, text)) return;
  // Inclusions are let through whatever the caller wants; otherwise the files below would not be
  // found.
  auto wantedOrInclusion = [&wanted](std::string_view name) {
    return name == kInputWord || name == kIncludeWord || wanted(name);
  };
  // An included file is scanned inside the callback, before the next command of this one. That
  // gives reading order: its headings land between those before and after the \input.
  ForEachTeXCommand(text, wantedOrInclusion, [&](const TeXCommand& command) {
    // Inclusion commands do not reach visit, even if wanted accepts their names.
    if (command.name != kInputWord && command.name != kIncludeWord) {
      visit(fileName, command);
      return;
    }
    // The main document's directory is passed down unchanged, so a nested file's inclusions do not
    // resolve against its own directory.
    std::string included = IncludedFile(command.argument, directory, command.name == kIncludeWord);
    if (!included.empty()) ScanFile(included, directory, depth + 1, seen, wanted, visit);
  });
}

}  // namespace

std::string MainDocument() {
  const config::Settings& s = config::settings();
  std::string name = s.MainFile.str().empty() ? s.CurrentFile.str() : s.MainFile.str();
  // An empty name stays empty, which ScanDocument takes as nothing to read.
  return name.empty() ? name : platform::FullPath(name);
}

std::string IncludedFile(const std::string& argument, const std::string& directory, bool include) {
  if (argument.empty() || !platform::IsUsablePath(argument)) return {};
  std::string name = platform::FullPath(argument, directory);
  // With a file "intro" present, \input gives "intro" but \include gives "intro.tex". The result
  // need not exist; ScanFile passes over what it cannot find.
  if (include || !platform::FileExists(name)) name += ".tex";
  return name;
}

void ScanDocument(const std::string& mainFile, const std::function<bool(std::string_view)>& wanted,
                  const DocumentVisitor& visit) {
  if (mainFile.empty()) return;
  // Made anew for each scan, so a later scan reads every file again.
  std::set<std::string> seen;
  ScanFile(mainFile, platform::SplitPath(mainFile).directory, 0, seen, wanted, visit);
}

std::vector<OutlineEntry> ScanOutline(const std::string& mainFile) {
  std::vector<OutlineEntry> entries;
  ScanDocument(
      mainFile, [](std::string_view name) { return FindHeadingWord(name) != nullptr; },
      [&](const std::string& fileName, const TeXCommand& command) {
        // FindHeadingWord cannot return nullptr here: the filter admits only words of the table,
        // and ScanFile keeps the inclusions to itself. A command with an empty argument gives no
        // entry.
        if (!command.argument.empty())
          entries.push_back({FindHeadingWord(command.name)->level, fileName, command.line, command.argument});
      });
  return entries;
}

std::string OutlineEntryText(const OutlineEntry& entry, const std::string& baseDirectory) {
  // The enum's value is the depth: kSection is 2 and gets 4 spaces, and a label gets 8 under
  // whichever heading it stands.
  std::string text(static_cast<std::size_t>(kIndentPerLevel * static_cast<int>(entry.level)), ' ');
  if (entry.level == OutlineLevel::kLabel)
    text += "[" + entry.title + "]";
  else
    text += entry.title;
  std::string file = entry.fileName;
  if (!baseDirectory.empty() && file.starts_with(baseDirectory)) file.erase(0, baseDirectory.size());
  text += "  " + file + ":" + std::to_string(entry.line);
  return text;
}

// ---------------------------------------------------------------- OutlineView

OutlineView::OutlineView() : ListViewer(ui::Rect(), 1, nullptr, nullptr), unread_(true) {}

OutlineView::OutlineView(const ui::Rect& bounds, ui::ScrollBar* hScrollBar, ui::ScrollBar* vScrollBar)
    : ListViewer(bounds, 1, hScrollBar, vScrollBar) {
  growMode = ui::gfGrowHiX | ui::gfGrowHiY;
}

std::string OutlineView::getText(int item, int) {
  if (item < 0 || item >= static_cast<int>(texts_.size())) return {};
  return texts_[static_cast<std::size_t>(item)];
}

void OutlineView::selectItem(int item) {
  if (item < 0 || item >= static_cast<int>(entries_.size())) return;
  // A copy, so that the file name stays valid should entries_ be refilled while the file opens.
  const OutlineEntry entry = entries_[static_cast<std::size_t>(item)];
  GoToFileLine(entry.fileName, entry.line);
}

void OutlineView::handleEvent(ui::Event& event) {
  if (event.what == ui::evKeyDown && event.key.keyCode == ui::kbEnter && range > 0) {
    clearEvent(event);
    selectItem(focused);
    return;
  }
  ListViewer::handleEvent(event);
}

void OutlineView::setEntries(std::vector<OutlineEntry> entries, const std::string& baseDirectory) {
  fill(std::move(entries), baseDirectory);
  drawView();
}

// Does not draw, so that draw itself can call it.
void OutlineView::fill(std::vector<OutlineEntry> entries, const std::string& baseDirectory) {
  // Any filling cancels the reading that a view from an object stream still had to do.
  unread_ = false;
  entries_ = std::move(entries);
  texts_.clear();
  for (const OutlineEntry& e : entries_) texts_.push_back(OutlineEntryText(e, baseDirectory));
  // Taken before setRange, which may move the focus. The row is kept by number, not by heading:
  // row 7 stays focused with 12 new entries but not with 5.
  const int keep = focused;
  setRange(static_cast<int>(entries_.size()));
  if (keep < range) focusItemNum(keep);
  int longest = 0;
  for (const std::string& t : texts_) longest = std::max(longest, ui::textWidth(t, false));
  if (hScrollBar) hScrollBar->setParams(hScrollBar->value, 0, std::max(0, longest - size.x), size.x, 1);
}

void OutlineView::readDocument() {
  const std::string main = MainDocument();
  setEntries(ScanOutline(main), platform::SplitPath(main).directory);
}

void OutlineView::draw(ui::DrawContext& dc) {
  // Reading waits until the first draw, so that loading a desktop does not depend on the
  // document's files.
  if (unread_) {
    const std::string main = MainDocument();
    // Uses fill and not readDocument, whose drawView would ask for another draw from within this
    // one.
    fill(ScanOutline(main), platform::SplitPath(main).directory);
  }
  ListViewer::draw(dc);
}

// ---------------------------------------------------------------- OutlineWindow

OutlineWindow::OutlineWindow() : DesktopWindow(ui::Rect(), std::string(), ui::wnNoNumber) {}

OutlineWindow::OutlineWindow(int aNumber)
    : DesktopWindow(ui::Rect(), config::GetText(config::kTextOutlineTitle), aNumber) {
  if (ui::Desktop* desktop = ServiceDesktop()) {
    ui::Rect r = desktop->getExtent();
    // A desktop narrower than kOutlineColumns is used in full. As in the bounds of any new window
    // here, this comes before interior() is used.
    r.b.x = std::min(r.b.x, r.a.x + kOutlineColumns);
    changeBounds(r);
  }
  ui::ScrollBar* hBar = standardScrollBar(ui::sbHorizontal | ui::sbHandleKeyboard);
  ui::ScrollBar* vBar = standardScrollBar(ui::sbVertical | ui::sbHandleKeyboard);
  insert(new OutlineView(interior(), hBar, vBar));
  helpCtx = config::hcOutline;
}

OutlineView* OutlineWindow::list() const {
  for (ui::View* v : subviews())
    if (auto* list = dynamic_cast<OutlineView*>(v)) return list;
  return nullptr;
}

void OutlineWindow::handleEvent(ui::Event& event) {
  // The base class goes first and may consume the event; the test below then sees what is left of
  // it.
  DesktopWindow::handleEvent(event);
  if (event.what == ui::evBroadcast && event.message.command == bcTextSaved) RefreshOutline();
}

void RegisterOutlineStreamTypes(ui::StreamRegistry& registry) {
  registry.registerType<OutlineView>(kStreamOutlineView);
  registry.registerType<OutlineWindow>(kStreamOutlineWindow);
}

OutlineWindow* FindOutline() { return FindWindowOfKind<OutlineWindow>(); }

void RefreshOutline() {
  OutlineWindow* window = FindOutline();
  OutlineView* view = window ? window->list() : nullptr;
  if (view != nullptr) view->readDocument();
}

void ShowOutline() {
  OutlineWindow* window = FindOutline();
  if (window == nullptr && ServiceDesktop() != nullptr)
    window = static_cast<OutlineWindow*>(InsertDesktopWindow(new OutlineWindow(NextFreeWindowNumber())));
  if (window == nullptr) return;
  // Also needed for a new window, whose view is empty and not marked unread.
  RefreshOutline();
  window->select();
}

}  // namespace editor

#include "editor/file_viewer.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

#include "config/command_numbers.h"
#include "config/help_contexts.h"
#include "config/message_box.h"
#include "config/settings.h"
#include "config/text_numbers.h"
#include "editor/char_classes.h"
#include "editor/gap_buffer.h"
#include "editor/message_window.h"
#include "editor/search.h"
#include "editor/search_dialogs.h"
#include "editor/search_texts.h"
#include "editor/window_services.h"
#include "logscan/log_messages.h"
#include "logscan/message_stepping.h"
#include "logscan/scan_log.h"
#include "platform/file_info.h"
#include "platform/paths.h"
#include "platform/read_stream.h"
#include "platform/upcase.h"
#include "ui/application.h"
#include "ui/char_width.h"
#include "ui/desktop.h"
#include "ui/screen.h"

namespace editor {

using namespace ::config::commands;

namespace {

// The title index of ShowMessage for an error.
constexpr int kErrorTitle = 1;

// Key characters are told apart by their low five bits, so that a key
// works with Ctrl, as a capital and as a small letter alike.
constexpr char kLowFiveBits = 0x1F;
constexpr char kRepeatSearchKey = 12;  // Ctrl-L, L, l
constexpr char kFindKey = 6;           // Ctrl-F, F, f after the prefix
constexpr char kPrefixKey = 17;        // Ctrl-Q, Q, q

bool IsKey(const ui::KeyEvent& key, char lowBits) {
  const char c = key.charCode();
  return c != 0 && (c & kLowFiveBits) == lowBits;
}

// Whether line holds the search text: its first occurrence counts, which
// with whole words only must not touch a word character on either side.
bool LineMatches(std::string_view line, const ViewerSearch& search) {
  const bool caseSensitive = (search.flags & soCaseSensitive) != 0;
  const std::string text = caseSensitive ? std::string(line) : platform::UpCaseString(line);
  const std::size_t at = text.find(search.text.view());
  if (at == std::string::npos) return false;
  if (!(search.flags & soWholeWords)) return true;
  const std::size_t end = at + search.text.size();
  if (at > 0 && IsWordCharacter(static_cast<std::uint8_t>(text[at - 1]))) return false;
  if (end < text.size() && IsWordCharacter(static_cast<std::uint8_t>(text[end]))) return false;
  return true;
}

// The size and time of a file, or (-1, -1) when it is not there.
std::pair<std::int64_t, std::int64_t> FileStamp(const std::string& name) {
  std::optional<platform::FileInfo> info = platform::GetFileInfo(name);
  if (!info) return {-1, -1};
  return {info->size, info->modifiedSeconds};
}

// Reads the lines of a file, up to what a viewer holds; false when it
// cannot be opened or read. `cut` tells whether the file went on.
bool ReadLines(const std::string& name, ViewerLines& out, int& longest, bool& cut) {
  out.clear();
  longest = 0;
  cut = false;
  platform::ReadStream stream;
  if (!stream.open(name)) return false;
  // Room for the most the file can fill, and the notice: what stays
  // unused is given back at the end.
  const auto most = static_cast<std::size_t>(std::clamp<std::int64_t>(stream.size(), 0, kMaxViewerBytes));
  out.reserve(std::min(most + 2, kMaxViewerLines + 1), most + 2 * platform::kMaxLineLength);
  std::string line;
  // Every read stores a line, the one that meets the end of the file too:
  // a file that ends with a line feed shows an empty last line.
  while (stream.ok()) {
    if (out.size() == kMaxViewerLines || stream.position() >= kMaxViewerBytes) {
      // A file that grows meanwhile is not followed beyond the limit.
      cut = stream.position() < stream.size();
      break;
    }
    platform::ReadStreamLine(stream, line);
    longest = std::max(longest, ui::textWidth(line));
    out.append(line);
  }
  // Half a file shown as the whole would mislead.
  if (stream.state() == platform::StreamState::kReadError) {
    out.clear();
    return false;
  }
  if (cut) {
    const std::string notice = config::FormatText(
        config::kTextViewerCut, {static_cast<long>(kMaxViewerLines), static_cast<long>(kMaxViewerBytes >> 20)});
    longest = std::max(longest, ui::textWidth(notice));
    out.append(notice);
  }
  out.shrink();
  return true;
}

}  // namespace

std::string_view ViewerLines::operator[](std::size_t index) const {
  const std::size_t start = starts_[index];
  const std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] : text_.size();
  return std::string_view(text_).substr(start, end - start);
}

void ViewerLines::clear() {
  text_ = std::string();
  starts_ = std::vector<std::uint32_t>();
}

void ViewerLines::reserve(std::size_t lines, std::size_t bytes) {
  starts_.reserve(lines);
  text_.reserve(bytes);
}

void ViewerLines::append(std::string_view line) {
  starts_.push_back(static_cast<std::uint32_t>(text_.size()));
  text_.append(line);
}

void ViewerLines::shrink() {
  // A copy of a nearly full buffer would, for a moment, hold it twice.
  if (text_.capacity() - text_.size() > text_.size() / 4) text_.shrink_to_fit();
  if (starts_.capacity() - starts_.size() > starts_.size() / 4) starts_.shrink_to_fit();
}

std::vector<std::string> ViewerLines::strings() const {
  std::vector<std::string> all;
  all.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) all.emplace_back((*this)[i]);
  return all;
}

ViewerSearch& viewerSearch() {
  static ViewerSearch search;
  return search;
}

// ---------------------------------------------------------------- FileViewer

FileViewer::FileViewer() : Scroller(ui::Rect(), nullptr, nullptr) {}

FileViewer::FileViewer(const ui::Rect& bounds, ui::ScrollBar* hScrollBar, ui::ScrollBar* vScrollBar)
    : Scroller(bounds, hScrollBar, vScrollBar) {
  growMode = ui::gfGrowHiX | ui::gfGrowHiY;
}

FileViewer::~FileViewer() {
  // The commands are the active window's: a viewer behind another window
  // leaves them alone.
  if (getState(ui::sfActive)) {
    disableCommand(cmFindText);
    disableCommand(cmRepeatSearch);
  }
}

bool FileViewer::loadLines(const std::string& name) {
  fileName = name;
  int longest = 0;
  loaded = ReadLines(name, lines, longest, cut);
  if (!loaded) return false;
  takeLines(longest);
  return true;
}

bool FileViewer::reloadIfChanged() {
  if (fileName.empty() || FileStamp(fileName) == std::make_pair(loadedSize_, loadedTime_)) return false;
  // A file that cannot be read now (it is being rewritten, or gone) leaves
  // the lines shown as they were.
  ViewerLines fresh;
  int longest = 0;
  bool freshCut = false;
  if (!ReadLines(fileName, fresh, longest, freshCut)) return false;
  lines = std::move(fresh);
  cut = freshCut;
  loaded = true;
  takeLines(longest);
  return true;
}

void FileViewer::takeLines(int longest) {
  std::tie(loadedSize_, loadedTime_) = FileStamp(fileName);
  setLimit(longest, static_cast<int>(lines.size()));
  showCurrentLine();
}

void FileViewer::showCurrentLine() {
  const int last = std::max(0, static_cast<int>(lines.size()) - 1);
  currentLine = std::clamp(currentLine, 0, last);
  int top = delta.y;
  if (currentLine < top) top = currentLine;
  if (size.y > 0 && currentLine >= top + size.y) top = currentLine - size.y + 1;
  if (top != delta.y) scrollTo(delta.x, top);
  drawView();
}

void FileViewer::goToLine(int line) {
  currentLine = std::clamp(line, 0, std::max(0, static_cast<int>(lines.size()) - 1));
  scrollTo(delta.x, currentLine);
  showCurrentLine();
}

bool FileViewer::search() {
  const ViewerSearch& state = viewerSearch();
  // From the line after the cursor's to the last, then on from the first
  // round to the cursor's own. An empty text is in every line.
  const std::size_t count = lines.size();
  const std::size_t from = static_cast<std::size_t>(std::max(currentLine, 0));
  for (std::size_t step = 1; step <= count; ++step) {
    const std::size_t i = (from + step) % count;
    if (!LineMatches(lines[i], state)) continue;
    currentLine = static_cast<int>(i);
    return true;
  }
  ShowMessage(kErrorTitle, kTextNotFound, {});
  return false;
}

void FileViewer::runFindDialog() {
  ViewerSearch& state = viewerSearch();
  FindRecord record;
  record.options = state.flags;
  std::copy_n(state.text.view().begin(), state.text.size(), record.findText);
  if (ExecDialog(MakeFindDialog(), &record) == ui::cmCancel) return;
  state.flags = record.options;
  std::string text(record.findText);
  state.text = (state.flags & soCaseSensitive) ? text : platform::UpCaseString(text);
  search();
}

void FileViewer::goToLogMessage() {
  logscan::LogState& log = logscan::logState();
  // A log that changed since it was read is read again, and so are its
  // messages, so that the lines shown and the messages agree.
  const bool scannedThis = log.LogFileIndex >= 0 && log.SourceFiles.at(log.LogFileIndex) == fileName;
  if (reloadIfChanged() && scannedThis) log.LogScanned = false;
  if (!log.LogScanned) logscan::ScanTeXLog();
  if (log.LogFileIndex < 0 || log.SourceFiles.at(log.LogFileIndex) != fileName) return;
  log.CurrentMessage = logscan::MessageAtLogLine(currentLine, log);
  if (ui::Application* app = ui::Application::instance()) app->putEvent(ui::Event::command(cmGotoMessage));
}

void FileViewer::draw(ui::DrawContext& dc) {
  const ui::Attr normal = getColor(1);
  const ui::Attr highlighted = getColor(2);
  for (int y = 0; y < size.y; ++y) {
    const int index = delta.y + y;
    const ui::Attr colour = index == currentLine ? highlighted : normal;
    dc.fill(ui::Rect(0, y, size.x, y + 1), U' ', colour);
    if (index < 0 || index >= static_cast<int>(lines.size())) continue;
    const std::u32string shown =
        ui::DropCells(ui::decodeUtf8(std::string(lines[static_cast<std::size_t>(index)])), delta.x);
    dc.text(0, y, std::u32string_view(shown), colour, size.x);
  }
}

void FileViewer::handleEvent(ui::Event& event) {
  Scroller::handleEvent(event);
  switch (event.what) {
    case ui::evMouseDown:
      if (!event.mouse.doubleClick) return;
      currentLine = delta.y + makeLocal(event.mouse.where).y;
      break;
    case ui::evKeyDown: {
      const bool afterPrefix = afterPrefix_;
      afterPrefix_ = false;
      switch (event.key.keyCode) {
        case ui::kbHome: currentLine = 0; break;
        case ui::kbUp: currentLine = std::max(0, currentLine - 1); break;
        case ui::kbPgUp:
          if (currentLine >= size.y) currentLine -= size.y;
          break;
        case ui::kbEnd: currentLine = static_cast<int>(lines.size()) - 1; break;
        case ui::kbDown: ++currentLine; break;
        case ui::kbPgDn: currentLine += size.y; break;
        case ui::kbEnter: goToLogMessage(); break;
        default:
          if (IsKey(event.key, kRepeatSearchKey)) {
            search();
          } else if (afterPrefix && IsKey(event.key, kFindKey)) {
            runFindDialog();
          } else if (IsKey(event.key, kPrefixKey)) {
            afterPrefix_ = true;
          } else {
            return;
          }
      }
      break;
    }
    case ui::evCommand:
      switch (event.message.command) {
        case cmFindText: runFindDialog(); break;
        case cmRepeatSearch: search(); break;
        case cmGoToLineNumber:
          clearEvent(event);
          goToLine(static_cast<int>(event.message.infoLong));
          return;
        default: return;
      }
      break;
    default:
      return;
  }
  clearEvent(event);
  showCurrentLine();
}

void FileViewer::updateCommands() {
  for (std::uint16_t command : {cmFindText, cmRepeatSearch}) {
    if (getState(ui::sfActive))
      enableCommand(command);
    else
      disableCommand(command);
  }
}

void FileViewer::setState(std::uint16_t aState, bool enable) {
  Scroller::setState(aState, enable);
  if (!(aState & ui::sfActive)) return;
  updateCommands();
  // Coming to the front shows the file as it is now.
  if (enable && loaded) reloadIfChanged();
}

bool FileViewer::valid(std::uint16_t command) { return command != ui::cmValid || loaded; }

void FileViewer::write(ui::ObjectWriter& out) const {
  Scroller::write(out);
  out.writePosition(std::max(currentLine, 0));
}

bool FileViewer::read(ui::ObjectReader& in) {
  if (!Scroller::read(in)) return false;
  currentLine = in.readPosition();
  return true;
}

// ---------------------------------------------------------------- FileViewerWindow

FileViewerWindow::FileViewerWindow() : DesktopWindow(ui::Rect(), std::string(), ui::wnNoNumber) {}

FileViewerWindow::FileViewerWindow(const ui::Rect& bounds, std::string_view fileName, int aNumber)
    : DesktopWindow(bounds, platform::FullPath(fileName), aNumber) {
  options |= ui::ofTileable;
  palette = ui::WindowPalette::kCyan;
  helpCtx = config::hcFileViewer;
  ui::ScrollBar* hBar = standardScrollBar(ui::sbHorizontal | ui::sbHandleKeyboard);
  ui::ScrollBar* vBar = standardScrollBar(ui::sbVertical | ui::sbHandleKeyboard);
  viewer = new FileViewer(interior(), hBar, vBar);
  insert(viewer);
  viewer->loadLines(title);
}

void FileViewerWindow::handleEvent(ui::Event& event) {
  DesktopWindow::handleEvent(event);
  if (event.what != ui::evBroadcast || event.message.command != cmFindViewer) return;
  const auto* name = static_cast<const std::string*>(event.message.infoPtr);
  if (name != nullptr && *name == title) clearEvent(event);
}

void FileViewerWindow::writeSubviewRefs(ui::ObjectWriter& out) const {
  DesktopWindow::writeSubviewRefs(out);
  out.writePeerRef(viewer);
}

void FileViewerWindow::readSubviewRefs(ui::ObjectReader& in) {
  DesktopWindow::readSubviewRefs(in);
  in.readPeerRef(&viewer);
}

void FileViewerWindow::write(ui::ObjectWriter& out) const {
  constexpr std::size_t kStoredTitleLength = platform::kMaxPathLength;
  if (title.size() > kStoredTitleLength) {
    out.fail(ui::StreamStatus::kBadData);
    return;
  }
  DesktopWindow::write(out);
}

bool FileViewerWindow::read(ui::ObjectReader& in) {
  viewer = nullptr;
  if (!DesktopWindow::read(in) || viewer == nullptr) return false;
  // The file may have changed, or gone (then the window is dropped).
  viewer->loadLines(title);
  return true;
}

FileViewerWindow* FindFileViewer(const std::string& fullName) {
  std::string name = fullName;
  return dynamic_cast<FileViewerWindow*>(ui::message(ServiceDesktop(), ui::evBroadcast, cmFindViewer, &name));
}

FileViewerWindow* ViewFile(std::string_view fileName) {
  ui::Desktop* desktop = ServiceDesktop();
  if (desktop == nullptr) return nullptr;
  const std::string name = platform::FullPath(fileName);
  if (FileViewerWindow* open = FindFileViewer(name)) {
    open->select();
    open->viewer->reloadIfChanged();
    return open;
  }
  auto* window = static_cast<FileViewerWindow*>(
      ui::Application::instance()->validView(new FileViewerWindow(NewWindowBounds(), name, NextFreeWindowNumber())));
  if (window == nullptr) {
    config::ShowMessageBox(config::kTextCannotShow, {name}, config::kErrorBox);
    return nullptr;
  }
  desktop->insert(window);
  if (window->viewer->cut)
    config::ShowMessageBox(config::kTextViewerCut,
                           {static_cast<long>(kMaxViewerLines), static_cast<long>(kMaxViewerBytes >> 20)},
                           config::kNoticeBox);
  return window;
}

void RegisterFileViewerStreamTypes(ui::StreamRegistry& registry) {
  registry.registerType<FileViewer>(kStreamFileViewer);
  registry.registerType<FileViewerWindow>(kStreamFileViewerWindow);
}

}  // namespace editor

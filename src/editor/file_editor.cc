#include "editor/file_editor.h"

#include <algorithm>

#include "config/settings.h"
#include "config/text_numbers.h"
#include "editor/editor_commands.h"
#include "editor/editor_hooks.h"
#include "editor/editor_streams.h"
#include "editor/window_services.h"
#include "platform/file_identity.h"
#include "platform/file_info.h"
#include "platform/paths.h"
#include "platform/read_stream.h"
#include "platform/safe_write.h"
#include "ui/desktop.h"
#include "ui/group.h"

namespace editor {

namespace {

// Texts and flags of the block-file dialogs.
using config::kTextReadBlockTitle;
using config::kTextWriteBlockTitle;
using config::kTextBlockFileName;
constexpr std::uint16_t kReadBlockDialogFlags = 0x0011;
constexpr std::uint16_t kWriteBlockDialogFlags = 0x8015;  // asks before replacing a file

constexpr const char* kBackupExtension = ".BAK";

bool MakesBackups() { return (config::settings().EditorFlags & config::kEditorMakeBackup) != 0; }

// A directory new files can be created in.
bool DirectoryWritable(const std::string& fileName) {
  // A name without a directory part is looked up as ".", the current directory.
  std::string directory = platform::SplitPath(fileName).directory;
  std::optional<platform::FileInfo> info = platform::GetFileInfo(directory.empty() ? "." : directory);
  return info && (info->attributes & platform::kAttrDirectory) && !(info->attributes & platform::kAttrReadOnly);
}

// Keeps the file's present content as directory + name + ".BAK". Whatever
// fails here (no such file yet, unreadable, no room) leaves the saving to
// go on without a backup.
void MakeBackup(const std::string& fileName) {
  std::optional<platform::FileInfo> info = platform::GetFileInfo(fileName);
  if (!info || (info->attributes & platform::kAttrDirectory)) return;
  std::string old;
  if (!platform::ReadWholeFile(fileName, old)) return;
  platform::PathParts parts = platform::SplitPath(fileName);
  std::string backup = parts.directory + parts.name + kBackupExtension;
  // Saving "X.BAK" itself yields the same name as its backup, so no copy is made.
  if (backup == fileName) return;
  (void)platform::SafeWriteFile(backup, old, info->permissions);
}

// The longest name the editor's stream record holds (in its long form).
constexpr std::size_t kStoredFileNameLength = platform::kMaxPathLength;

std::uint16_t ReportFile(int request, const std::string& fileName, std::string reason) {
  FileRequest info{fileName, std::move(reason)};
  return EditorDialog(request, &info);
}

}  // namespace

TextPos RoundCapacity(TextPos n) {
  n = std::clamp<TextPos>(n, 0, kMaxTextSize);
  return std::min(kMaxTextSize, (n + kCapacityStep - 1) / kCapacityStep * kCapacityStep);
}

namespace {

// The spare bytes a text of n bytes is given.
TextPos Room(TextPos n) { return n < kRoomyTextSize ? 0 : n / 8; }

}  // namespace

TextPos RoomyCapacity(TextPos n) { return RoundCapacity(std::min(kMaxTextSize, n + Room(n))); }

FileEditor::FileEditor() = default;

FileEditor::FileEditor(const ui::Rect& bounds, ui::ScrollBar* aHScrollBar, ui::ScrollBar* aVScrollBar,
                       EditIndicator* anIndicator, std::string_view aFileName)
    : EditorView(bounds, aHScrollBar, aVScrollBar, anIndicator, 0) {
  if (aFileName.empty()) return;
  fileName = platform::FullPath(aFileName);
  // The load is tried only if the base constructor left a usable buffer. Its result replaces the
  // flag, while fileName stays set even when loading fails.
  if (bufferValid) bufferValid = loadFile();
}

FileEditor::~FileEditor() { doneBuffer(); }

bool FileEditor::initBuffer() { return storage().resize(0); }

void FileEditor::doneBuffer() {
  storage().takeText(0);
  storage().resize(0);
}

bool FileEditor::setCapacity(TextPos newSize) {
  if (newSize > kMaxTextSize) return false;
  if (newSize <= capacity()) {
    // Shrinking moves the text too: a large one keeps its spare room
    // until it would hold twice as much as it gets on growing.
    TextPos most = RoundCapacity(std::min(kMaxTextSize, newSize + 2 * Room(newSize)));
    if (capacity() <= most) return true;
  }
  return storage().resize(RoomyCapacity(newSize));
}

bool FileEditor::loadFile() {
  auto fail = [this](int request, std::string reason) {
    if (request == kRequestOutOfMemory)
      EditorDialog(kRequestOutOfMemory, nullptr);
    else
      ReportFile(request, fileName, std::move(reason));
    setTextLength(0);
    return false;
  };
  if (fileName.size() > kMaxFileNameLength) return fail(kRequestNameTooLong, {});
  if (!platform::IsUsablePath(fileName)) return fail(kRequestReadError, {});
  if (platform::DirectoryExists(fileName)) return fail(kRequestReadError, "it is a directory");

  // Taken before reading: a change made meanwhile is then seen at saving.
  diskIdentity_ = platform::GetFileIdentity(fileName);
  platform::ReadStream stream;
  if (platform::Outcome opened = stream.open(fileName); !opened) {
    // A missing file is a new one; one that exists but cannot be opened
    // must not look empty, or saving would replace it.
    if (platform::FileExists(fileName)) return fail(kRequestReadError, stream.errorText());
    setTextLength(0);
    return true;
  }
  std::int64_t size = stream.size();
  if (size > kMaxTextSize || !setCapacity(static_cast<TextPos>(size))) return fail(kRequestOutOfMemory, {});
  auto length = static_cast<TextPos>(size);
  std::size_t read = stream.read(storage().tail(length));
  // A file that grew while it was read would be saved back cut short.
  char more = 0;
  bool grew = stream.ok() && stream.readByte(more);
  if (read != static_cast<std::size_t>(length) || grew || stream.state() == platform::StreamState::kReadError) {
    std::string reason = stream.errorText().empty() ? "the file changed while it was read" : stream.errorText();
    return fail(kRequestReadError, reason);
  }
  stream.close();
  setTextLength(length);
  return true;
}

bool FileEditor::changedOnDisk() const {
  std::optional<platform::FileIdentity> now = platform::GetFileIdentity(fileName);
  return now && now != diskIdentity_;
}

bool FileEditor::reloadIfChangedOnDisk() {
  if (modified || !bufferValid || fileName.empty() || isClipboard() || !changedOnDisk()) return false;
  std::optional<platform::FileIdentity> before = platform::GetFileIdentity(fileName);
  std::optional<platform::FileInfo> info = platform::GetFileInfo(fileName);
  if (!before || !info || info->size > kMaxTextSize || (info->attributes & platform::kAttrDirectory)) return false;
  std::string content;
  // A file that is being written now is read at the next chance.
  if (!platform::ReadWholeFile(fileName, content) || platform::GetFileIdentity(fileName) != before) return false;
  if (content.size() > static_cast<std::size_t>(kMaxTextSize)) return false;
  const int line = cursorCell.y + 1;
  const ui::Point scroll = scrollOffset;
  lock();
  if (!setText(content)) {
    unlock();
    return false;
  }
  diskIdentity_ = before;
  setCursorPos(lineNumberToPos(line), 0);
  scrollTo(scroll.x, scroll.y);
  trackCursor(false);
  unlock();
  return true;
}

bool FileEditor::saveFile() {
  if (fileName.empty()) return false;
  // A read-only file is refused before its backup would be replaced.
  if (platform::Outcome writable = platform::CheckDocumentWritable(fileName); !writable) {
    ReportFile(kRequestWriteError, fileName, writable.error());
    return false;
  }
  if (changedOnDisk()) {
    FileRequest request{fileName, {}};
    if (EditorDialog(kRequestChangedOnDisk, &request) != ui::cmYes) return false;
  }
  if (MakesBackups()) MakeBackup(fileName);
  bool canCreate = platform::FileExists(fileName) || DirectoryWritable(fileName);
  if (platform::Outcome written = platform::SaveDocumentFile(fileName, text()); !written) {
    // The text stays here, still changed.
    ReportFile(canCreate ? kRequestWriteError : kRequestCreateError, fileName, written.error());
    return false;
  }
  diskIdentity_ = platform::GetFileIdentity(fileName);
  // What is typed next is a change of the saved text.
  endUndoStep();
  modified = false;
  update(ufIndicator);
  if (ui::Desktop* desktop = ServiceDesktop()) ui::message(desktop, ui::evBroadcast, bcTextSaved, this);
  return true;
}

bool FileEditor::save() { return fileName.empty() ? saveAs() : saveFile(); }

bool FileEditor::saveAs() {
  FileRequest request{fileName, {}};
  if (EditorDialog(kRequestSaveAsName, &request) == ui::cmCancel || request.fileName.empty()) return false;
  std::string chosen = platform::FullPath(request.fileName);
  if (chosen.size() > kMaxFileNameLength) {
    ReportFile(kRequestNameTooLong, chosen, {});
    return false;
  }
  if (!platform::IsUsablePath(chosen)) {
    ReportFile(kRequestCreateError, chosen, {});
    return false;
  }
  fileName = chosen;
  // The user chose the name (and was asked before an existing file).
  diskIdentity_ = platform::GetFileIdentity(fileName);
  if (owner) ui::message(owner, ui::evBroadcast, cmRedrawFrame, this);
  bool saved = saveFile();
  if (isClipboard()) fileName.clear();
  return saved;
}

bool FileEditor::valid(std::uint16_t command) {
  if (command == ui::cmValid) return bufferValid;
  if (!modified || command == cmEndForRun) return true;
  FileRequest request{fileName, {}};
  switch (EditorDialog(fileName.empty() ? kRequestSaveUntitled : kRequestSaveChanged, &request)) {
    case ui::cmYes: return save();
    case ui::cmNo:
      if (command != cmCloseForRun) modified = false;
      return true;
    case ui::cmCancel: return false;
    default: return true;
  }
}

void FileEditor::readBlock() {
  BlockFileRecord record{kTextReadBlockTitle, kTextBlockFileName, kReadBlockDialogFlags, {}};
  if (EditorDialog(kRequestBlockFileName, &record) == ui::cmCancel || record.fileName.empty()) return;
  std::string name = platform::FullPath(record.fileName);
  // Needed because loadFile accepts a missing file as a new, empty text and would report nothing.
  if (!platform::FileExists(name)) {
    ReportFile(kRequestReadError, name, "no such file");
    return;
  }
  FileEditor block(ui::Rect(0, 0, 0, 0), nullptr, nullptr, nullptr, name);
  // The constructor has already told the user why loading failed.
  if (!block.valid(ui::cmValid)) return;
  // The whole text is selected because insertFrom takes the source's selection.
  block.setSelection(0, block.textLength(), false);
  lock();
  insertFrom(block);
  trackCursor(false);
  unlock();
}

void FileEditor::writeBlock() {
  if (!hasSelection()) return;
  BlockFileRecord record{kTextWriteBlockTitle, kTextBlockFileName, kWriteBlockDialogFlags, {}};
  if (EditorDialog(kRequestBlockFileName, &record) == ui::cmCancel || record.fileName.empty()) return;
  // The user confirmed replacing an existing file: it gets the block alone
  // (its old version goes to the backup when backups are on).
  FileEditor block(ui::Rect(0, 0, 0, 0), nullptr, nullptr, nullptr, {});
  if (!block.valid(ui::cmValid) || !block.insertFrom(*this)) return;
  block.fileName = platform::FullPath(record.fileName);
  block.diskIdentity_ = platform::GetFileIdentity(block.fileName);
  block.saveFile();
}

void FileEditor::handleEvent(ui::Event& event) {
  EditorView::handleEvent(event);
  if (event.what != ui::evCommand) return;
  switch (event.message.command) {
    case cmSave: save(); break;
    case cmSaveAs: saveAs(); break;
    // cursorCell.y counts from 0 and the hook gets a number counted from 1: the top row is passed
    // as 1.
    case cmNextMessage: MessageStepHook(fileName, cursorCell.y + 1, true); break;
    case cmPrevMessage: MessageStepHook(fileName, cursorCell.y + 1, false); break;
    case cmReadBlock: readBlock(); break;
    case cmWriteBlock: writeBlock(); break;
    default: return;
  }
  clearEvent(event);
}

void FileEditor::updateCommands() {
  EditorView::updateCommands();
  for (std::uint16_t command : {cmSave, cmSaveAs}) {
    if (getState(ui::sfActive))
      enableCommand(command);
    else
      disableCommand(command);
  }
}

void FileEditor::setState(std::uint16_t aState, bool enable) {
  EditorView::setState(aState, enable);
  if ((aState & ui::sfActive) && enable) reloadIfChangedOnDisk();
}

std::uint16_t FileEditor::streamTypeId() const { return kStreamFileEditor; }

void FileEditor::write(ui::ObjectWriter& out) const {
  EditorView::write(out);
  // The record keeps the name with a length byte: a longer name would come
  // back cut, naming another file, so such a window is not written at all.
  if (fileName.size() > kStoredFileNameLength) {
    out.fail(ui::StreamStatus::kBadData);
    return;
  }
  out.writeString(fileName);
  for (TextPos p : {selectionStart, selectionEnd, cursorPos()}) out.writePosition(std::max<TextPos>(p, 0));
}

bool FileEditor::read(ui::ObjectReader& in) {
  if (!EditorView::read(in)) return false;
  // As long as the record's form holds: the writer stores the name whole.
  fileName = in.readString();
  TextPos start = in.readPosition();
  TextPos end = in.readPosition();
  TextPos cursor = in.readPosition();
  if (!in.ok()) return false;
  if (!fileName.empty() && !platform::IsUsablePath(fileName)) return false;
  if (bufferValid && !fileName.empty()) bufferValid = loadFile();
  restoreBookmarks();
  // A selection beyond the text (the file shrank meanwhile) is dropped.
  if (bufferValid && start <= end && end <= textLength()) {
    const bool cursorAtStart = cursor == start;
    setSelection(restoredPosition(start), restoredPosition(end), cursorAtStart);
    trackCursor(true);
  }
  return true;
}

}  // namespace editor

#include "shell/kept_texts.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "editor/edit_window.h"
#include "editor/file_editor.h"
#include "editor/gap_buffer.h"
#include "editor/rescue.h"
#include "editor/window_services.h"
#include "platform/file_info.h"
#include "platform/file_operations.h"
#include "platform/ownership.h"
#include "platform/read_stream.h"
#include "platform/safe_write.h"
#include "ui/desktop.h"

namespace shell {

namespace {

// The file: the line "QBKEPT 1", then for each text a header line
//   "T nameLength textLength selectionStart selectionEnd cursor known
//    device inode size modified"
// (known 0: the file was not there; the four numbers after it are then 0)
// followed by the name, the text and a line end; last the line "END".
constexpr std::string_view kHeader = "QBKEPT 1\n";
constexpr std::string_view kTextMark = "T ";
constexpr std::string_view kEnd = "END\n";
// More texts than windows a desktop can hold mean damage; so does a file
// larger than that many full texts with their names.
constexpr std::size_t kMaxKeptTexts = 256;
constexpr std::int64_t kMaxFileSize =
    static_cast<std::int64_t>(kMaxKeptTexts) * (editor::kMaxTextSize + editor::kMaxFileNameLength + 200);

// One kept text, as the file holds it.
struct KeptText {
  std::string fileName;
  std::string text;
  editor::TextPos selectionStart = 0;
  editor::TextPos selectionEnd = 0;
  editor::TextPos cursor = 0;
  std::optional<platform::FileIdentity> identity;
};

// The editors of the desktop's windows that hold texts of their own (the
// clipboard's aside), in the desktop's order.
std::vector<editor::FileEditor*> WindowEditors() {
  std::vector<editor::FileEditor*> editors;
  ui::Desktop* desktop = editor::ServiceDesktop();
  if (desktop == nullptr) return editors;
  desktop->forEach([&](ui::View* view) {
    auto* window = dynamic_cast<editor::EditWindow*>(view);
    if (window && window->editor && !window->isClipboardWindow()) editors.push_back(window->editor);
  });
  return editors;
}

void AppendText(std::string& out, const editor::FileEditor& editor) {
  const std::string text = editor.text();
  const auto& identity = editor.diskIdentity();
  platform::FileIdentity known = identity.value_or(platform::FileIdentity{});
  out += kTextMark;
  for (long long n : {static_cast<long long>(editor.fileName.size()), static_cast<long long>(text.size()),
                      static_cast<long long>(editor.selectionStart), static_cast<long long>(editor.selectionEnd),
                      static_cast<long long>(editor.cursorPos()), identity ? 1LL : 0LL})
    out += std::to_string(n) + ' ';
  out += std::to_string(known.device) + ' ' + std::to_string(known.inode) + ' ' + std::to_string(known.size) + ' ' +
         std::to_string(known.modifiedNanoseconds) + '\n';
  out += editor.fileName;
  out += text;
  out += '\n';
}

// Reads one number and the blank or line end after it.
template <typename Number>
bool ReadNumber(std::string_view& s, Number& n, char after) {
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (error != std::errc() || end == s.data() || end == s.data() + s.size() || *end != after) return false;
  s.remove_prefix(static_cast<std::size_t>(end - s.data()) + 1);
  return true;
}

bool InText(editor::TextPos p, std::size_t length) { return p >= 0 && static_cast<std::size_t>(p) <= length; }

// Reads one text from rest; false for anything out of shape.
bool ReadKeptText(std::string_view& rest, KeptText& kept) {
  if (rest.substr(0, kTextMark.size()) != kTextMark) return false;
  rest.remove_prefix(kTextMark.size());
  std::size_t nameLength = 0, textLength = 0;
  int known = 0;
  platform::FileIdentity identity;
  if (!ReadNumber(rest, nameLength, ' ') || !ReadNumber(rest, textLength, ' ') ||
      !ReadNumber(rest, kept.selectionStart, ' ') || !ReadNumber(rest, kept.selectionEnd, ' ') ||
      !ReadNumber(rest, kept.cursor, ' ') || !ReadNumber(rest, known, ' ') ||
      !ReadNumber(rest, identity.device, ' ') || !ReadNumber(rest, identity.inode, ' ') ||
      !ReadNumber(rest, identity.size, ' ') || !ReadNumber(rest, identity.modifiedNanoseconds, '\n'))
    return false;
  if (nameLength > editor::kMaxFileNameLength || textLength > static_cast<std::size_t>(editor::kMaxTextSize) ||
      (known != 0 && known != 1) || rest.size() < nameLength + textLength + 1 || rest[nameLength + textLength] != '\n')
    return false;
  if (!InText(kept.selectionStart, textLength) || !InText(kept.selectionEnd, textLength) ||
      !InText(kept.cursor, textLength) || kept.selectionStart > kept.selectionEnd)
    return false;
  kept.fileName = std::string(rest.substr(0, nameLength));
  kept.text = std::string(rest.substr(nameLength, textLength));
  if (known) kept.identity = identity;
  rest.remove_prefix(nameLength + textLength + 1);
  return true;
}

// All texts of the file, or none when any part of it is out of shape.
std::vector<KeptText> ReadKeptTexts(std::string_view content) {
  std::vector<KeptText> texts;
  if (content.substr(0, kHeader.size()) != kHeader) return {};
  content.remove_prefix(kHeader.size());
  while (content != kEnd) {
    KeptText kept;
    if (texts.size() >= kMaxKeptTexts || !ReadKeptText(content, kept)) return {};
    texts.push_back(std::move(kept));
  }
  return texts;
}

// Puts the kept text into editor as the text the user changed.
bool PutBack(editor::FileEditor& editor, const KeptText& kept) {
  if (!editor.setText(kept.text)) return false;
  // The text belongs to the file as it was before the run: saving asks
  // when the run changed the file.
  editor.setDiskIdentity(kept.identity);
  editor.modified = true;
  bool cursorAtStart = kept.cursor == kept.selectionStart && kept.selectionStart != kept.selectionEnd;
  if (kept.selectionStart != kept.selectionEnd)
    editor.setSelection(kept.selectionStart, kept.selectionEnd, cursorAtStart);
  else
    editor.setCursorPos(kept.cursor, 0);
  editor.trackCursor(true);
  editor.update(editor::ufView);
  return true;
}

}  // namespace

bool KeepUnsavedTexts(const std::string& directory) {
  const std::string path = directory + kKeptTextsFileName;
  std::string content(kHeader);
  bool any = false;
  for (const editor::FileEditor* editor : WindowEditors()) {
    if (!editor->modified) continue;
    AppendText(content, *editor);
    any = true;
  }
  if (!any) {
    platform::DeleteRegularFile(path);
    return true;
  }
  content += kEnd;
  return platform::SafeWritePrivateFile(path, content).ok();
}

void ForgetUnsavedTexts(const std::string& directory) {
  platform::DeleteRegularFile(directory + kKeptTextsFileName);
}

std::vector<std::string> RestoreUnsavedTexts(const std::string& directory) {
  const std::string path = directory + kKeptTextsFileName;
  std::vector<std::string> copies;
  if (!platform::FileExists(path)) return copies;
  std::string content;
  bool usable = platform::CheckOwnFile(path).ok();
  if (auto info = platform::GetFileInfo(path); !info || info->size > kMaxFileSize) usable = false;
  if (usable && !platform::ReadWholeFile(path, content)) usable = false;
  std::vector<KeptText> texts = usable ? ReadKeptTexts(content) : std::vector<KeptText>{};
  // Whatever it held is taken now, or was never to be trusted.
  ForgetUnsavedTexts(directory);

  std::vector<editor::FileEditor*> editors = WindowEditors();
  std::vector<bool> taken(editors.size(), false);
  for (const KeptText& kept : texts) {
    bool placed = false;
    for (std::size_t i = 0; i < editors.size() && !placed; ++i) {
      if (taken[i] || editors[i]->fileName != kept.fileName) continue;
      taken[i] = true;
      placed = PutBack(*editors[i], kept);
    }
    if (placed) continue;
    if (std::string copy = editor::RescueText(kept.fileName, kept.text, directory); !copy.empty())
      copies.push_back(copy);
  }
  return copies;
}

}  // namespace shell

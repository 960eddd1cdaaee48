/*
 * Saves the clipboard's text and selection to a small file and reads them back into a clipboard
 * editor that already exists. KeepClipboard and RestoreClipboard share only the file name and the
 * header layout, so a change to one must be matched in the other. Reading checks everything before
 * the clipboard is touched.
 */
#include "shell/kept_clipboard.h"

#include <charconv>

#include "editor/edit_window.h"
#include "editor/file_editor.h"
#include "editor/window_services.h"
#include "editor/gap_buffer.h"
#include "platform/file_info.h"
#include "platform/file_operations.h"
#include "platform/ownership.h"
#include "platform/read_stream.h"
#include "platform/safe_write.h"
#include "ui/desktop.h"

namespace shell {

namespace {

// The file: a header line "QBCLIP START END" (the selection), then the text.
constexpr std::string_view kMark = "QBCLIP ";

// Takes a number off the front of s; on failure s is left as it was. Blanks are not skipped, but a
// minus sign is accepted, so the caller has to check the range.
bool ReadNumber(std::string_view& s, editor::TextPos& n) {
  auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (error != std::errc() || end == s.data()) return false;
  s.remove_prefix(static_cast<std::size_t>(end - s.data()));
  return true;
}

}  // namespace

void KeepClipboard(const std::string& directory) {
  const std::string path = directory + kClipboardFileName;
  editor::FileEditor* clipboard = editor::Clipboard();
  if (clipboard == nullptr || clipboard->textLength() == 0) {
    // Without this, a later restore would bring back text from an earlier run.
    platform::DeleteRegularFile(path);
    return;
  }
  std::string content(kMark);
  // With "ell" selected in "hello" the file holds "QBCLIP 1 4", a line feed and "hello".
  content += std::to_string(clipboard->selectionStart) + ' ' + std::to_string(clipboard->selectionEnd) + '\n';
  content += clipboard->text();
  platform::SafeWritePrivateFile(path, content);
}

void RestoreClipboard(const std::string& directory) {
  const std::string path = directory + kClipboardFileName;
  editor::FileEditor* clipboard = editor::Clipboard();
  if (clipboard == nullptr || !platform::FileExists(path) || !platform::CheckOwnFile(path)) return;
  auto info = platform::GetFileInfo(path);
  // Checked before reading, so an oversized file is never loaded; the 64 extra bytes leave room
  // for the header.
  if (!info || info->size > editor::kMaxTextSize + 64) return;
  std::string content;
  if (!platform::ReadWholeFile(path, content)) return;
  std::string_view rest(content);
  if (rest.substr(0, kMark.size()) != kMark) return;
  rest.remove_prefix(kMark.size());
  editor::TextPos start = 0, end = 0;
  if (!ReadNumber(rest, start) || rest.empty() || rest.front() != ' ') return;
  rest.remove_prefix(1);
  if (!ReadNumber(rest, end) || rest.empty() || rest.front() != '\n') return;
  rest.remove_prefix(1);
  const auto length = static_cast<editor::TextPos>(rest.size());
  // The selection must lie within the text that was actually read, since a shortened file can
  // still have a well-formed header.
  if (length > editor::kMaxTextSize || start < 0 || start > end || end > length) return;
  if (!clipboard->setText(rest)) return;
  clipboard->setSelection(start, end, false);
  // The focused editor enables pasting when it next updates: now.
  ui::Desktop* desktop = editor::ServiceDesktop();
  if (auto* window = desktop ? dynamic_cast<editor::EditWindow*>(desktop->current) : nullptr; window && window->editor)
    window->editor->updateCommands();
}

}  // namespace shell

/*
 * Finds the page that belongs to the cursor line and runs the previewer at it. ForwardSearch takes
 * the file and line from the current editor window and lets SyncTeXPage read the SyncTeX data in a
 * single pass. The page travels to the previewer through the shared placeholder context, so it
 * must be set before RunProgram and emptied afterwards. A missing editor file or page ends in a
 * notice box instead.
 */
#include "launch/forward_search.h"

#include <charconv>
#include <fstream>
#include <set>

#include "config/message_box.h"
#include "config/message_texts.h"
#include "config/settings.h"
#include "editor/edit_window.h"
#include "editor/file_editor.h"
#include "editor/window_services.h"
#include "launch/placeholders.h"
#include "launch/program_runner.h"
#include "platform/paths.h"
#include "ui/desktop.h"

namespace launch {

namespace {

constexpr std::string_view kInputRecord = "Input:";
// The records of boxes, glue, kerns and math that carry "tag,line".
constexpr std::string_view kBoxRecords = "[(hvxkg$";
constexpr const char* kSyncTeXExtension = ".synctex";

// Reads a decimal number from the front of text.
bool TakeNumber(std::string_view& text, int& n) {
  // Takes "12" from "12,7" and leaves ",7" in text. Without a number in front, both text and n
  // stay as they were, and blanks are not skipped.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

// The nearest line before, at and after the one looked for, with the
// first page each was seen on.
struct Nearest {
  int line = 0;
  int page = 0;
};

}  // namespace

std::optional<int> SyncTeXPage(std::istream& in, const std::string& sourceFile, int line,
                               const std::string& baseDirectory) {
  // A file can have several tags, one for each Input record that names it. A box counts only when
  // its tag was collected earlier in the data.
  std::set<int> tags;
  int page = 0;
  std::optional<Nearest> before, at, after;
  std::string text;
  while (std::getline(in, text)) {
    std::string_view rest(text);
    if (rest.starts_with(kInputRecord)) {
      rest.remove_prefix(kInputRecord.size());
      int tag = 0;
      if (!TakeNumber(rest, tag) || rest.empty() || rest.front() != ':') continue;
      rest.remove_prefix(1);
      // The paths are compared as plain text, so sourceFile must be in the form FullPath gives.
      if (platform::FullPath(rest, baseDirectory) == sourceFile) tags.insert(tag);
      continue;
    }
    if (rest.empty()) continue;
    // "{3" opens page 3, and the boxes that follow belong to it until the next such record. Until
    // the first one page is 0 and boxes are passed over.
    if (rest.front() == '{') {
      rest.remove_prefix(1);
      TakeNumber(rest, page);
      continue;
    }
    if (page == 0 || kBoxRecords.find(rest.front()) == std::string_view::npos) continue;
    rest.remove_prefix(1);
    int tag = 0, boxLine = 0;
    if (!TakeNumber(rest, tag) || rest.empty() || rest.front() != ',') continue;
    rest.remove_prefix(1);
    if (!TakeNumber(rest, boxLine) || !tags.contains(tag)) continue;
    if (boxLine == line) {
      if (!at) at = Nearest{boxLine, page};
    } else if (boxLine < line) {
      if (!before || boxLine > before->line) before = Nearest{boxLine, page};
    } else if (!after || boxLine < after->line) {
      after = Nearest{boxLine, page};
    }
  }
  if (at) return at->page;
  if (before) return before->page;
  if (after) return after->page;
  return std::nullopt;
}

void ForwardSearch(ui::Application&) {
  ui::Desktop* desktop = editor::ServiceDesktop();
  auto* window = desktop ? dynamic_cast<editor::EditWindow*>(desktop->current) : nullptr;
  if (window == nullptr || window->editor == nullptr || window->editor->fileName.empty()) {
    config::ShowMessageBox(config::kTextForwardSearchNoFile, {}, config::kNoticeBox);
    return;
  }
  const std::string source = platform::FullPath(window->editor->fileName);
  const int line = window->editor->cursorCell.y + 1;
  const std::string base = platform::FullPath(ExpandPlaceholders("%PBp"));
  const std::string synctex = base + kSyncTeXExtension;
  std::ifstream in(synctex, std::ios::binary);
  std::optional<int> page;
  // A file that cannot be opened leaves page empty and so ends in the same notice as a line
  // without a page.
  if (in) page = SyncTeXPage(in, source, line, platform::SplitPath(base).directory);
  if (!page) {
    config::ShowMessageBox(config::kTextForwardSearchNoPage, {synctex}, config::kNoticeBox);
    return;
  }
  PlaceholderContext& placeholders = placeholderContext();
  placeholders.previewPage = std::to_string(*page);
  RunProgram(config::settings().ProgramSlots.at(config::kSlotPreviewer), config::SlotCommand(config::kSlotPreviewer));
  // The shell stayed (the daemon ran it, or nothing ran): F8 shows the
  // first page again.
  placeholders.previewPage = "";
}

}  // namespace launch

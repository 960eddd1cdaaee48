/*
 * Deletes the files beside the main document that the checked patterns of the Extensions setting
 * match, and runs the dialog in which those patterns are checked. Both entry points parse
 * Extensions for themselves, so the setting is all that passes between them: the dialog has to
 * store the new checks there before it calls the deletion. Sources are filtered out after the
 * directory search, whatever mask found them.
 */
#include "shell/aux_files_dialog.h"

#include <cctype>
#include <string_view>

#include "config/help_contexts.h"
#include "config/message_box.h"
#include "config/message_texts.h"
#include "config/text_numbers.h"
#include "files/check_list.h"
#include "files/check_list_box.h"
#include "launch/placeholders.h"
#include "platform/directory_search.h"
#include "platform/file_operations.h"
#include "platform/paths.h"
#include "setup/dialog_controls.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/scroll_bar.h"

namespace shell {

namespace {

using ui::Rect;

using config::kTextDeleteAuxFiles;
// Plain files only: no hidden, system or directory entries.
constexpr std::uint8_t kPlainFiles = 0;

// The main document: the main file, or the current file without one.
std::string MainDocument(const config::Settings& s) {
  std::string_view name = s.MainFile.empty() ? s.CurrentFile.view() : s.MainFile.view();
  // An empty name has to stay empty: DeleteAuxiliaryFiles takes it as having no document and
  // deletes nothing.
  return name.empty() ? std::string() : platform::FullPath(name);
}

// The sources are never auxiliary: the document itself and every TeX file
// beside it stay, whatever a pattern matches.
bool IsSourceName(const std::string& name, const platform::PathParts& document) {
  if (name == document.name + document.extension) return true;
  constexpr std::string_view kTeXExtension = ".tex";
  // For a name under four characters the subtraction below would wrap around and substr would
  // throw.
  if (name.size() < kTeXExtension.size()) return false;
  std::string_view extension = std::string_view(name).substr(name.size() - kTeXExtension.size());
  // Only the last four characters are compared, lowered one by one: "Notes.TEX" yields ".TEX" and
  // counts as a source.
  for (std::size_t i = 0; i < extension.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(extension[i])) != kTeXExtension[i]) return false;
  return true;
}

}  // namespace

std::vector<std::string> DeleteAuxiliaryFiles(const config::Settings& s) {
  std::vector<std::string> deleted;
  const std::string document = MainDocument(s);
  if (document.empty()) return deleted;
  const platform::PathParts parts = platform::SplitPath(document);
  launch::PlaceholderContext context = launch::placeholderContext();
  context.settings = &s;
  std::string extensions = s.Extensions.str();
  std::unique_ptr<files::CheckCollection> items = files::ParseCheckList(extensions);
  for (int i = 0; i < items->count(); ++i) {
    if (!items->isChecked(i)) continue;
    launch::PlaceholderExpansion expanded = launch::ExpandPlaceholderSegments(items->item(i), context);
    // A cut name would be another name.
    if (expanded.truncated || expanded.text().empty()) continue;
    platform::PathParts pattern = platform::SplitPath(platform::FullPath(expanded.text(), parts.directory));
    // An item can expand to a path elsewhere, such as "sub/x.aux"; it is then skipped before any
    // search is made.
    if (pattern.directory != parts.directory) continue;
    for (const platform::DirectoryEntry& entry :
         platform::SearchDirectory(parts.directory, pattern.name + pattern.extension, kPlainFiles)) {
      if (IsSourceName(entry.name, parts)) continue;
      std::string path = parts.directory + entry.name;
      // Only a deletion that succeeded is recorded, so the dialog's count leaves out files that
      // could not be removed.
      if (platform::DeleteRegularFile(path)) deleted.push_back(path);
    }
  }
  return deleted;
}

void DeleteAuxFilesDialog(config::Settings& s) {
  ui::Application* app = ui::Application::instance();
  if (!app || !app->desktop) return;
  std::string extensions = s.Extensions.str();
  std::unique_ptr<files::CheckCollection> items = files::ParseCheckList(extensions);
  ui::Dialog d(Rect(10, 4, 70, 21), config::GetText(kTextDeleteAuxFiles));
  d.helpCtx = config::hcDeleteAuxFiles;
  auto* bar = new ui::ScrollBar(Rect(57, 2, 58, 13));
  d.insert(bar);
  auto* list = new files::CheckListBox(Rect(2, 2, 57, 13), bar);
  list->newList(items.get());
  d.insert(list);
  setup::InsertOKButton(d, Rect(46, 14, 58, 16));
  setup::InsertCancelButton(d, Rect(30, 14, 42, 16));
  list->select();
  std::uint16_t result = app->desktop->execView(&d);
  // The list only borrowed the collection, which items still owns and which is needed below to
  // store the checks.
  list->newList(nullptr);
  if (result == ui::cmCancel) return;
  // The checks go back into the local string the items were parsed from, so it can be copied to
  // the setting only after this.
  files::StoreCheckList(*items);
  s.Extensions = extensions;
  const std::vector<std::string> deleted = DeleteAuxiliaryFiles(s);
  config::ShowMessageBox(config::kTextAuxFilesDeleted, {static_cast<int>(deleted.size())}, config::kNoticeBox);
}

}  // namespace shell

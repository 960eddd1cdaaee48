#include "shell/editor_dialog_handler.h"

#include <string>

#include "config/message_box.h"
#include "config/message_texts.h"
#include "config/settings.h"
#include "editor/editor_hooks.h"
#include "editor/message_window.h"
#include "editor/search_dialogs.h"
#include "editor/search_texts.h"
#include "editor/window_services.h"
#include "shell/documents.h"
#include "ui/commands.h"
#include "ui/desktop.h"

namespace shell {

namespace {

using editor::BlockFileRecord;
using editor::FileRequest;

// A message box with the system's reason below the text needs more room
// than the usual one.
constexpr int kReasonBoxWidth = 60;
constexpr int kReasonBoxHeight = 11;
// The question before saving over a file another program changed: yes
// overwrites it, cancel keeps it (title "Confirm").
constexpr std::uint16_t kOverwriteChangedBox = config::mfYesButton | config::mfCancelButton | 3;
// The title index of an information window.
constexpr int kInformationTitle = 0;

// Shows text number Text with the request's file name; when the request
// tells why the system failed, that goes on a line of its own below.
template <int Text, std::uint16_t Flags>
std::uint16_t FileMessage(void* info) {
  const auto* file = static_cast<const FileRequest*>(info);
  const std::string name = file ? file->fileName : std::string();
  if (!file || file->reason.empty()) return config::ShowMessageBox(Text, {name}, Flags);
  ui::Desktop* desktop = editor::ServiceDesktop();
  ui::Rect r(0, 0, kReasonBoxWidth, kReasonBoxHeight);
  if (desktop) r.move((desktop->size.x - kReasonBoxWidth) / 2, (desktop->size.y - kReasonBoxHeight) / 2);
  return config::ShowMessageTextIn(r, config::FormatText(Text, {name}) + "\r\n" + file->reason, Flags);
}

// The user may have asked for changed files to be saved without a question.
std::uint16_t SaveChanged(void* info) {
  if (config::settings().EditorFlags & config::kEditorSaveWithoutAsking) return ui::cmYes;
  return FileMessage<config::kTextSaveModified, config::kQuestionBox>(info);
}

template <int Text>
std::uint16_t Notice(void*) {
  return editor::ShowMessage(kInformationTitle, Text, {});
}

std::uint16_t SaveAsName(void* info) {
  if (info == nullptr) return 0;
  return AskSaveAsName(*static_cast<FileRequest*>(info));
}

std::uint16_t NameTooLong(void* info) {
  const auto* file = static_cast<const FileRequest*>(info);
  return config::ShowNameTooLong(file ? file->fileName : std::string());
}

std::uint16_t BlockFileName(void* info) {
  if (info == nullptr) return 0;
  return AskBlockFileName(*static_cast<BlockFileRecord*>(info));
}

// The find, replace and go-to-line dialogs and the replace question.
template <int Request>
std::uint16_t SearchDialog(void* info) {
  ui::Desktop* desktop = editor::ServiceDesktop();
  if (desktop == nullptr) return ui::cmCancel;
  auto exec = [](ui::Dialog* dialog, void* record) { return editor::ExecDialog(dialog, record); };
  return editor::AnswerSearchRequest(Request, info, *desktop, exec).value_or(0);
}

struct RequestAnswer {
  int request;
  std::uint16_t (*answer)(void* info);
};

constexpr RequestAnswer kAnswers[] = {
    {editor::kRequestOutOfMemory, FileMessage<config::kTextTextTooLarge, config::kErrorBoxOK>},
    {editor::kRequestReadError, FileMessage<config::kTextCannotReadFile, config::kErrorBoxOK>},
    {editor::kRequestWriteError, FileMessage<config::kTextCannotWriteFile, config::kErrorBoxOK>},
    {editor::kRequestCreateError, FileMessage<config::kTextCannotCreateFile, config::kErrorBoxOK>},
    {editor::kRequestNameTooLong, NameTooLong},
    {editor::kRequestSaveChanged, SaveChanged},
    {editor::kRequestSaveUntitled, FileMessage<config::kTextSaveUntitled, config::kQuestionBox>},
    {editor::kRequestSaveAsName, SaveAsName},
    {editor::kRequestFindDialog, SearchDialog<editor::kRequestFindDialog>},
    {editor::kRequestNotFound, Notice<editor::kTextNotFound>},
    {editor::kRequestReplaceDialog, SearchDialog<editor::kRequestReplaceDialog>},
    {editor::kRequestReplacePrompt, SearchDialog<editor::kRequestReplacePrompt>},
    {editor::kRequestLineNumber, SearchDialog<editor::kRequestLineNumber>},
    {editor::kRequestBlockFileName, BlockFileName},
    {editor::kRequestBadPattern, Notice<editor::kTextBadPattern>},
    {editor::kRequestChangedOnDisk, FileMessage<config::kTextChangedOnDisk, kOverwriteChangedBox>},
};

}  // namespace

std::uint16_t EditorDialogHandler(int request, void* info) {
  for (const RequestAnswer& row : kAnswers)
    if (row.request == request) return row.answer(info);
  return 0;
}

}  // namespace shell

#include "shell/documents.h"

#include "config/help_contexts.h"
#include "config/message_texts.h"
#include "config/settings.h"
#include "editor/info_window.h"
#include "files/file_dialog.h"
#include "ui/commands.h"

namespace shell {

namespace {

constexpr const char* kDocumentMask = "*.tex";

// Runs a document file dialog with the mask groups of the current format,
// whose check states the dialog keeps when the user accepts.
std::optional<std::string> RunDocumentDialog(const files::FileDialogRequest& request) {
  config::FormatEntry* format = config::settings().FormatList.at(config::settings().CurrentFormat);
  std::string masks = format ? format->Files.str() : std::string();
  std::optional<std::string> chosen = files::RunFileDialog(request, masks);
  if (chosen && format && masks.size() <= format->Files.kCapacity) format->Files = masks;
  return chosen;
}

}  // namespace

std::uint16_t AskSaveAsName(editor::FileRequest& request) {
  config::Settings& s = config::settings();
  const bool wasCurrent = request.fileName == s.CurrentFile.view();
  std::optional<std::string> chosen =
      RunDocumentDialog({request.fileName, config::kTextSaveAsTitle, config::kTextSaveAsLabel,
                         files::fdOKButton | files::fdReplaceButton | files::fdHelpButton | files::fdConfirmOverwrite,
                         kDocumentHistory, config::hcSaveAs});
  if (chosen) request.fileName = *chosen;
  // A name too long for the setting would, cut, name another file: the
  // current file then stays as it was.
  if (wasCurrent && request.fileName.size() <= s.CurrentFile.kCapacity) s.CurrentFile = request.fileName;
  editor::ShowInfoWindow(false);
  return chosen ? ui::cmOK : ui::cmCancel;
}

std::uint16_t AskBlockFileName(editor::BlockFileRecord& record) {
  std::optional<std::string> chosen = RunDocumentDialog(
      {kDocumentMask, record.titleText, record.labelText, record.flags, kDocumentHistory, config::hcSaveAs});
  if (!chosen) return ui::cmCancel;
  record.fileName = *chosen;
  return ui::cmOK;
}

}  // namespace shell

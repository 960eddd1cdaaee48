/*
 * Keeps the three installed functions in function-local statics, which are built on first use, so
 * a function can be installed even while other globals are still being initialised. Each setter
 * replaces the stored function, and each call tests it for emptiness first, because calling an
 * empty std::function throws.
 */
#include "editor/editor_hooks.h"

#include "ui/commands.h"

namespace editor {

namespace {

EditorDialogFunction& dialogFunction() {
  static EditorDialogFunction function;
  return function;
}

MessageStepFunction& messageStepFunction() {
  static MessageStepFunction function;
  return function;
}

HelpWordFunction& helpWordFunction() {
  static HelpWordFunction function;
  return function;
}

}  // namespace

void SetEditorDialog(EditorDialogFunction function) { dialogFunction() = std::move(function); }

std::uint16_t EditorDialog(int request, void* info) {
  if (!dialogFunction()) return ui::cmCancel;
  return dialogFunction()(request, info);
}

void SetMessageStepHook(MessageStepFunction function) { messageStepFunction() = std::move(function); }

void MessageStepHook(const std::string& fileName, int line, bool forward) {
  if (messageStepFunction()) messageStepFunction()(fileName, line, forward);
}

void SetHelpWordHook(HelpWordFunction function) { helpWordFunction() = std::move(function); }

void HelpWordHook(const std::string& word) {
  if (helpWordFunction()) helpWordFunction()(word);
}

}  // namespace editor

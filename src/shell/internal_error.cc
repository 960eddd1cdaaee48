#include "shell/internal_error.h"

#include <exception>
#include <ostream>
#include <string>

#include "config/message_texts.h"
#include "config/text_numbers.h"

namespace shell {

namespace {

// Runs a hook of the failed shell; a second failure must not hide the first.
void RunHook(const std::function<void()>& hook) {
  if (!hook) return;
  try {
    hook();
  } catch (...) {
  }
}

}  // namespace

int RunGuarded(const std::function<int()>& body, const InternalErrorHooks& hooks, std::ostream& out) {
  std::string what;
  try {
    return body();
  } catch (const std::exception& error) {
    what = error.what();
  } catch (...) {
    what = "?";
  }
  RunHook(hooks.rescueTexts);
  RunHook(hooks.restoreTerminal);
  // Without the message file the error's own words must do.
  std::string text = config::FormatText(config::kTextInternalError, {what});
  out << "quillbox: " << (text.empty() ? what : text) << std::endl;
  return kInternalErrorExitCode;
}

}  // namespace shell

/*
 * Joins the log scanner to the process-wide state, the settings and the hooks of the shell.
 * ScanTeXLog picks the template and the search directories, and ScanLog expands both, opens the
 * log and hands its bytes to ScanLogBytes, which fills the state. Hooks are looked up at the time
 * of each call, and an empty one is skipped or, for templates, replaced by the text itself.
 */
#include "logscan/scan_log.h"

#include <charconv>
#include <optional>

#include "config/message_texts.h"
#include "config/settings.h"
#include "logscan/log_messages.h"
#include "logscan/log_scanner.h"
#include "platform/environment.h"
#include "platform/paths.h"

namespace logscan {

namespace {

// TeX accepts no max_print_line below 60; a huge one is of no use to us.
constexpr std::size_t kMinPrintLine = 60;
constexpr std::size_t kMaxPrintLine = 1 << 20;

std::string Expanded(std::string_view templateText) {
  const ScanHooks& hooks = scanHooks();
  return hooks.expandTemplate ? hooks.expandTemplate(templateText) : std::string(templateText);
}

}  // namespace

ScanHooks& scanHooks() {
  static ScanHooks hooks;
  return hooks;
}

std::string TeXLogTemplate() { return config::settings().UseBigTeX == 0 ? "%ntl" : "%ngl"; }

std::string LogName(std::string_view logTemplate) { return platform::FullPath(Expanded(logTemplate)); }

std::vector<std::size_t> DefaultWrapWidths() {
  std::vector<std::size_t> widths{79, 250};
  std::optional<std::string> value = platform::EnvironmentVariable("max_print_line");
  if (!value) return widths;
  std::size_t width = 0;
  auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), width);
  // The whole value must be a number: "120" gives the widths 79, 250 and 120, while "120x", an
  // empty value or one too large for size_t leaves the two defaults.
  if (error != std::errc() || end != value->data() + value->size()) return widths;
  if (width < kMinPrintLine || width > kMaxPrintLine) return widths;
  if (width != 79 && width != 250) widths.push_back(width);
  return widths;
}

void ScanLog(std::string_view logTemplate, std::string_view searchDirs) {
  const ScanHooks& hooks = scanHooks();
  LogState& state = logState();
  std::string logName = platform::FullPath(Expanded(logTemplate));
  platform::ReadStream stream;
  if (!stream.open(logName)) {  // no log: no message, no window
    // The state is reset here too, so messages of an earlier log do not outlive a failed open.
    StartScanResults(state, logName, false);
    return;
  }
  // Remembered so that the close hook runs only after a window was shown.
  bool waiting = static_cast<bool>(hooks.showWaitWindow);
  if (waiting)
    hooks.showWaitWindow(config::GetText(kTextReadingTeXLog) + "\r\n\x03" + logName, config::GetText(kTextPleaseWait));
  ScanOptions options;
  options.wrapWidths = DefaultWrapWidths();
  options.fileOpened = hooks.fileOpened;
  StreamLogBytes bytes(stream);
  ScanLogBytes(bytes, logName, Expanded(searchDirs), state, options);
  if (waiting && hooks.closeWaitWindow) hooks.closeWaitWindow();
}

void ScanTeXLog() { ScanLog(TeXLogTemplate(), config::settings().TeXInputDirs.view()); }

}  // namespace logscan

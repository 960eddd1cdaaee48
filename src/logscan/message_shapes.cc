#include "logscan/message_shapes.h"

#include "logscan/line_traits.h"

namespace logscan {

namespace {

// The badness words before a box ("Overfull \\hbox").
constexpr std::string_view kBoxBadness[] = {"Overfull \\", "Underfull \\", "Tight \\", "Loose \\"};

// How TeX introduces the text of a runaway argument or definition.
constexpr std::string_view kRunawayLines[] = {
    "Runaway argument?", "Runaway definition?", "Runaway preamble?", "Runaway text?",
};

}  // namespace

bool IsBoxWarning(std::string_view text) {
  for (std::string_view badness : kBoxBadness) {
    if (!text.starts_with(badness.front()) || !StartsWith(text, badness)) continue;
    std::string_view box = text.substr(badness.size());
    return StartsWith(box, "hbox") || StartsWith(box, "vbox");
  }
  return false;
}

bool IsRunaway(std::string_view text) {
  for (std::string_view line : kRunawayLines)
    if (StartsWith(text, line)) return true;
  return false;
}

bool IsContextTop(std::string_view text) {
  if (StartsWith(text, "<") || StartsWith(text, "\\") || StartsWith(text, "...") || StartsWith(text, " ..."))
    return true;
  return text.size() > 2 && StartsWith(text, "l.") && text[2] >= '0' && text[2] <= '9';
}

bool IsTerminalContext(std::string_view text) { return StartsWith(text, "<*>"); }
bool IsFilePrompt(std::string_view text) { return StartsWith(text, "Enter file name:"); }
bool IsFatalEnd(std::string_view text) {
  if (StartsWith(text, "!")) text.remove_prefix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return StartsWith(text, "==> Fatal error occurred");
}

bool IsLaTeXError(std::string_view text) { return text.find(" Error: ") != std::string_view::npos; }

}  // namespace logscan

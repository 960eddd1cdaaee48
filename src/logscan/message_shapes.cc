#include "logscan/message_shapes.h"

#include <array>
#include <cstdint>

#include "logscan/line_traits.h"

namespace logscan {

namespace {

// The badness words before a box ("Overfull \\hbox").
constexpr std::string_view kBoxBadness[] = {"Overfull \\", "Underfull \\", "Tight \\", "Loose \\"};

// How TeX introduces the text of a runaway argument or definition.
constexpr std::string_view kRunawayLines[] = {
    "Runaway argument?", "Runaway definition?", "Runaway preamble?", "Runaway text?",
};

// The levels of TeX's context display that come first after an error's
// message, besides the source and the terminal.
constexpr std::string_view kContextLevels[] = {
    "<argument> ", "<template> ",  "<recently read> ", "<to be read again> ", "<inserted text> ", "<output> ",
    "<everypar> ", "<everymath> ", "<everydisplay> ",  "<everyhbox> ",        "<everyvbox> ",     "<everyjob> ",
    "<everycr> ",  "<mark> ",      "<write> ",
};

// How LaTeX announces the files it loads: "Package: setspace 2022/12/04
// v6.7b set line spacing". The description is no message.
constexpr std::string_view kAnnouncements[] = {"Package: ", "File: ", "Document Class: ", "Language: "};

// Warnings of the engines' PDF backends, which may show TeX's context.
constexpr std::string_view kBackendWarnings[] = {"pdfTeX warning", "warning  (pdf backend)"};

// What LuaTeX writes after the answer E.
constexpr std::string_view kEditRequest = "You want to edit file ";

// A table of prefixes with its entries sorted by their first byte: bit i
// of byFirstByte[c] is set when prefix i begins with c. Most lines are held
// against several tables and begin like none of their prefixes, so a line
// is compared only with the prefixes that begin as it does.
template <std::size_t N>
class PrefixTable {
 public:
  static_assert(N <= 32);
  constexpr explicit PrefixTable(const std::string_view (&prefixes)[N]) : prefixes_(prefixes) {
    for (std::size_t i = 0; i < N; ++i) byFirstByte_[static_cast<unsigned char>(prefixes[i].front())] |= 1u << i;
  }
  // The first of the prefixes that text begins with, or nullptr.
  const std::string_view* find(std::string_view text) const {
    if (text.empty()) return nullptr;
    for (std::uint32_t bits = byFirstByte_[static_cast<unsigned char>(text.front())]; bits != 0; bits &= bits - 1) {
      const std::string_view& prefix = prefixes_[__builtin_ctz(bits)];
      if (StartsWith(text, prefix)) return &prefix;
    }
    return nullptr;
  }

 private:
  const std::string_view (&prefixes_)[N];
  std::array<std::uint32_t, 256> byFirstByte_{};
};

constexpr PrefixTable kBoxBadnessTable(kBoxBadness);
constexpr PrefixTable kRunawayTable(kRunawayLines);
constexpr PrefixTable kContextLevelTable(kContextLevels);
constexpr PrefixTable kAnnouncementTable(kAnnouncements);
constexpr PrefixTable kBackendWarningTable(kBackendWarnings);

}  // namespace

bool IsBoxWarning(std::string_view text) {
  const std::string_view* badness = kBoxBadnessTable.find(text);
  if (!badness) return false;
  std::string_view box = text.substr(badness->size());
  return StartsWith(box, "hbox") || StartsWith(box, "vbox");
}

bool IsRunaway(std::string_view text) { return kRunawayTable.find(text) != nullptr; }

bool IsContextTop(std::string_view text) {
  if (StartsWith(text, "<") || StartsWith(text, "\\") || StartsWith(text, "...") || StartsWith(text, " ..."))
    return true;
  return IsSourceContext(text) || IsActiveCharacterContext(text);
}

bool IsSourceContext(std::string_view text) {
  return text.size() > 2 && StartsWith(text, "l.") && text[2] >= '0' && text[2] <= '9';
}

// One character, of one to four bytes, then its parameters or "->".
bool IsActiveCharacterContext(std::string_view text) {
  if (text.empty() || text.front() == ' ') return false;
  std::size_t length = SequenceLength(text.front());
  if (text.size() < length + 2) return false;
  std::string_view after = text.substr(length);
  return StartsWith(after, "->") || (after.front() == '#' && after[1] >= '1' && after[1] <= '9');
}

bool IsContextStart(std::string_view text) {
  return IsSourceContext(text) || IsTerminalContext(text) || kContextLevelTable.find(text) != nullptr;
}

bool IsAnnouncement(std::string_view text) { return kAnnouncementTable.find(text) != nullptr; }

bool IsBackendWarning(std::string_view text) { return kBackendWarningTable.find(text) != nullptr; }

bool ParseEditRequest(std::string_view text, std::string_view& name, int& line) {
  if (!StartsWith(text, kEditRequest)) return false;
  std::string_view rest = text.substr(kEditRequest.size());
  std::size_t at = rest.rfind(" at line ");
  if (at == std::string_view::npos || at == 0) return false;
  std::size_t digits = at + 9;
  if (digits >= rest.size() || rest[digits] < '0' || rest[digits] > '9') return false;
  name = rest.substr(0, at);
  line = DigitValue(rest, digits, false);
  return true;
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

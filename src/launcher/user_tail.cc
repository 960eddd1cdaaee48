/*
 * Quotes the words that need it, joins them with blanks and checks the length last, so added
 * quotes and blanks count towards the limit.
 */
#include "launcher/user_tail.h"

namespace launcher {

namespace {

bool NeedsQuotes(std::string_view word) {
  return word.empty() || word.find_first_of(" \t\"'") != std::string_view::npos;
}

}  // namespace

std::string QuoteTailWord(std::string_view word) {
  if (!NeedsQuotes(word)) return std::string(word);
  std::string quoted;
  bool inDoubleQuotes = false;
  for (char c : word) {
    if (c == '"') {
      if (inDoubleQuotes) quoted += '"';
      inDoubleQuotes = false;
      // The open run is closed first: a"b comes out as "a"'"'"b".
      quoted += "'\"'";
      continue;
    }
    if (!inDoubleQuotes) quoted += '"';
    inDoubleQuotes = true;
    quoted += c;
  }
  // An empty word becomes two quotes; one ending in a quote has no run left to close.
  if (inDoubleQuotes || quoted.empty()) quoted += quoted.empty() ? "\"\"" : "\"";
  return quoted;
}

std::optional<std::string> BuildUserTail(const std::vector<std::string>& words) {
  std::string tail;
  for (const std::string& word : words) {
    if (!tail.empty()) tail += ' ';
    tail += QuoteTailWord(word);
  }
  if (tail.size() > kMaxUserTailLength) return std::nullopt;
  return tail;
}

}  // namespace launcher

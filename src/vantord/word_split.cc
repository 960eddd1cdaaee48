/*
 * Scans the text once from left to right, building each word from plain characters and quoted
 * stretches until an unquoted blank ends it.
 */
#include "vantord/word_split.h"

namespace vantord {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsQuote(char c) { return c == '"' || c == '\''; }

}  // namespace

std::vector<std::string> SplitWords(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    std::string word;
    while (i < text.size() && !IsBlank(text[i])) {
      // Quotes may open inside a word: a"b c"d becomes the single word ab cd. An empty pair ""
      // still yields an empty word.
      std::size_t close = IsQuote(text[i]) ? text.find(text[i], i + 1) : std::string_view::npos;
      if (close == std::string_view::npos) {
        word.push_back(text[i++]);
        continue;
      }
      word.append(text.substr(i + 1, close - i - 1));
      i = close + 1;
    }
    words.push_back(std::move(word));
  }
  return words;
}

}  // namespace vantord

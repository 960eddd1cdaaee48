/*
 * Cuts text into lines with their keys and joins lines back together. Each line's text is a view
 * into data, which must outlive the result.
 */
#include "xrefseq/index_lines.h"

namespace xrefseq {

std::vector<IndexLine> SplitIndexLines(std::string_view data, const Markup& markup) {
  std::vector<IndexLine> lines;
  auto add = [&](std::string_view text) { lines.push_back(IndexLine{text, KeyOfLine(text, markup)}); };
  std::size_t start = 0;
  // A final line feed adds no empty line: "a\nb\n" gives two lines, as does "a\nb".
  while (start < data.size()) {
    std::size_t feed = data.find('\n', start);
    if (feed == std::string_view::npos) {
      add(data.substr(start));
      break;
    }
    std::size_t end = (feed > start && data[feed - 1] == '\r') ? feed - 1 : feed;
    add(data.substr(start, end - start));
    start = feed + 1;
  }
  return lines;
}

// Every line gets CR LF, even if it came without one.
std::string JoinIndexLines(std::span<const IndexLine> lines) {
  std::size_t size = 0;
  for (const IndexLine& line : lines) size += line.text.size() + 2;
  std::string joined;
  joined.reserve(size);
  for (const IndexLine& line : lines) {
    joined += line.text;
    joined += "\r\n";
  }
  return joined;
}

}  // namespace xrefseq

// Inputs for the configuration reader's fuzz entry: the corpus files (the
// shipped configuration and the reader's test files) changed line by
// line: lines dropped, repeated or swapped, and characters that mean
// something to the reader ("=", "<", blanks, CR, brackets) put in.

#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_driver.h"

namespace {

int Below(std::mt19937& random, int n) { return n <= 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(n)); }

std::vector<std::string> Lines(const FuzzInput& file) {
  std::vector<std::string> lines(1);
  for (std::uint8_t b : file) {
    lines.back() += static_cast<char>(b);
    if (b == '\n') lines.emplace_back();
  }
  return lines;
}

}  // namespace

FuzzInput FuzzRandomInput(std::mt19937& random, const std::vector<FuzzInput>& corpus) {
  static constexpr std::string_view kPieces[] = {"=", "==", " ", "<", "\r", "[", "]", "-1", "65536", "x", "\t",
                                                 "Tool a=b=", "[Programs]", "Format ", "Key0=", "\xC3\xA4"};
  std::vector<std::string> lines = corpus.empty() ? std::vector<std::string>{"[Quillbox V2.7]\r\n"}
                                                  : Lines(corpus[static_cast<std::size_t>(Below(random, static_cast<int>(corpus.size())))]);
  for (int n = Below(random, 8); n >= 0 && !lines.empty(); --n) {
    const std::size_t at = static_cast<std::size_t>(Below(random, static_cast<int>(lines.size())));
    std::string& line = lines[at];
    switch (Below(random, 5)) {
      case 0: lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at)); break;
      case 1: lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), line); break;
      case 2: std::swap(line, lines[static_cast<std::size_t>(Below(random, static_cast<int>(lines.size())))]); break;
      default:
        line.insert(static_cast<std::size_t>(Below(random, static_cast<int>(line.size()) + 1)),
                    kPieces[static_cast<std::size_t>(Below(random, static_cast<int>(std::size(kPieces))))]);
    }
  }
  FuzzInput input;
  for (const std::string& line : lines) input.insert(input.end(), line.begin(), line.end());
  return input;
}

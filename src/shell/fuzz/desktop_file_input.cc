// Inputs for the desktop file reader's fuzz entry: the corpus file (a
// classic desktop file) damaged after its configuration text, by
// overwriting, cutting and inserting bytes, now and then with the long
// form's signature put in front of its records.

#include <algorithm>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_driver.h"

namespace {

int Below(std::mt19937& random, int n) { return n <= 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(n)); }

}  // namespace

FuzzInput FuzzRandomInput(std::mt19937& random, const std::vector<FuzzInput>& corpus) {
  if (corpus.empty()) return {};
  FuzzInput input = corpus[static_cast<std::size_t>(Below(random, static_cast<int>(corpus.size())))];
  constexpr std::string_view kMarker = "[Desktop]\r\n";
  const auto found = std::search(input.begin(), input.end(), kMarker.begin(), kMarker.end());
  const int start = found == input.end() ? 0 : static_cast<int>(found - input.begin() + kMarker.size());
  if (Below(random, 4) == 0) {
    static constexpr std::uint8_t kLongForm[] = {0xFF, 'Q', 'L', 1};
    input.insert(input.begin() + start, std::begin(kLongForm), std::end(kLongForm));
  }
  const int records = static_cast<int>(input.size()) - start;
  for (int n = Below(random, 6); n >= 0 && records > 0; --n) {
    const auto at = static_cast<std::size_t>(start + Below(random, static_cast<int>(input.size()) - start));
    if (at >= input.size()) break;
    switch (Below(random, 4)) {
      case 0: input.resize(at); break;
      case 1: input.insert(input.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(Below(random, 256))); break;
      default: input[at] = static_cast<std::uint8_t>(Below(random, 256));
    }
  }
  return input;
}

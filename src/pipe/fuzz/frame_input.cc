// Random inputs for the frame reader's fuzz target under the plain driver.

#include <cstdint>
#include <random>
#include <vector>

#include "fuzz/fuzz_driver.h"

// An input that mostly holds frames with plausible lengths, so that the
// reader gets past the length field, mixed with plain noise.
std::vector<std::uint8_t> RandomFuzzInput(std::mt19937& random) {
  std::vector<std::uint8_t> input;
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> frames(0, 6);
  std::uniform_int_distribution<int> length(0, 4100);
  for (int i = frames(random); i > 0; --i) {
    int n = random() % 4 == 0 ? length(random) : length(random) % 40;
    input.push_back(static_cast<std::uint8_t>(n & 0xFF));
    input.push_back(static_cast<std::uint8_t>(n >> 8));
    int body = random() % 8 == 0 ? n / 2 : n;  // now and then a frame cut short
    for (int k = 0; k < body; ++k) input.push_back(static_cast<std::uint8_t>(byte(random)));
  }
  for (int i = random() % 4 == 0 ? byte(random) : 0; i > 0; --i) input.push_back(static_cast<std::uint8_t>(byte(random)));
  return input;
}

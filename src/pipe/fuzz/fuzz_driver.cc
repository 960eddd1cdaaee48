// A stand-in for libFuzzer where the compiler has none: feeds the fuzz
// entry the files named on the command line, then random inputs made
// from a fixed seed. Understands libFuzzer's -runs=N and -seed=N.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// An input that mostly holds frames with plausible lengths, so that the
// reader gets past the length field, mixed with plain noise.
std::vector<std::uint8_t> RandomInput(std::mt19937& random) {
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

long NumberOption(std::string_view arg, std::string_view name, long fallback) {
  return arg.substr(0, name.size()) == name ? std::strtol(std::string(arg.substr(name.size())).c_str(), nullptr, 10)
                                             : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  long runs = 10000;
  long seed = 1;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.starts_with("-")) {
      runs = NumberOption(arg, "-runs=", runs);
      seed = NumberOption(arg, "-seed=", seed);
      continue;
    }
    std::ifstream file(argv[i], std::ios::binary);
    std::vector<std::uint8_t> input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  std::mt19937 random(static_cast<std::uint32_t>(seed));
  for (long run = 0; run < runs; ++run) {
    std::vector<std::uint8_t> input = RandomInput(random);
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  std::printf("Done %ld runs\n", runs);
  return 0;
}

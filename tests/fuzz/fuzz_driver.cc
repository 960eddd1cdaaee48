// A stand-in for libFuzzer where the compiler has none: feeds the fuzz
// entry the files named on the command line, then random inputs made by
// the target (RandomFuzzInput) from a fixed seed. Understands libFuzzer's
// -runs=N and -seed=N.

#include "fuzz/fuzz_driver.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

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
    std::vector<std::uint8_t> input = RandomFuzzInput(random);
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  std::printf("Done %ld runs\n", runs);
  return 0;
}

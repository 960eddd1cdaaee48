// A stand-in for libFuzzer where the compiler has none: feeds the fuzz
// entry the files named on the command line (every file of a directory
// named), then the inputs its target's FuzzRandomInput makes from a fixed
// seed. Understands libFuzzer's -runs=N, -seed=N and -max_total_time=S:
// with a time and no -runs it runs until the time is up.

#include "fuzz/fuzz_driver.h"

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::optional<long> NumberOption(std::string_view arg, std::string_view name) {
  if (arg.substr(0, name.size()) != name) return std::nullopt;
  return std::strtol(std::string(arg.substr(name.size())).c_str(), nullptr, 10);
}

void RunFile(const std::filesystem::path& path, std::vector<FuzzInput>& corpus) {
  std::ifstream file(path, std::ios::binary);
  corpus.emplace_back((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(corpus.back().data(), corpus.back().size());
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<long> runs;
  long seed = 1;
  std::optional<long> seconds;
  std::vector<FuzzInput> corpus;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.starts_with("-")) {
      if (std::optional<long> n = NumberOption(arg, "-runs=")) runs = n;
      if (std::optional<long> n = NumberOption(arg, "-seed=")) seed = *n;
      if (std::optional<long> n = NumberOption(arg, "-max_total_time=")) seconds = n;
      continue;
    }
    std::error_code error;
    if (std::filesystem::is_directory(argv[i], error)) {
      for (const auto& entry : std::filesystem::directory_iterator(argv[i], error))
        if (entry.is_regular_file(error)) RunFile(entry.path(), corpus);
    } else {
      RunFile(argv[i], corpus);
    }
  }
  if (!runs && !seconds) runs = 10000;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds.value_or(0));
  std::mt19937 random(static_cast<std::uint32_t>(seed));
  long done = 0;
  for (; !runs || done < *runs; ++done) {
    if (seconds && done % 64 == 0 && std::chrono::steady_clock::now() >= deadline) break;
    FuzzInput input = FuzzRandomInput(random, corpus);
    LLVMFuzzerTestOneInput(input.data(), input.size());
  }
  std::printf("Done %ld runs\n", done);
  return 0;
}

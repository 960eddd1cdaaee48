// Fuzz entry for the frame reader: any byte stream is read frame by frame
// as the daemon reads a connection, and every frame read must encode back
// to exactly the bytes it came from.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "fuzz/fuzz_driver.h"
#include "pipe/frame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namedpipe::MemoryByteSource source(std::span(reinterpret_cast<const char*>(data), size));
  std::size_t consumed = 0;
  namedpipe::Frame frame;
  std::string received;
  for (;;) {
    namedpipe::ReadResult result = namedpipe::ReadFrame(source, {}, frame, received);
    if (result.status != namedpipe::ReadStatus::kFrame) {
      if (result.status == namedpipe::ReadStatus::kFailed || result.status == namedpipe::ReadStatus::kTimedOut)
        std::abort();  // memory never fails nor times out
      if (result.status == namedpipe::ReadStatus::kBadLength &&
          result.length != 0 && result.length <= namedpipe::kMaxFrameLength)
        std::abort();
      return 0;
    }
    std::optional<std::string> bytes = namedpipe::EncodeFrame(frame.code, frame.text);
    if (!bytes || bytes->size() != result.length + 2 || consumed + bytes->size() > size ||
        bytes->compare(0, bytes->size(), reinterpret_cast<const char*>(data) + consumed, bytes->size()) != 0)
      std::abort();
    consumed += bytes->size();
  }
}

// An input that mostly holds frames with plausible lengths, so that the
// reader gets past the length field, mixed with plain noise.
std::vector<std::uint8_t> FuzzRandomInput(std::mt19937& random) {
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

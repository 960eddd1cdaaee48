// Fuzz entry for the frame reader: any byte stream is read frame by frame
// as the daemon reads a connection, and every frame read must encode back
// to exactly the bytes it came from.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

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

// Fuzz entry for the log scanner: any bytes are scanned as a log, in a
// made-up file system where some of the names it tries exist. The scan
// must end, its messages must name known files in log order, and reading
// the same bytes in small pieces must give the same results.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "logscan/log_scanner.h"

namespace {

// A name exists when it ends in ".tex" or ".sty" and its length is odd,
// so that wrapped and extended names are found now and then.
bool MadeUpFileExists(const std::string& path) {
  std::string_view name = path;
  return name.size() % 2 == 1 && (name.ends_with(".tex") || name.ends_with(".sty"));
}

// Hands the bytes out a few at a time, as a log still being written.
class PieceBytes : public logscan::LogBytes {
 public:
  explicit PieceBytes(std::string_view text) : text_(text) {}
  std::size_t read(std::span<char> into) override {
    std::size_t count = into.size() < 5 ? into.size() : 5;
    if (count > text_.size()) count = text_.size();
    for (std::size_t i = 0; i < count; ++i) into[i] = text_[i];
    text_.remove_prefix(count);
    return count;
  }

 private:
  std::string_view text_;
};

logscan::LogState Scan(logscan::LogBytes& bytes) {
  logscan::ScanOptions options;
  options.fileExists = MadeUpFileExists;
  options.keepMessagesOutsideFiles = true;
  logscan::LogState state;
  logscan::ScanLogBytes(bytes, "/log/fuzz.log", "/inputs", state, options);
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  logscan::TextLogBytes whole(text);
  logscan::LogState state = Scan(whole);
  int previous = -1;
  for (const logscan::LogMessage& message : state.MessageList) {
    if (message.FileIndex < 0 || message.FileIndex >= state.SourceFiles.size()) std::abort();
    if (message.LogLine < previous) std::abort();
    previous = message.LogLine;
  }
  if (state.LogFileIndex != 0 || !state.LogScanned) std::abort();
  PieceBytes pieces(text);
  logscan::LogState again = Scan(pieces);
  if (again.MessageList != state.MessageList || again.SourceFiles.names() != state.SourceFiles.names() ||
      again.EditRequested != state.EditRequested)
    std::abort();
  return 0;
}

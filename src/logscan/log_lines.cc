#include "logscan/log_lines.h"

#include <algorithm>
#include <cstring>

namespace logscan {

namespace {

// Large reads: the log is read in big pieces and split in memory.
constexpr std::size_t kReadSize = 64 * 1024;

}  // namespace

std::size_t StreamLogBytes::read(std::span<char> into) {
  return stream_.read(std::span(reinterpret_cast<std::uint8_t*>(into.data()), into.size()));
}

std::size_t StandardInputLogBytes::read(std::span<char> into) {
  return platform::ReadStandardInput(std::span(reinterpret_cast<std::uint8_t*>(into.data()), into.size()));
}

std::size_t TextLogBytes::read(std::span<char> into) {
  std::size_t count = std::min(into.size(), text_.size());
  std::memcpy(into.data(), text_.data(), count);
  text_.remove_prefix(count);
  return count;
}

LogLines::LogLines(LogBytes& bytes) : bytes_(bytes), buffer_(kReadSize) {}

bool LogLines::fill() {
  if (ended_) return false;
  bufferStart_ = 0;
  bufferEnd_ = bytes_.read(std::span(buffer_.data(), buffer_.size()));
  if (bufferEnd_ == 0) ended_ = true;
  return bufferEnd_ > 0;
}

namespace {

// Appends bytes to a line, dropping CRs and keeping at most
// kMaxKeptLineLength of them.
void AppendToLine(LogLine& line, const char* bytes, std::size_t count) {
  const char* end = bytes + count;
  while (bytes < end) {
    const char* cr = static_cast<const char*>(std::memchr(bytes, '\r', static_cast<std::size_t>(end - bytes)));
    const char* stop = cr ? cr : end;
    std::size_t piece = static_cast<std::size_t>(stop - bytes);
    line.length += piece;
    std::size_t room = kMaxKeptLineLength - std::min(kMaxKeptLineLength, line.text.size());
    line.text.append(bytes, std::min(piece, room));
    bytes = cr ? cr + 1 : end;
  }
}

}  // namespace

bool LogLines::readLine(LogLine& line) {
  line.text.clear();
  line.length = 0;
  line.taken = 0;
  line.consumed = false;
  bool anyByte = false;
  for (;;) {
    if (bufferStart_ == bufferEnd_ && !fill()) break;
    anyByte = true;
    const char* start = buffer_.data() + bufferStart_;
    std::size_t available = bufferEnd_ - bufferStart_;
    const char* lf = static_cast<const char*>(std::memchr(start, '\n', available));
    if (lf) {
      AppendToLine(line, start, static_cast<std::size_t>(lf - start));
      bufferStart_ += static_cast<std::size_t>(lf - start) + 1;
      break;
    }
    AppendToLine(line, start, available);
    bufferStart_ = bufferEnd_;
  }
  if (!anyByte) return false;
  line.number = nextNumber_++;
  return true;
}

LogLine* LogLines::peek(std::size_t ahead) {
  while (window_.size() <= ahead) {
    std::unique_ptr<LogLine> line;
    if (!spare_.empty()) {
      line = std::move(spare_.back());
      spare_.pop_back();
    } else {
      line = std::make_unique<LogLine>();
    }
    if (!readLine(*line)) {
      spare_.push_back(std::move(line));
      return nullptr;
    }
    window_.push_back(std::move(line));
  }
  return window_[ahead].get();
}

bool LogLines::next() {
  if (started_ && !window_.empty()) {
    spare_.push_back(std::move(window_.front()));
    window_.pop_front();
  }
  started_ = true;
  if (window_.empty() && !peek(0)) return false;
  return !window_.empty();
}

}  // namespace logscan

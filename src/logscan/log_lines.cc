#include "logscan/log_lines.h"

#include <cstring>
#include <utility>

namespace logscan {

namespace {

// The first buffer; it grows when a window of lines needs more.
constexpr std::size_t kInitialCapacity = 256 * 1024;
// The least room a fill reads into.
constexpr std::size_t kMinRead = 64 * 1024;
constexpr std::size_t kRingMask = kMaxLookahead;  // the ring's size is a power of two
static_assert((kMaxLookahead & (kMaxLookahead + 1)) == 0);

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

LogLines::LogLines(LogBytes& bytes) : bytes_(bytes) {}

// Reads more bytes after end_. A full buffer is first replaced by one that
// holds the lines still needed (the current one on, and the line being
// read, which starts at lineStart) at its start, with room to read into;
// views of the old one stay good until next().
bool LogLines::fill(std::size_t& lineStart) {
  if (ended_) return false;
  if (buffer_.capacity - end_ < kMinRead) {
    char* old = buffer_.bytes.get();
    std::size_t from = lineStart;
    if (count_ > 0) from = std::min(from, static_cast<std::size_t>(ring_[first_].text.data() - old));
    std::size_t kept = end_ - from;
    Buffer fresh;
    std::size_t wanted = std::max({buffer_.capacity, kInitialCapacity, 2 * kept + kMinRead});
    if (spare_.capacity >= wanted) fresh = std::exchange(spare_, Buffer{});
    else fresh = Buffer{std::make_unique<char[]>(wanted + kLinePadding), wanted};
    if (kept > 0) std::memcpy(fresh.bytes.get(), old + from, kept);
    for (std::size_t i = 0; i < count_; ++i) {
      LogLine& line = ring_[(first_ + i) & kRingMask];
      std::size_t offset = static_cast<std::size_t>(line.text.data() - old) - from;
      line.text = std::string_view(fresh.bytes.get() + offset, line.text.size());
    }
    if (buffer_.bytes) retired_.push_back(std::exchange(buffer_, Buffer{}));
    buffer_ = std::move(fresh);
    lineStart -= from;
    scan_ -= from;
    end_ = kept;
  }
  char* into = buffer_.bytes.get() + end_;
  std::size_t count = bytes_.read(std::span(into, buffer_.capacity - end_));
  if (count == 0) {
    ended_ = true;
    return false;
  }
  if (std::memchr(into, '\r', count)) seenCarriageReturn_ = true;
  end_ += count;
  return true;
}

bool LogLines::readLine(LogLine& line) {
  line.length = 0;
  line.taken = 0;
  line.consumed = false;
  std::size_t start = scan_;
  std::size_t kept = 0;
  bool anyByte = false;
  for (;;) {
    if (scan_ == end_) {
      if (!fill(start)) break;
      continue;
    }
    anyByte = true;
    const char* base = buffer_.bytes.get();
    const char* lf = static_cast<const char*>(std::memchr(base + scan_, '\n', end_ - scan_));
    std::size_t stop = lf ? static_cast<std::size_t>(lf - base) : end_;
    std::size_t piece = stop - scan_;
    line.length += piece;
    if (kept + piece <= kMaxKeptLineLength) {
      kept += piece;
    } else if (!lf) {  // an over-long line: what is beyond the kept part is dropped
      kept = kMaxKeptLineLength;
      end_ = start + kept;
      scan_ = end_;
      continue;
    } else {
      kept = kMaxKeptLineLength;
    }
    scan_ = stop;
    if (lf) {
      ++scan_;
      break;
    }
  }
  if (!anyByte) return false;
  line.text = std::string_view(buffer_.bytes.get() + start, kept);
  if (seenCarriageReturn_) dropCarriageReturns(line, start);
  line.number = nextNumber_++;
  return true;
}

// CRs are dropped where they stand; the line is not yet in anyone's hands,
// so its bytes are moved in place.
void LogLines::dropCarriageReturns(LogLine& line, std::size_t start) {
  char* bytes = buffer_.bytes.get() + start;
  char* out = bytes;
  std::size_t dropped = 0;
  for (std::size_t i = 0; i < line.text.size(); ++i) {
    if (bytes[i] == '\r') {
      ++dropped;
      continue;
    }
    *out++ = bytes[i];
  }
  line.text = std::string_view(bytes, line.text.size() - dropped);
  line.length -= std::min(line.length, dropped);
}

LogLine* LogLines::peek(std::size_t ahead) {
  if (ahead > kMaxLookahead) return nullptr;
  while (count_ <= ahead) {
    if (count_ > kMaxLookahead) return nullptr;
    if (!readLine(ring_[(first_ + count_) & kRingMask])) return nullptr;
    ++count_;
  }
  return &ring_[(first_ + ahead) & kRingMask];
}

bool LogLines::next() {
  if (started_ && count_ > 0) {
    first_ = (first_ + 1) & kRingMask;
    --count_;
  }
  started_ = true;
  for (Buffer& old : retired_)
    if (old.capacity > spare_.capacity) spare_ = std::exchange(old, Buffer{});
  retired_.clear();
  return peek(0) != nullptr;
}

}  // namespace logscan

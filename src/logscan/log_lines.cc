#include "logscan/log_lines.h"

#include <cstring>
#include <utility>

#if defined(__SSE2__) && !defined(QB_LOGSCAN_NO_SIMD)
#include <emmintrin.h>
#endif

namespace logscan {

namespace {

// The first buffer; it grows when a window of lines needs more.
constexpr std::size_t kInitialCapacity = 256 * 1024;
// The least room a fill reads into, and the most it reads at once: the
// bytes just read are still in the processor's cache when they are scanned.
constexpr std::size_t kMinRead = 64 * 1024;
constexpr std::size_t kMaxRead = 64 * 1024;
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
  std::size_t count = bytes_.read(std::span(into, std::min(buffer_.capacity - end_, kMaxRead)));
  if (count == 0) {
    ended_ = true;
    return false;
  }
  if (std::memchr(into, '\r', count)) seenCarriageReturn_ = true;
  end_ += count;
  return true;
}

namespace {

// Where the first LF stands in the size bytes from from on, or size.
// Lines are short, so where the processor compares 16 bytes at once this
// is done here rather than by a call; the buffer has room to be read
// past its end (kLinePadding).
std::size_t FindLineEnd(const char* from, std::size_t size) {
#if defined(__SSE2__) && !defined(QB_LOGSCAN_NO_SIMD)
  const __m128i lf = _mm_set1_epi8('\n');
  for (std::size_t at = 0; at < size; at += 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + at));
    unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lf)));
    if (hits != 0) return std::min(size, at + static_cast<std::size_t>(__builtin_ctz(hits)));
  }
  return size;
#else
  const void* lf = std::memchr(from, '\n', size);
  return lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - from) : size;
#endif
}

}  // namespace

// Most lines lie whole in the buffer: one look for their end does. Every
// line passes here, so the callers (in this file only) take it in line.
inline bool LogLines::readLine(LogLine& line) {
  if (scan_ < end_) {
    const char* from = buffer_.bytes.get() + scan_;
    std::size_t available = std::min(end_ - scan_, kMaxKeptLineLength + 1);
    if (std::size_t size = FindLineEnd(from, available); size < available) {
      line.text = std::string_view(from, size);
      line.length = size;
      line.taken = 0;
      line.consumed = false;
      if (seenCarriageReturn_) dropCarriageReturns(line, scan_);
      scan_ += size + 1;
      line.number = nextNumber_++;
      return true;
    }
  }
  return readLineInPieces(line);
}

// A line that reaches the end of the buffer, or is longer than is kept.
bool LogLines::readLineInPieces(LogLine& line) {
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

// peek() for a line not yet read.
LogLine* LogLines::peekRead(std::size_t ahead) {
  if (ahead > kMaxLookahead) return nullptr;
  while (count_ <= ahead) {
    if (count_ > kMaxLookahead) return nullptr;
    if (!readLine(ring_[(first_ + count_) & kRingMask])) return nullptr;
    ++count_;
  }
  return &ring_[(first_ + ahead) & kRingMask];
}

// next() where the next line has not been read, or a buffer is retired.
bool LogLines::nextRead() {
  if (started_ && count_ > 0) {
    first_ = (first_ + 1) & kRingMask;
    --count_;
  }
  started_ = true;
  if (!retired_.empty()) {
    for (Buffer& old : retired_)
      if (old.capacity > spare_.capacity) spare_ = std::exchange(old, Buffer{});
    retired_.clear();
  }
  if (count_ > 0) return true;
  if (!readLine(ring_[first_])) return false;
  count_ = 1;
  return true;
}

}  // namespace logscan

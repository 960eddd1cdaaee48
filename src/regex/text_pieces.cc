/*
 * Searches a text stored in two consecutive pieces, taking and returning positions that count
 * through both as if they were joined. Each search first cuts end down to the text's size, then
 * scans the first piece and then the second, so the earliest hit wins. Positions in the second
 * piece have the first piece's length subtracted before indexing and added back to a result. A
 * needle can also lie across the join, which neither piece's own scan would see, so that case is
 * tried between the two.
 */
#include "regex/text_pieces.h"

#include <string.h>

#include <algorithm>

namespace regex {

namespace {

// The first occurrence of needle in piece[from, end), as a piece index.
std::optional<Position> FindInPiece(std::string_view piece, std::string_view needle, Position from, Position end) {
  // Positions are unsigned: end <= from must be ruled out before the subtraction, which would
  // otherwise wrap to a huge length.
  if (end <= from || end - from < needle.size()) return std::nullopt;
  const void* hit = memmem(piece.data() + from, end - from, needle.data(), needle.size());
  if (hit == nullptr) return std::nullopt;
  return static_cast<Position>(static_cast<const char*>(hit) - piece.data());
}

}  // namespace

// The caller makes sure that p plus the needle's length stays within the text. The cast matters
// where char is signed: byte 0xE9 would compare as -23 against 233.
bool TextPieces::holdsAt(std::string_view needle, Position p) const {
  for (std::size_t i = 0; i < needle.size(); ++i)
    if (at(p + static_cast<Position>(i)) != static_cast<unsigned char>(needle[i])) return false;
  return true;
}

std::optional<Position> TextPieces::find(std::string_view needle, Position from, Position end) const {
  end = std::min(end, size());
  const auto length = static_cast<Position>(needle.size());
  if (length == 0 || from > end || end - from < length) return std::nullopt;
  const auto split = static_cast<Position>(first_.size());
  if (from < split) {
    if (std::optional<Position> found = FindInPiece(first_, needle, from, std::min(end, split))) return found;
    // An occurrence that begins in the first piece and ends in the second.
    Position straddle = std::max(from, split > length - 1 ? split - (length - 1) : 0);
    // Starts from split - (length - 1), the earliest position whose match reaches the second
    // piece. With "abc" and "def", needle "cde" has split 3 and length 3, so p runs from 1 and
    // matches at 2.
    for (Position p = straddle; p < split && p + length <= end; ++p)
      if (holdsAt(needle, p)) return p;
  }
  // Past this point end - split cannot wrap, and start is at most end.
  if (end <= split) return std::nullopt;
  Position start = std::max(from, split);
  std::optional<Position> found = FindInPiece(second_, needle, start - split, end - split);
  if (!found) return std::nullopt;
  return *found + split;
}

std::optional<Position> TextPieces::findByte(unsigned char byte, Position from, Position end) const {
  end = std::min(end, size());
  const auto split = static_cast<Position>(first_.size());
  if (from < split) {
    Position stop = std::min(end, split);
    if (from < stop) {
      if (const void* hit = memchr(first_.data() + from, byte, stop - from))
        return static_cast<Position>(static_cast<const char*>(hit) - first_.data());
    }
    // Goes on at the start of the second piece; if end lies at or before the join, the next test
    // ends the search.
    from = split;
  }
  if (from >= end) return std::nullopt;
  const void* hit = memchr(second_.data() + (from - split), byte, end - from);
  if (hit == nullptr) return std::nullopt;
  return split + static_cast<Position>(static_cast<const char*>(hit) - second_.data());
}

std::optional<Position> TextPieces::findMarked(const std::array<bool, 256>& marked, Position from,
                                               Position end) const {
  end = std::min(end, size());
  const auto split = static_cast<Position>(first_.size());
  for (; from < end && from < split; ++from)
    if (marked[static_cast<unsigned char>(first_[from])]) return from;
  for (; from < end; ++from)
    if (marked[static_cast<unsigned char>(second_[from - split])]) return from;
  return std::nullopt;
}

}  // namespace regex

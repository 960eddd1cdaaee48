#pragma once
// TextPieces is one text held in two pieces that follow each other, as a
// gap buffer holds its text before and after the gap. It finds bytes in
// the text without joining the pieces: each piece is scanned with the C
// library's memchr and memmem, and only the few bytes around the join are
// looked at one by one.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace regex {

// A text position (see regex.h).
using Position = std::uint32_t;

class TextPieces {
 public:
  TextPieces(std::string_view first, std::string_view second) : first_(first), second_(second) {}
  explicit TextPieces(std::string_view text) : first_(text) {}

  std::string_view first() const { return first_; }
  std::string_view second() const { return second_; }
  Position size() const { return static_cast<Position>(first_.size() + second_.size()); }
  unsigned char at(Position p) const {
    return static_cast<unsigned char>(p < first_.size() ? first_[p] : second_[p - first_.size()]);
  }

  // The first position at or after from where needle lies wholly before
  // end; nothing for an empty needle.
  std::optional<Position> find(std::string_view needle, Position from, Position end) const;
  // The first position in from ... end holding byte.
  std::optional<Position> findByte(unsigned char byte, Position from, Position end) const;
  // The first position in from ... end whose byte the table marks.
  std::optional<Position> findMarked(const std::array<bool, 256>& marked, Position from, Position end) const;

 private:
  bool holdsAt(std::string_view needle, Position p) const;

  std::string_view first_, second_;
};

}  // namespace regex

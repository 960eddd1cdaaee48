/*
 * Cuts a pattern into items on demand: each next() decodes at the current byte position and moves
 * it past what it used. Literals, escapes and classes all become a set, built by toggling
 * characters in an empty or full one. Once the pattern is used up, further calls keep giving the
 * end item.
 */
#include "regex/pattern_reader.h"

#include <algorithm>
#include <span>

namespace regex {

namespace {

// The letters that escape to a control character.
struct Escape {
  char letter;
  Character character;
};

constexpr Escape kEscapes[] = {
    {'n', 13},  // CR
    {'l', 10},  // LF
    {'t', 9},   // tab
    {'b', 7},   // BEL
};

// The characters that mean something outside a class, apart from the
// ones that begin an operand ('.', '[' and the backslash).
struct Meaning {
  Character character;
  PatternItemKind kind;
};

constexpr Meaning kMeanings[] = {
    {'*', PatternItemKind::kStar}, {'+', PatternItemKind::kPlus},  {'?', PatternItemKind::kQuestion},
    {'|', PatternItemKind::kBar},  {'(', PatternItemKind::kOpen}, {')', PatternItemKind::kClose},
};

PatternItem Operand(Character c) {
  PatternItem item{PatternItemKind::kOperand, {}};
  item.set.toggle(c);
  return item;
}

}  // namespace

Character PatternReader::readCharacter() {
  // A sequence cut short by the pattern's end decodes as one invalid byte. Callers check atEnd()
  // first, since the decoder reads at least one byte.
  std::size_t available = std::min(pattern_.size() - position_, kMaxCharacterBytes);
  auto bytes = std::span(reinterpret_cast<const unsigned char*>(pattern_.data()) + position_, available);
  DecodedCharacter decoded = DecodeUtf8(bytes);
  position_ += static_cast<std::size_t>(decoded.length);
  return decoded.code;
}

Character PatternReader::readEscaped() {
  if (atEnd()) return 0;
  Character c = readCharacter();
  for (const Escape& escape : kEscapes)
    if (c == static_cast<Character>(escape.letter)) return escape.character;
  return c;
}

PatternItem PatternReader::readClass() {
  PatternItem item{PatternItemKind::kOperand, {}};
  // Only a '^' directly after '[' negates; a later one, or "\^", is listed like any other
  // character.
  if (!atEnd() && pattern_[position_] == '^') {
    ++position_;
    item.set.fill();
  }
  for (;;) {
    if (atEnd()) return {PatternItemKind::kUnterminatedClass, {}};
    Character c = readCharacter();
    // A backslash that ends the pattern toggles 0 here, and the next pass then reports the class
    // as unterminated.
    if (c == '\\') c = readEscaped();
    if (c == ']') return item;
    // A repeat cancels out: "[aba]" ends up holding only b.
    item.set.toggle(c);
  }
}

PatternItem PatternReader::next() {
  if (atEnd()) return {};
  Character c = readCharacter();
  if (c == '\\') return Operand(readEscaped());
  if (c == '[') return readClass();
  if (c == '.') {
    PatternItem any{PatternItemKind::kOperand, {}};
    any.set.fill();
    return any;
  }
  for (const Meaning& meaning : kMeanings)
    if (c == meaning.character) return {meaning.kind, {}};
  return Operand(c);
}

}  // namespace regex

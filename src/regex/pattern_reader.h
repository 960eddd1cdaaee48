#pragma once
// The PatternReader splits a regular expression into its items: operands
// (a literal or escaped character, '.', a class), each with the set of
// characters it matches, and the characters with a meaning of their own.
//
// A backslash and the character after it are one escaped character: \n is
// CR, \l is LF, \t is tab, \b is BEL, any other character stands for
// itself, and a backslash that ends the pattern stands for the character
// 0. In a class "[...]" every character listed (escapes allowed) toggles
// its membership, starting from the empty set, or from the full set after
// "[^"; the class ends at "]", also when written "\]".

#include <cstddef>
#include <string_view>

#include "regex/character_set.h"

namespace regex {

enum class PatternItemKind {
  kOperand,
  kStar,      // *  zero or more times
  kPlus,      // +  one or more times
  kQuestion,  // ?  zero times or once
  kBar,       // |  alternatives
  kOpen,      // (
  kClose,     // )
  kEnd,
  kUnterminatedClass,  // a '[' whose ']' never came
};

struct PatternItem {
  PatternItemKind kind = PatternItemKind::kEnd;
  CharacterSet set;  // an operand's characters
};

class PatternReader {
 public:
  explicit PatternReader(std::string_view pattern) : pattern_(pattern) {}
  PatternItem next();
  bool atEnd() const { return position_ >= pattern_.size(); }

 private:
  Character readCharacter();
  Character readEscaped();
  PatternItem readClass();

  std::string_view pattern_;
  std::size_t position_ = 0;
};

}  // namespace regex

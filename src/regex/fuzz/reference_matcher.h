#pragma once
// A slow matcher written as plainly as possible, to check the engine
// against: the pattern becomes a tree of alternatives, sequences,
// repetitions and character sets, and each part of the tree is evaluated
// on a short text as a relation: for every position, the positions a match
// of that part starting there can end at. It reads the
// pattern through the same PatternReader and follows the same rules for
// errors, so that any difference lies in the automaton or the matcher.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "regex/pattern_reader.h"
#include "regex/regex.h"

namespace regex_fuzz {

// A match as indices into the text's characters: [start, end).
struct ReferenceMatch {
  std::size_t start = 0;
  std::size_t end = 0;
  friend bool operator==(const ReferenceMatch&, const ReferenceMatch&) = default;
};

class ReferencePattern {
 public:
  // The longest text match() takes, in characters.
  static constexpr std::size_t kMaxText = 63;

  regex::CompileError compile(std::string_view pattern);
  // The match that ends first, and of those the one that starts first;
  // never empty.
  std::optional<ReferenceMatch> match(const std::vector<regex::Character>& text) const;

 private:
  using Positions = std::uint64_t;  // bit i: position i of the text
  using Relation = std::array<Positions, kMaxText + 1>;
  struct Tree {
    enum class Kind { kSet, kSequence, kAlternatives, kStar, kPlus, kOptional };
    Kind kind = Kind::kSequence;
    regex::CharacterSet set;
    std::vector<Tree> children;
    bool hasOperand = false;
  };

  Relation ends(const Tree& tree, const std::vector<regex::Character>& text) const;

  Tree root_;
};

}  // namespace regex_fuzz

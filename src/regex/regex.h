#pragma once
// The regular-expression engine of the editor's find and replace.
//
// A pattern compiles into a small nondeterministic automaton of nodes. The
// matcher runs it over characters that a caller-given function supplies
// one at a time with their positions, so the text never needs to be in one
// piece (the editor's gap buffer serves its characters by position). It
// follows every path at once and keeps, per node, the earliest start
// position that reaches it, so the work per character is bounded by the
// size of the automaton, whatever the pattern or the text.
//
// Syntax (see pattern_reader.h for escapes and classes):
//   .        any one character, CR and LF included
//   [...]    a class; [^...] a negated class
//   * + ?    the preceding operand zero or more times, one or more times,
//            zero times or once; after ")" the operand is the group,
//            after another quantifier the quantified operand ("a+?" is
//            "(a+)?"); a group without any operand cannot be quantified
//   ( | )    grouping, alternatives
// Every other character, '^' '$' ']' '-' included, is literal. There are no
// ranges, anchors, counted repetitions or case-insensitive matching.
//
// The match reported is the one that ends first, and among those the one
// that starts first; it holds at least one character. So quantifiers take
// as few characters as let the rest match at the earliest end: "ab*" on
// "abbb" matches "a". The search is unanchored and may cross line ends.
//
// Text and patterns are UTF-8 (see utf8.h): a literal multi-byte character
// matches that character, '.' and a class match one whole character (one
// valid UTF-8 sequence, or one invalid byte alone), and a class may list
// characters of any code. A character function delivers decoded
// characters, as Utf8CharacterSupply does. On ASCII patterns and ASCII text
// every character is one byte and this changes nothing.
//
// There is one process-wide compiled pattern (RegexCompile, RegexFree,
// RegexMatch), which a repeated search reuses; CompiledPattern is the same
// engine as an object.
//
// RegexFind searches a text in memory (in one or two pieces) with the same
// result as RegexMatch over the same characters, but faster: it decodes
// the bytes itself, and where every match begins with the same characters
// (a literal prefix, "\\section" of "\\section\{[^}]*\}") it skips from
// one occurrence of them to the next with memmem; a pattern that matches
// only one text ("colour", "ab*" which matches "a") is found by memmem
// alone.

#include <cstddef>
#include <cstdint>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "regex/character_set.h"
#include "regex/text_pieces.h"

namespace regex {

// Position (text_pieces.h) is a text position. The engine only compares
// and stores positions; the largest value is reserved.

// RegexMatch's answer when nothing matches.
inline constexpr std::int64_t kNoMatch = -1;

// The longest pattern, in bytes (the find dialog's input line holds 79).
inline constexpr std::size_t kMaxPatternLength = 79;

// Delivers the next character of the text and its position, or answers
// false when the text is exhausted. Positions must increase and stay below
// the largest Position value.
using NextChar = std::function<bool(Character& character, Position& position)>;

// Why a pattern does not compile.
enum class CompileError {
  kNone,
  kEmptyPattern,               // no operand at all: "", "()", "|"
  kQuantifierWithoutOperand,   // "*a", "a|*b", "(*a)", "()*"
  kUnterminatedClass,          // "[abc"
  kGroupOpenAtEnd,             // "abc("
  kUnbalancedParentheses,      // "(abc", "abc)"
  kPatternTooLong,             // more than kMaxPatternLength bytes
  kNoStorage,
};

// One state of the automaton. It consumes a character of its set and moves
// to next; it moves on without a character to link1 and link2 (kNoNode for
// none); a node with an empty set only branches. The slots hold, for the
// two generations of the matcher, the earliest start position of a path
// that reaches the node (kEmptySlot for none).
struct Node {
  static constexpr std::int32_t kNoNode = -1;
  static constexpr Position kEmptySlot = ~Position{0};

  std::int32_t next = 0;
  CharacterSet set;
  std::int32_t link1 = kNoNode;
  std::int32_t link2 = kNoNode;
  Position slot[2] = {kEmptySlot, kEmptySlot};
};

// A match found in a text: start ... end.
struct Match {
  Position start = 0;
  Position end = 0;
  friend bool operator==(const Match&, const Match&) = default;
};

// A compiled pattern and its matcher.
class CompiledPattern {
 public:
  // Discards what was compiled and compiles pattern. On failure nothing is
  // compiled afterwards.
  CompileError compile(std::string_view pattern);
  void clear();
  bool compiled() const { return !nodes_.empty(); }
  std::size_t nodeCount() const { return nodes_.size(); }

  // The start position of the first match in the characters nextChar
  // delivers, or kNoMatch. On a match, the last character delivered is the
  // last one of the match, so the match ends just after it. Not re-entrant:
  // nextChar must not use this pattern.
  std::int64_t match(const NextChar& nextChar);
  // The first match in the text first + second from `from` to `end` (as
  // Utf8CharacterSupply delivers it), or nothing: the same match as
  // match() over those characters.
  std::optional<Match> find(std::string_view first, std::string_view second, Position from, Position end);

 private:
  template <class Supply>
  std::int64_t run(Supply& supply);
  void add(std::int32_t node, Position start, int generation);
  void lower(std::int32_t node, Position start, int generation);
  void step(Character c, int generation);
  void close(int generation);
  void clearSlots();

  std::vector<Node> nodes_;
  std::int32_t final_ = 0;
  // The characters that can begin a match: a text position whose
  // character is outside it starts nothing.
  CharacterSet startSet_;
  // The bytes that may begin a match: those of startSet_ below 0x80, and
  // every byte from 0x80 on.
  std::array<bool, 256> startBytes_{};
  // What every match begins with, as UTF-8; when literal_, every match is
  // exactly that.
  std::string prefix_;
  bool literal_ = false;
  // Per generation the nodes whose slot is filled, by ascending start.
  std::vector<std::int32_t> active_[2];
  std::vector<std::int32_t> work_;
};

// Compiles pattern as the process-wide pattern, discarding the one before.
// False when it does not compile (error tells why); nothing is compiled
// then.
bool RegexCompile(std::string_view pattern, CompileError* error = nullptr);
// Discards the process-wide pattern; RegexMatch then finds nothing.
void RegexFree();
// The start of the first match of the process-wide pattern, or kNoMatch
// (also when nothing is compiled).
std::int64_t RegexMatch(const NextChar& nextChar);
// The first match of the process-wide pattern in the text first + second
// from `from` to `end`, or nothing (also when nothing is compiled).
std::optional<Match> RegexFind(std::string_view first, std::string_view second, Position from, Position end);

}  // namespace regex

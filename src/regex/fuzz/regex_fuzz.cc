// Fuzz entry for the regular-expression engine. The first byte of an input
// gives the pattern's length, the pattern follows, the rest is the text.
// The engine must agree with the reference matcher on whether and why the
// pattern fails to compile and, on the text's first characters, on every
// match (searched from the start and from a later position, with one
// compiled pattern, so that a search inherits nothing from the one
// before); the search of a text in memory agrees with the search fed one
// character at a time; the automaton never grows beyond two nodes per pattern byte;
// and any text, however long, is searched without harm.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_driver.h"
#include "reference_matcher.h"
#include "regex/regex.h"
#include "regex/utf8_supply.h"

namespace {

// A text decoded as the engine's supply decodes it.
struct DecodedText {
  std::vector<regex::Character> characters;
  std::vector<regex::Position> positions;  // of each character, then the text's end
};

DecodedText Decode(std::string_view text, std::size_t maxCharacters) {
  DecodedText decoded;
  regex::Utf8CharacterSupply supply(text);
  regex::Character c = 0;
  regex::Position p = 0;
  while (decoded.characters.size() < maxCharacters && supply(c, p)) {
    decoded.characters.push_back(c);
    decoded.positions.push_back(p);
  }
  decoded.positions.push_back(supply.next());
  return decoded;
}

// Searches the text from character `from` on, both ways, and aborts when
// they differ.
void CheckSearch(regex::CompiledPattern& engine, const regex_fuzz::ReferencePattern& reference,
                 std::string_view text, const DecodedText& decoded, std::size_t from) {
  std::vector<regex::Character> rest(decoded.characters.begin() + static_cast<std::ptrdiff_t>(from),
                                     decoded.characters.end());
  std::optional<regex_fuzz::ReferenceMatch> expected = reference.match(rest);
  regex::Utf8CharacterSupply supply(text, {}, decoded.positions[from], decoded.positions.back());
  std::int64_t start = engine.match(std::ref(supply));
  if (!expected) {
    if (start != regex::kNoMatch) std::abort();
    return;
  }
  if (start != decoded.positions[from + expected->start] || supply.next() != decoded.positions[from + expected->end])
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string_view pattern = input.substr(0, data[0] % 100);
  std::string_view text = input.substr(pattern.size());

  regex::CompiledPattern engine;
  regex_fuzz::ReferencePattern reference;
  regex::CompileError error = engine.compile(pattern);
  if (error != reference.compile(pattern)) std::abort();
  if (error != regex::CompileError::kNone) {
    regex::Utf8CharacterSupply supply(text);
    if (engine.compiled() || engine.match(std::ref(supply)) != regex::kNoMatch) std::abort();
    return 0;
  }
  if (engine.nodeCount() > 2 * pattern.size()) std::abort();

  DecodedText decoded = Decode(text, regex_fuzz::ReferencePattern::kMaxText);
  std::string_view checked = text.substr(0, decoded.positions.back());
  CheckSearch(engine, reference, checked, decoded, 0);
  if (!decoded.characters.empty()) CheckSearch(engine, reference, checked, decoded, data[0] % decoded.characters.size());

  // The whole text, beyond what the reference can take.
  regex::Utf8CharacterSupply whole(text);
  std::int64_t start = engine.match(std::ref(whole));
  if (start != regex::kNoMatch && (start < 0 || start >= whole.next())) std::abort();

  // The search of the text in memory, cut in two anywhere, finds the same.
  const std::size_t split = text.empty() ? 0 : data[0] * 7919u % (text.size() + 1);
  std::optional<regex::Match> found = engine.find(text.substr(0, split), text.substr(split), 0,
                                                  static_cast<regex::Position>(text.size()));
  if (found.has_value() != (start != regex::kNoMatch)) std::abort();
  if (found && (found->start != start || found->end != whole.next())) std::abort();
  return 0;
}

namespace {

// Pieces that patterns and texts are made of: the characters with a
// meaning, a few letters, line ends, multi-byte characters, a stray byte,
// a sequence cut short and a NUL.
constexpr std::string_view kPatternPieces[] = {"a", "b", "a", "b", "(", ")", "|", "*", "+", "?", "[", "]",
                                               "^", ".", "\\", "\\n", "é", "€", "\xff", "x", "\\]", "[^"};
constexpr std::string_view kTextPieces[] = {"a", "b", "a", "b", "x", "\r", "\n", "é", "€", "\xc3", "\xff",
                                            std::string_view("\0", 1), "]", "(", "^"};

template <std::size_t N>
void AppendPieces(std::vector<std::uint8_t>& out, const std::string_view (&pieces)[N], int count, std::mt19937& random) {
  for (int i = 0; i < count; ++i) {
    std::string_view piece = pieces[random() % N];
    out.insert(out.end(), piece.begin(), piece.end());
  }
}

}  // namespace

FuzzInput FuzzRandomInput(std::mt19937& random, const std::vector<FuzzInput>&) {
  std::vector<std::uint8_t> input(1);  // the pattern's length, once it is known
  AppendPieces(input, kPatternPieces, static_cast<int>(random() % 12 == 0 ? random() % 60 : random() % 12), random);
  input[0] = static_cast<std::uint8_t>(std::min<std::size_t>(input.size() - 1, 99));
  AppendPieces(input, kTextPieces, static_cast<int>(random() % 8 == 0 ? random() % 200 : random() % 30), random);
  return input;
}

// Inputs for the help file loader's fuzz entry: well-formed help files
// with random topics, and the corpus files (the shipped help file), damaged
// by cutting, overwriting and inserting bytes.

#include <cstddef>
#include <string>
#include <string_view>

#include "fuzz/fuzz_driver.h"
#include "help/help_file_writer.h"
#include "help/help_topic.h"

namespace {

using Bytes = FuzzInput;

int Below(std::mt19937& random, int n) { return n <= 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(n)); }

// A topic of a few paragraphs mixing words, hyphens, CRs and long runs,
// with references in order over its text.
help::HelpTopic RandomTopic(std::mt19937& random, int topics) {
  static constexpr std::string_view kPieces[] = {"word ", "\\section ", "-", "\r", "long-hyphenated-word ",
                                                 "\t", std::string_view("\0", 1), "\xC3\xA4 ", "x"};
  std::vector<help::HelpParagraph> paragraphs;
  std::size_t total = 0;
  for (int p = Below(random, 5); p >= 0; --p) {
    help::HelpParagraph paragraph{Below(random, 2) == 1, {}};
    for (int n = Below(random, 80); n > 0; --n) {
      const std::string_view piece = kPieces[Below(random, std::size(kPieces))];
      paragraph.Text.append(Below(random, 20) == 0 ? std::string(static_cast<std::size_t>(Below(random, 300)), 'y')
                                                   : std::string(piece));
    }
    total += paragraph.Text.size();
    paragraphs.push_back(std::move(paragraph));
  }
  std::vector<help::CrossRef> refs;
  std::size_t offset = 1;
  while (total > 0 && offset <= total && offset <= 0xFFFF && Below(random, 6) != 0) {
    const std::size_t length = std::min<std::size_t>(total - offset + 1, static_cast<std::size_t>(Below(random, 30)));
    refs.push_back(help::CrossRef{static_cast<std::uint16_t>(Below(random, topics + 2)),
                                  static_cast<std::uint16_t>(offset), static_cast<std::uint8_t>(length)});
    offset += static_cast<std::size_t>(Below(random, 60));
  }
  return help::HelpTopic(std::move(paragraphs), std::move(refs));
}

// A well-formed help file: topics under the first numbers, and now and
// then numbers beyond them that no topic has.
Bytes RandomHelpFile(std::mt19937& random) {
  const int count = Below(random, 8);
  std::vector<help::HelpTopic> topics;
  for (int t = 0; t < count; ++t) topics.push_back(RandomTopic(random, count));
  std::vector<help::NumberedTopic> numbered;
  for (int t = 0; t < count; ++t)
    numbered.push_back(help::NumberedTopic{{static_cast<std::uint16_t>(t)}, &topics[static_cast<std::size_t>(t)]});
  if (count > 0 && Below(random, 3) == 0) numbered.back().numbers.push_back(static_cast<std::uint16_t>(count + 2));
  return help::HelpFileBytes(numbered).value_or(Bytes{});
}

// Damage of the kinds a help file meets: cut short, bytes overwritten
// (lengths, counts and positions that lie), bytes inserted.
void Damage(std::mt19937& random, Bytes& bytes) {
  for (int n = Below(random, 4); n > 0 && !bytes.empty(); --n) {
    const auto at = static_cast<std::size_t>(Below(random, static_cast<int>(bytes.size())));
    switch (Below(random, 4)) {
      case 0: bytes.resize(at); break;
      case 1: bytes[at] = static_cast<std::uint8_t>(random()); break;
      case 2: bytes[at] ^= static_cast<std::uint8_t>(1u << Below(random, 8)); break;
      default: bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(random())); break;
    }
  }
}

}  // namespace

FuzzInput FuzzRandomInput(std::mt19937& random, const std::vector<FuzzInput>& corpus) {
  const bool fromCorpus = !corpus.empty() && Below(random, 2) == 0;
  Bytes input = fromCorpus ? corpus[static_cast<std::size_t>(Below(random, static_cast<int>(corpus.size())))]
                           : RandomHelpFile(random);
  if (Below(random, 8) != 0) Damage(random, input);
  return input;
}

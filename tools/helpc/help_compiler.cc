/*
 * Turns help sources into the bytes of one help file, in passes. All sources are first parsed into
 * one list of topics, then TopicTable settles the numbers of them all, and BuildTopic converts
 * each topic with its references looked up in the finished table. This order lets a reference
 * point to a topic further down or in another source. The passes share one list of errors, and a
 * single entry in it keeps the result without bytes.
 */
#include "tools/helpc/help_compiler.h"

#include <algorithm>
#include <limits>
#include <map>
#include <string>

#include "help/help_file_writer.h"
#include "help/help_topic.h"

namespace helpc {

namespace {

// Paragraph sizes and reference offsets must fit an unsigned 16-bit field, counts a signed one.
constexpr std::size_t kMaxParagraphSize = std::numeric_limits<std::uint16_t>::max();
constexpr std::size_t kMaxCount = std::numeric_limits<std::int16_t>::max();
constexpr std::size_t kMaxRefOffset = std::numeric_limits<std::uint16_t>::max();

std::string Place(const SourceTopic& topic, int line) { return topic.file + ":" + std::to_string(line); }

bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Which topic each name and number belongs to, and the number each topic
// is referred to by.
class TopicTable {
 public:
  // Enters the written labels of all topics before it hands out automatic numbers, so that these
  // cannot take a number a later topic asks for. If the first topic has no number and the second
  // asks for 1001, the first gets 1002. In primary_, 0 means no number yet, which works because
  // ParseLabel refuses 0.
  TopicTable(const std::vector<SourceTopic>& topics, std::vector<SourceError>& errors) : topics_(topics) {
    primary_.assign(topics.size(), 0);
    for (std::size_t t = 0; t < topics.size(); ++t) enter(t, errors);
    unsigned next = kFirstAutomaticNumber;
    for (std::size_t t = 0; t < topics.size(); ++t) {
      if (primary_[t] != 0) continue;
      while (byNumber_.contains(next)) ++next;
      primary_[t] = next;
      byNumber_[next] = t;
      numbers_[t].push_back(static_cast<std::uint16_t>(next));
    }
  }

  const std::vector<std::uint16_t>& numbers(std::size_t t) { return numbers_[t]; }

  // The number a reference's target stands for, or 0 when no topic has it.
  unsigned resolve(const std::string& target) const {
    // A target of digits alone is looked up as a number and not as a name. The length check comes
    // before stoul, so the value is at most 99999 and cannot overflow.
    if (AllDigits(target)) {
      if (target.size() > 5) return 0;
      const unsigned n = static_cast<unsigned>(std::stoul(target));
      return byNumber_.contains(n) ? n : 0;
    }
    const auto found = byName_.find(target);
    // A topic with several numbers is referred to by the first one it was granted.
    return found == byName_.end() ? 0 : primary_[found->second];
  }

 private:
  void enter(std::size_t t, std::vector<SourceError>& errors) {
    const SourceTopic& topic = topics_[t];
    for (const TopicLabel& label : topic.labels) {
      if (!label.name.empty()) {
        // emplace keeps the first owner of a name, so the error can say where that one stands. A
        // name repeated within one topic is an error too.
        const auto [at, added] = byName_.emplace(label.name, t);
        if (!added)
          errors.push_back(SourceError{topic.file, label.line,
                                       "the topic name '" + label.name + "' is taken already (" +
                                           Place(topics_[at->second], topics_[at->second].line) + ")"});
      }
      if (label.number) {
        const auto [at, added] = byNumber_.emplace(*label.number, t);
        if (!added) {
          errors.push_back(SourceError{topic.file, label.line,
                                       "the topic number " + std::to_string(*label.number) + " is taken already (" +
                                           Place(topics_[at->second], topics_[at->second].line) + ")"});
          // Skips the lines below, or the topic would claim a number that leads to another one.
          continue;
        }
        if (primary_[t] == 0) primary_[t] = *label.number;
        numbers_[t].push_back(static_cast<std::uint16_t>(*label.number));
      }
    }
  }

  // Held by reference: the list must outlive the table and keep its order, as the maps store
  // positions in it.
  const std::vector<SourceTopic>& topics_;
  std::map<std::string, std::size_t> byName_;
  std::map<unsigned, std::size_t> byNumber_;
  std::vector<unsigned> primary_;
  std::map<std::size_t, std::vector<std::uint16_t>> numbers_;
};

// The topic as the help file stores it: references resolved to numbers and
// placed over the whole text.
help::HelpTopic BuildTopic(const SourceTopic& source, const TopicTable& table, std::vector<SourceError>& errors) {
  std::vector<help::HelpParagraph> paragraphs;
  std::vector<help::CrossRef> refs;
  std::size_t base = 0;
  auto error = [&](int line, std::string message) { errors.push_back(SourceError{source.file, line, std::move(message)}); };
  if (source.paragraphs.size() > kMaxCount) error(source.line, "the topic has more than 32767 paragraphs");
  for (const SourceParagraph& p : source.paragraphs) {
    if (p.text.size() > kMaxParagraphSize)
      error(p.line, "a paragraph is longer than 65535 characters");
    for (const SourceRef& ref : p.refs) {
      const unsigned target = table.resolve(ref.target);
      if (target == 0) {
        error(ref.line, AllDigits(ref.target) ? "no topic has the number " + ref.target
                                              : "no topic is called '" + ref.target + "'");
        continue;
      }
      // Offsets in the file count from 1 over the whole topic. With 10 characters in the
      // paragraphs before, a reference at 4 in this one gets 10 + 4 + 1 = 15.
      const std::size_t offset = base + ref.offset + 1;
      if (offset > kMaxRefOffset) {
        error(ref.line, "a cross reference lies beyond the first 65535 characters of its topic");
        continue;
      }
      // The length fits 8 bits because ParseMarkup refuses shown text of more than 255 characters.
      refs.push_back(help::CrossRef{static_cast<std::uint16_t>(target), static_cast<std::uint16_t>(offset),
                                    static_cast<std::uint8_t>(ref.length)});
    }
    base += p.text.size();
    paragraphs.push_back(help::HelpParagraph{p.wrap, p.text});
  }
  if (refs.size() > kMaxCount) error(source.line, "the topic has more than 32767 cross references");
  return help::HelpTopic(std::move(paragraphs), std::move(refs));
}

}  // namespace

CompileResult CompileHelp(std::span<const SourceFile> sources) {
  CompileResult result;
  std::vector<SourceTopic> topics;
  for (const SourceFile& source : sources) {
    std::vector<SourceTopic> more = ParseHelpSource(source, result.errors);
    std::move(more.begin(), more.end(), std::back_inserter(topics));
  }
  TopicTable table(topics, result.errors);
  std::vector<help::HelpTopic> built;
  built.reserve(topics.size());
  for (const SourceTopic& topic : topics) built.push_back(BuildTopic(topic, table, result.errors));
  if (!result.errors.empty()) return result;

  std::vector<help::NumberedTopic> numbered;
  // Stores pointers into built, so they are taken only now that it no longer grows.
  for (std::size_t t = 0; t < built.size(); ++t) numbered.push_back(help::NumberedTopic{table.numbers(t), &built[t]});
  std::optional<std::vector<std::uint8_t>> bytes = help::HelpFileBytes(numbered);
  if (!bytes) {
    result.errors.push_back(SourceError{sources.empty() ? std::string() : sources.front().name, 0,
                                        "the topics do not fit into one help file"});
    return result;
  }
  result.bytes = std::move(*bytes);
  result.topics = static_cast<int>(built.size());
  return result;
}

}  // namespace helpc

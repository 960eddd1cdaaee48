/*
 * Opens a help file and hands out its topics one at a time. Both constructors and read end in
 * readIndex, which checks the signature, follows the stored position to the index and keeps that
 * index in memory. getTopic then looks up a position there and reads the topic through the same
 * stream, seeking first, so it relies on no earlier stream position. Whatever fails on the way
 * ends as an empty index or the invalid topic.
 */
#include "help/help_file.h"

#include <array>

#include "config/message_texts.h"
#include "help/help_numbers.h"

namespace help {

const ui::StreamRegistry& HelpFileRegistry() {
  static const ui::StreamRegistry registry = [] {
    ui::StreamRegistry r;
    r.registerType<HelpTopic>(kStreamHelpTopic);
    r.registerType<HelpIndex>(kStreamHelpIndex);
    return r;
  }();
  return registry;
}

namespace {

std::unique_ptr<ui::InputStream> OpenFile(const std::string& name) {
  auto file = std::make_unique<ui::FileInputStream>();
  file->open(name);  // a file that cannot be opened reads as empty
  return file;
}

}  // namespace

// The name is copied, not moved, because OpenFile reads it too and the order in which the two
// arguments are evaluated is not fixed.
HelpFile::HelpFile(std::string fileName) : HelpFile(fileName, OpenFile(fileName)) {}

HelpFile::HelpFile(std::string fileName, std::unique_ptr<ui::InputStream> stream)
    : fileName_(std::move(fileName)), stream_(std::move(stream)) {
  readIndex();
}

void HelpFile::readIndex() {
  // The state of a file without topics comes first, so that each early return below leaves nothing
  // of a file read before.
  modified_ = true;
  index_ = HelpIndex();
  indexPos_ = static_cast<std::int32_t>(kFirstObjectPos);
  if (!stream_ || !stream_->seek(0) || stream_->size() <= kHelpSignature.size()) return;

  ui::ObjectReader in(*stream_, HelpFileRegistry());
  std::array<std::uint8_t, 4> signature{};
  if (!in.readBytes(signature) || signature != kHelpSignature) return;

  // The signature alone decides this flag: it stays false even when the index turns out to be
  // unreadable.
  modified_ = false;
  if (!stream_->seek(kIndexPosFieldPos)) return;
  const std::int32_t position = in.readI32();
  if (!in.ok() || position < 0 || !stream_->seek(static_cast<std::uint64_t>(position))) return;
  indexPos_ = position;
  if (std::unique_ptr<HelpIndex> index = in.readObjectAs<HelpIndex>()) index_ = std::move(*index);
}

std::unique_ptr<HelpTopic> HelpFile::getTopic(int n) {
  const std::int32_t position = index_.position(n);
  if (position <= 0 || !stream_ || !stream_->seek(static_cast<std::uint64_t>(position))) return invalidTopic();
  ui::ObjectReader in(*stream_, HelpFileRegistry());
  std::unique_ptr<HelpTopic> topic = in.readObjectAs<HelpTopic>();
  if (!topic || !in.ok()) return invalidTopic();
  return topic;
}

std::unique_ptr<HelpTopic> HelpFile::invalidTopic() const {
  return std::make_unique<HelpTopic>(std::vector<HelpParagraph>{{false, config::GetText(kTextNoHelp)}},
                                     std::vector<CrossRef>{});
}

void HelpFile::write(ui::ObjectWriter& out) const {
  // Cut, the name would be another file's: such a window is not written.
  if (fileName_.size() > kMaxStoredHelpFileName) {
    out.fail(ui::StreamStatus::kBadData);
    return;
  }
  out.writeString(fileName_);
}

bool HelpFile::read(ui::ObjectReader& in) {
  std::string name = in.readString();
  // Nothing is replaced until the name has been read whole. After that the result is true even if
  // the file cannot be opened, which merely leaves no topics.
  if (!in.ok()) return false;
  fileName_ = std::move(name);
  stream_ = OpenFile(fileName_);
  readIndex();
  return true;
}

}  // namespace help

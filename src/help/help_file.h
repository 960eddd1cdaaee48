#pragma once
// A HelpFile is an open help file: its index stays in memory and topics
// are read from it one at a time, when they are shown. Nothing in the file
// is trusted: whatever does not have the shape of a topic is shown as the
// invalid topic.

#include <cstdint>
#include <memory>
#include <string>

#include "help/help_format.h"
#include "help/help_index.h"
#include "help/help_topic.h"
#include "ui/object_stream.h"

namespace help {

class HelpFile : public ui::Streamable {
 public:
  // An empty help file for the stream registry; reading its stored form
  // opens the file by name.
  HelpFile() = default;
  // Opens the file and reads its index. A file that is missing, has no
  // signature or no readable index has no topics.
  explicit HelpFile(std::string fileName);
  // The same over a stream that is already open (a help file in memory).
  HelpFile(std::string fileName, std::unique_ptr<ui::InputStream> stream);

  const std::string& fileName() const { return fileName_; }
  // True when the file had no signature.
  bool modified() const { return modified_; }
  const HelpIndex& index() const { return index_; }
  std::int32_t indexPos() const { return indexPos_; }

  // Topic n, or the invalid topic when the file has no such topic or it
  // cannot be read.
  std::unique_ptr<HelpTopic> getTopic(int n);
  // One unwrapped paragraph saying that there is no help for the topic.
  std::unique_ptr<HelpTopic> invalidTopic() const;

  // The file name as a length byte and its characters; a name longer than
  // kMaxStoredHelpFileName fails the writer rather than being cut.
  std::uint16_t streamTypeId() const override { return kStreamHelpFile; }
  void write(ui::ObjectWriter& out) const override;
  bool read(ui::ObjectReader& in) override;

 private:
  void readIndex();

  std::string fileName_;
  std::unique_ptr<ui::InputStream> stream_;
  bool modified_ = true;
  HelpIndex index_;
  std::int32_t indexPos_ = static_cast<std::int32_t>(kFirstObjectPos);
};

// The object types a help file holds: topics and the index, nothing else.
const ui::StreamRegistry& HelpFileRegistry();

}  // namespace help

#pragma once
// Writing the binary help file: what the help compiler produces and tests
// build their help files with.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "help/help_topic.h"

namespace help {

// A topic and the topic numbers it is found under.
struct NumberedTopic {
  std::vector<std::uint16_t> numbers;
  const HelpTopic* topic = nullptr;
};

// The bytes of a help file holding the topics in order, with an index
// whose count is one more than the highest number; numbers no topic has
// get position 0. Nothing when a topic does not fit the format or its
// references do not fit its text.
std::optional<std::vector<std::uint8_t>> HelpFileBytes(std::span<const NumberedTopic> topics);

}  // namespace help

#pragma once
// The numbers help is addressed by and speaks with: topics, the help
// window's context and the message texts it shows.

#include <cstdint>

namespace help {

// Topic 0 stands for "no topic": it ends the chain that going back walks.
inline constexpr std::uint16_t kNoTopic = 0;
// The help index, where control words and subjects are looked up.
inline constexpr std::uint16_t kHelpIndexTopic = 1000;

// The help context of the help window, and so the topic on using help.
inline constexpr std::uint16_t hcHelpWindow = 5;

// Message texts.
inline constexpr int kTextNoHelp = 28;          // shown for a topic the file does not have
inline constexpr int kTextCannotOpenHelp = 30;  // the help file is missing (its name as argument)
inline constexpr int kTextHelpTitle = 271;      // the help window's title

}  // namespace help

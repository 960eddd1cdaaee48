#pragma once
// The numbers help is addressed by and speaks with: topics, the help
// window's context and the message texts it shows.

#include <cstdint>

#include "config/help_contexts.h"
#include "config/text_numbers.h"

namespace help {

// Topic 0 stands for "no topic": it ends the chain that going back walks.
inline constexpr std::uint16_t kNoTopic = 0;
// The help index, where control words and subjects are looked up.
using config::hcHelpIndex;

// The help context of the help window, and so the topic on using help.
using config::hcHelpWindow;

// Message texts.
using config::kTextNoHelp;
using config::kTextCannotOpen;
using config::kTextHelpTitle;

}  // namespace help

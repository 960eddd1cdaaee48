#pragma once
// The dialog that asks the user for the text of a "%q" placeholder.

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// Asks with the prompt as title; nullopt when the user cancels.
std::optional<std::string> AskQuery(std::string_view prompt);

}  // namespace shell

/*
 * Matches each argument against a table pairing a switch's text with the bool member it sets; the
 * first argument without an entry rejects the whole list.
 */
#include "vantord/options.h"

#include <array>

namespace vantord {

namespace {

struct OptionSwitch {
  std::string_view argument;
  bool Options::*flag;
};

constexpr std::array kSwitches{
    OptionSwitch{"-v", &Options::verbose},
    OptionSwitch{"-s", &Options::switchWindows},
};

}  // namespace

std::optional<Options> ParseOptions(std::span<const char* const> arguments) {
  Options options;
  for (const char* argument : arguments) {
    bool known = false;
    for (const OptionSwitch& option : kSwitches) {
      // The string_view operand makes this compare characters, not pointers.
      if (argument == option.argument) {
        options.*option.flag = true;
        known = true;
      }
    }
    if (!known) return std::nullopt;
  }
  return options;
}

}  // namespace vantord

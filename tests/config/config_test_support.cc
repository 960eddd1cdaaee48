/*
 * Runs the configuration reader over an in-memory string and gathers what it produced, including
 * messages and the number of display refreshes, in one Reading.
 */
#include "config_test_support.h"

#include <sstream>

namespace config_test {

Reading ReadTextInto(const std::string& text, const config::Settings& start) {
  Reading reading;
  reading.settings = start;
  // Both hooks hold references to the local reading, so they may be called only until this
  // function returns.
  config::ConfigHooks hooks;
  hooks.reportError = [&](const std::string& message) { reading.messages.push_back(message); };
  hooks.refreshDisplay = [&] { ++reading.refreshes; };
  std::istringstream in(text);
  reading.result = config::ReadConfigStream(in, hooks, reading.settings);
  return reading;
}

Reading ReadText(const std::string& text, int paletteSize) {
  config::Settings start;
  start.Colors.assign(paletteSize, 0x07);
  return ReadTextInto(text, start);
}

std::string FixturePath(const std::string& name) {
  return std::string(QB_SOURCE_DIR) + "/tests/config/fixtures/" + name;
}

}  // namespace config_test

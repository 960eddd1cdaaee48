#pragma once
// Helpers for configuration tests: read a text into a fresh set of
// settings and keep the reported messages.

#include <string>
#include <vector>

#include "config/config_reader.h"
#include "config/settings.h"

namespace config_test {

// The outcome of reading one configuration text.
struct Reading {
  config::Settings settings;
  config::ConfigReadResult result;
  std::vector<std::string> messages;
  int refreshes = 0;
};

// Reads text into default settings whose palette has paletteSize entries.
Reading ReadText(const std::string& text, int paletteSize = 4);

// Reads text into the given settings.
Reading ReadTextInto(const std::string& text, const config::Settings& start);

// Path of a file under tests/config/fixtures.
std::string FixturePath(const std::string& name);

}  // namespace config_test

// Fuzz entry for the configuration reader: any bytes are read as a
// configuration file, and whatever the reader accepts must survive the
// writer: its text reads back without an error, into the same settings
// (the same text written again).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "config/config_reader.h"
#include "config/config_writer.h"
#include "config/settings.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

// Reads text into fresh settings; the error, 0 when there is none.
int ReadInto(const std::string& text, config::Settings& target) {
  std::istringstream in(text);
  config::ConfigHooks quiet;
  return config::ReadConfigStream(in, quiet, target).errorText;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  config::Settings first;
  if (ReadInto(std::string(reinterpret_cast<const char*>(data), size), first) != 0) return 0;
  const std::string written = config::ConfigText(config::kAllSections, config::kAllPrograms, first);
  config::Settings second;
  Check(ReadInto(written, second) == 0);
  Check(config::ConfigText(config::kAllSections, config::kAllPrograms, second) == written);
  return 0;
}

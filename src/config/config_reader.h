#pragma once
// Reads configuration files (QUILLBOX.CFG, per-document and loaded files,
// the text part of the desktop file) into the settings.

#include <functional>
#include <istream>
#include <string>
#include <string_view>

#include "config/settings.h"
#include "config/text_numbers.h"
#include "platform/read_stream.h"

namespace config {

// What the shell does around a configuration reading. Both may be empty.
struct ConfigHooks {
  // Shows a reading error, already formatted as message text 47. Before the
  // desktop exists the shell prints it and ends; afterwards it shows an
  // error box and the reading caller continues.
  std::function<void(const std::string& message)> reportError;
  // Runs after keys that change what is on screen (colours, shadow, tools).
  std::function<void()> refreshDisplay;
  // Loads the message file a Textfile= key names; empty: LoadTextFile,
  // which takes only a complete file. A reading that only checks a text
  // puts a function here that loads nothing.
  std::function<int(const std::string& name)> loadTextFile;
};

// Installs the hooks used when a caller passes none.
void SetConfigHooks(ConfigHooks hooks);
const ConfigHooks& InstalledConfigHooks();

// Message text numbers of reading errors.
enum ConfigError : int {
  kErrorBadHeader = kTextBadHeader,
  kErrorUnknownKeyword = kTextUnknownKeyword,
  kErrorKeyNotAllowed = kTextKeyNotAllowed,
  kErrorBadMacro = kTextBadMacro,
  kErrorBadNumber = kTextBadNumber,
  kErrorValueTooLong = kTextValueTooLong,  // a name longer than any the system takes
  kErrorLineMessage = kTextLineError,  // the frame every reading error is shown in
};

// The longest configuration line read: a program entry on one line with
// each of its names as long as a name may be, its keyword and short fields.
// A longer line cannot be a valid one and is an error, not cut.
inline constexpr std::size_t kMaxConfigLineLength = 5 * (platform::kMaxPathLength + 1) + 64;

// How a reading ended.
struct ConfigReadResult {
  int errorText = 0;   // 0, or the message text number of the error
  int errorLine = 0;   // line number of the error
  bool reachedDesktop = false;  // stopped after a "[Desktop]" line
};

// Reads configuration lines from the stream's position up to its end, the
// first error or the line "[Desktop]"; in the last case the stream is left
// just after that line. An error is passed to hooks.reportError; what was
// read before it stays in effect.
ConfigReadResult ReadConfigStream(platform::ReadStream& in,
                                  const ConfigHooks& hooks = InstalledConfigHooks(),
                                  Settings& target = settings());
// The same for text held in memory.
ConfigReadResult ReadConfigStream(std::istream& in,
                                  const ConfigHooks& hooks = InstalledConfigHooks(),
                                  Settings& target = settings());

// A number as configuration values write it: an optional "-" and one or
// more digits, nothing else (no blanks); computed in 16 bits with
// wrap-around, so "-1" is 65535. False, and value unchanged, otherwise.
bool ParseNumber(std::string_view text, std::uint16_t& value);

// Reads the configuration file name (already expanded and complete).
// Returns true only when the file cannot be opened. Unless keepChanges is
// set, both change masks are cleared after reading.
bool ReadConfig(const std::string& name, bool keepChanges,
                const ConfigHooks& hooks = InstalledConfigHooks(),
                Settings& target = settings());

}  // namespace config

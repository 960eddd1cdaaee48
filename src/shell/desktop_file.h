#pragma once
// The desktop file QUILLBOX.DSK: what survives a program run. A
// configuration text ending in "[Desktop]", then the work-file names, the
// change masks, the desktop's windows, the history block and the print
// options, all little-endian.

#include <fstream>
#include <memory>
#include <string>

#include "config/settings.h"
#include "platform/outcome.h"

namespace ui {
class Desktop;
}

namespace shell {

inline constexpr const char* kDesktopFileName = "QUILLBOX.DSK";

// Reads a desktop file in its two phases: the configuration part before the
// application exists, the rest once its desktop does. Both fill the
// settings given at construction.
class DesktopFileReader {
 public:
  explicit DesktopFileReader(config::Settings& target = config::settings()) : settings_(target) {}

  enum class Status {
    kMissing,  // no file: start without it, say nothing
    kOk,
    kDamaged,  // the file is not a sound desktop file; what was safe was kept
    kRefused,  // another user owns the file or may write it: it is not read
  };

  // Reads the configuration part into the settings. A file whose
  // configuration part is broken changes no setting at all; nor does one
  // that is not the user's alone, since its programs would run as the user.
  Status readConfigPart(const std::string& path);
  // Reads names, masks, windows, history and print options. Reading stops at
  // the first damage; everything read completely before it is kept.
  Status readRest(ui::Desktop* desktop);
  bool isOpen() const { return in_.is_open(); }
  void close() { in_.close(); }
  // The configuration error (message text 47, with its line) that made
  // readConfigPart call the file damaged; empty for damage of another kind.
  const std::string& configError() const { return configError_; }

 private:
  Status readRecords(ui::Desktop* desktop);

  config::Settings& settings_;
  std::ifstream in_;
  std::string configError_;
};

// Writes the desktop file (mode 0600) by replacing it as a whole: a failure
// leaves an earlier file as it was, and the result says why. The records
// take the classic form when it holds them all, else the long form, which
// the file marks after its "[Desktop]" line; a name too long even for that
// is refused, never cut.
platform::Outcome SaveDesktop(const std::string& path, ui::Desktop* desktop);

// The bytes SaveDesktop writes, for tests; empty when it would refuse.
std::string DesktopFileContent(ui::Desktop* desktop);

}  // namespace shell

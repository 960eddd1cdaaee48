// Fuzz entry for the desktop file reader: any bytes are read as a desktop
// file into a desktop, and whatever the reader accepts and the writer then
// writes, the reader accepts again and the writer writes the same.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "config/settings.h"
#include "editor/window_services.h"
#include "help/help_streams.h"
#include "shell/desktop_file.h"
#include "ui/desktop.h"
#include "ui/history.h"
#include "ui/view.h"
#include "ui/view_streams.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

// The file the inputs are written to, in a private directory of this run.
const std::string& DesktopPath() {
  static const std::string path = [] {
    char pattern[] = "/tmp/qb-desktop-fuzz.XXXXXX";
    const char* dir = ::mkdtemp(pattern);
    Check(dir != nullptr);
    ui::RegisterFrameworkStreamTypes();
    editor::RegisterWindowStreamTypes();
    help::RegisterHelpStreamTypes();
    return std::string(dir) + "/" + shell::kDesktopFileName;
  }();
  return path;
}

void WriteDesktopFile(const char* bytes, std::size_t size) {
  std::ofstream out(DesktopPath(), std::ios::binary | std::ios::trunc);
  out.write(bytes, static_cast<std::streamsize>(size));
  out.close();
  ::chmod(DesktopPath().c_str(), 0600);
}

// Reads the desktop file into desktop from fresh settings and history.
shell::DesktopFileReader::Status Restore(ui::Desktop& desktop) {
  config::ResetSettings();
  ui::historyBlock().clear();
  shell::DesktopFileReader reader;
  shell::DesktopFileReader::Status status = reader.readConfigPart(DesktopPath());
  if (status == shell::DesktopFileReader::Status::kOk) status = reader.readRest(&desktop);
  ui::flushDeferredDeletes();
  return status;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ui::Rect area(0, 1, 80, 24);
  WriteDesktopFile(reinterpret_cast<const char*>(data), size);
  std::string written;
  {
    ui::Desktop desktop(area);
    // Damage after the configuration part keeps what was read before it,
    // and that is what the shell writes next time.
    config::ResetSettings();
    shell::DesktopFileReader reader;
    ui::historyBlock().clear();
    if (reader.readConfigPart(DesktopPath()) != shell::DesktopFileReader::Status::kOk) return 0;
    reader.readRest(&desktop);
    ui::flushDeferredDeletes();
    written = shell::DesktopFileContent(&desktop);
  }
  if (written.empty()) return 0;
  WriteDesktopFile(written.data(), written.size());
  ui::Desktop again(area);
  Check(Restore(again) == shell::DesktopFileReader::Status::kOk);
  Check(shell::DesktopFileContent(&again) == written);
  return 0;
}

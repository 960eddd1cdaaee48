/*
 * Runs the scanner for the tests, either on a fixture log on disk or on a text that stands for
 * /log/test.log, and turns its results into values that can be compared. Both ways decide which
 * files exist through the fileExists option and copy each message's detail through the
 * messageFound callback. Messages then looks up each file index and shortens the names below a
 * base directory.
 */
#include "logscan_test_support.h"

#include "platform/file_info.h"
#include "platform/paths.h"

namespace logscan_test {

namespace {

constexpr std::string_view kTeXLiveTrees[] = {"/usr/share/texlive/", "/var/lib/texmf/"};

void CollectDetails(logscan::ScanOptions& options, std::vector<Detail>& details) {
  // The caller's own callback is kept and called after the detail is stored; otherwise collecting
  // would replace it.
  auto told = options.messageFound;
  options.messageFound = [&details, told](const logscan::LogMessage& message, const logscan::MessageDetail& detail) {
    details.push_back({detail.kind, std::string(detail.text)});
    if (told) told(message, detail);
  };
}

}  // namespace

std::string FixturePath(std::string_view relative) {
  return std::string(QB_SOURCE_DIR) + "/tests/logscan/fixtures/" + std::string(relative);
}

bool FixtureFileExists(const std::string& path) {
  for (std::string_view tree : kTeXLiveTrees)
    if (path.starts_with(tree)) return true;
  return platform::FileExists(path);
}

std::ostream& operator<<(std::ostream& out, const Found& found) {
  return out << "{" << found.logLine << ", \"" << found.file << "\", " << found.sourceLine << "}";
}

std::vector<Found> Messages(const logscan::LogState& state, const std::string& base) {
  std::vector<Found> found;
  // With the slash, base /log shortens /log/a.tex to a.tex but leaves /logs/a.tex whole.
  std::string prefix = base + "/";
  for (const logscan::LogMessage& message : state.MessageList) {
    std::string file = state.SourceFiles.at(message.FileIndex);
    if (file.starts_with(prefix)) file.erase(0, prefix.size());
    found.push_back({message.LogLine, file, message.SourceLine});
  }
  return found;
}

FixtureScan ScanFixture(const std::string& fixture, const std::string& log, const std::string& searchDirs,
                        logscan::ScanOptions options) {
  FixtureScan scan;
  scan.base = FixturePath(fixture);
  if (!options.fileExists) options.fileExists = FixtureFileExists;
  CollectDetails(options, scan.details);
  logscan::ScanLogFile(scan.base + "/" + log, searchDirs, scan.state, options);
  return scan;
}

TextScan ScanText(std::string_view log, const std::set<std::string>& files, logscan::ScanOptions options) {
  TextScan scan;
  // Replaces any fileExists the caller set. The path is made full first, since the set holds full
  // paths.
  options.fileExists = [&files](const std::string& path) { return files.count(platform::FullPath(path)) > 0; };
  CollectDetails(options, scan.details);
  logscan::TextLogBytes bytes(log);
  logscan::ScanLogBytes(bytes, "/log/test.log", "", scan.state, options);
  return scan;
}

}  // namespace logscan_test


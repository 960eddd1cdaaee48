#pragma once
// Helpers of the log scanner's tests: the fixture logs made by TeX Live,
// scanning a log given as text, and messages in a form easy to compare.

#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "logscan/log_messages.h"
#include "logscan/log_scanner.h"

namespace logscan_test {

// A path below tests/logscan/fixtures.
std::string FixturePath(std::string_view relative);

// Files that exist, and the files of TeX Live that the fixture logs name:
// those are taken to exist, so that the tests give the same results with
// any TeX Live installed, or none.
bool FixtureFileExists(const std::string& path);

// A message as the tests compare it. logLine counts from 0 as LogLine does
// (grep -n shows one more); file is relative to the directory the test
// names, or absolute outside it.
struct Found {
  int logLine = 0;
  std::string file;
  int sourceLine = 0;
  friend bool operator==(const Found&, const Found&) = default;
};
std::ostream& operator<<(std::ostream& out, const Found& found);

std::vector<Found> Messages(const logscan::LogState& state, const std::string& base);

// A message's detail, kept: the scanner's lasts only until the next.
struct Detail {
  logscan::MessageKind kind = logscan::MessageKind::kOther;
  std::string text;
};

// A fixture log scanned as the shell scans it.
struct FixtureScan {
  logscan::LogState state;
  std::vector<Detail> details;  // one per message
  std::string base;                             // the fixture's directory
  std::vector<Found> messages() const { return Messages(state, base); }
};
FixtureScan ScanFixture(const std::string& fixture, const std::string& log, const std::string& searchDirs = "",
                        logscan::ScanOptions options = {});

// A log given as text, named /log/test.log, in a file system that holds
// just the files named (full paths).
struct TextScan {
  logscan::LogState state;
  std::vector<Detail> details;
  std::vector<Found> messages() const { return Messages(state, "/log"); }
};
TextScan ScanText(std::string_view log, const std::set<std::string>& files, logscan::ScanOptions options = {});

}  // namespace logscan_test


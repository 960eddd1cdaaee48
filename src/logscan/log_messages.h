#pragma once
// The messages found in a TeX log: each error and warning tied to its line
// in the log, the source file that was open there and the source line it
// names; the files the log mentions; and the user's place among them.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace logscan {

// SourceLine of a message that names no source line.
inline constexpr std::int32_t kNoSourceLine = -1;

// One error or warning of the log.
struct LogMessage {
  // The message's line in the log, counted from 0 (the file's first line
  // is 0), which is also the viewer's line index.
  std::int32_t LogLine = 0;
  // Index into SourceFiles of the file that was open at that point.
  std::int32_t FileIndex = 0;
  // The source line the message names; kNoSourceLine when it names none,
  // 0 when the word "line" stands without a number.
  std::int32_t SourceLine = kNoSourceLine;
  friend bool operator==(const LogMessage&, const LogMessage&) = default;
};

// The full names of the files a log mentions, in the order of their first
// mention; index 0 is the log itself. A name added again keeps its index.
class SourceFileList {
 public:
  // The index of name, added at the end when it is new.
  int insertOrReplace(const std::string& name);
  // The index of name, or -1.
  int indexOf(std::string_view name) const;
  int size() const { return static_cast<int>(names_.size()); }
  bool empty() const { return names_.empty(); }
  // Name i; empty outside the list.
  const std::string& at(int i) const;
  const std::vector<std::string>& names() const { return names_; }
  void clear();

 private:
  std::vector<std::string> names_;
  std::unordered_map<std::string, int> indices_;
};

// What a scan of the log found, and where the user stands among it.
struct LogState {
  SourceFileList SourceFiles;
  std::vector<LogMessage> MessageList;
  // Index into MessageList of the message the user last stepped to, or -1.
  int CurrentMessage = -1;
  // The message last shown in its file, and the cursor line (from 1) that
  // showing it left there, which is short of the message's line when the
  // file has fewer lines; -1 for none.
  int ShownMessage = -1;
  int ShownLine = -1;
  // The log has been scanned since the messages were last cleared.
  bool LogScanned = false;
  // The scan found the user's E answer at an error prompt.
  bool EditRequested = false;
  // Index of the log in SourceFiles, or -1 when there is no log (not yet
  // scanned, or it could not be opened).
  int LogFileIndex = -1;
};

// The messages of the last TeX run: one set per process.
LogState& logState();

// Forgets every message and file name, the current message and both flags.
void ClearMessages(LogState& state = logState());

}  // namespace logscan

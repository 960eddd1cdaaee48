/*
 * Turns command-line arguments into a list of logs, scans them one after another and prints one
 * line for each message the scanner reports. RunQbLog parses first and stops on a bad command line
 * or a help request; otherwise ReportLog runs for each log and its LogReport feeds the exit code.
 * Messages arrive through a callback during the scan, where ShownNames shortens the file name and
 * the line goes into the caller's OutputBuffer. Both buffers are shared by all logs and flushed
 * after each one, while the scan state and the names start afresh per log.
 */
#include "qblog/qblog.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

#include "logscan/log_scanner.h"
#include "logscan/scan_log.h"
#include "platform/current_directory.h"
#include "platform/paths.h"

namespace qblog {

namespace {

constexpr std::string_view kUsage =
    "Usage: qblog [OPTION]... [LOGFILE]...\n"
    "Prints the errors and warnings of TeX log files, one per line, as\n"
    "  FILE:LINE: TEXT\n"
    "FILE is the source file that was open when TeX wrote the message,\n"
    "relative to the current directory when it lies below it; LINE is the\n"
    "source line the message names, 0 when it names none; TEXT is the\n"
    "message's first line, as one line even where TeX broke it. A message\n"
    "written after the last source file closed belongs to the main document;\n"
    "one written before the first opened names the log and its line there.\n"
    "Source files are looked for beside the log, as named, and in the -I\n"
    "directories. Without LOGFILE, or for \"-\", the log is read from the\n"
    "standard input.\n"
    "\n"
    "Options:\n"
    "  -I DIR                also look for source files in DIR (repeatable)\n"
    "  --max-print-line=N    TeX broke the log's lines at N bytes; 79, 250 and\n"
    "                        the max_print_line of the environment are known\n"
    "  -h, --help            print this text and end\n"
    "\n"
    "Exit codes:\n"
    "  0  no log holds an error (warnings at most)\n"
    "  1  a log holds an error\n"
    "  2  a log could not be read, or the command line is wrong\n";

constexpr std::string_view kStandardInputName = "-";
// How the standard input is named where a message names the log.
constexpr std::string_view kStandardInputShown = "<stdin>";

// The parsed arguments. A non-empty error means parsing stopped early, so the other fields may be
// incomplete and must not be acted on.
struct CommandLine {
  std::vector<std::string> logs;
  std::string searchDirs;  // separated by ';'
  // Starts with the scanner's defaults; each --max-print-line adds a width and removes none.
  std::vector<std::size_t> wrapWidths = logscan::DefaultWrapWidths();
  bool help = false;
  std::string error;
};

bool ParseWidth(std::string_view text, std::size_t& width) {
  auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), width);
  // The whole text must be a positive number: "79x" stops at the x and is refused, as are "0", an
  // empty text and a value too large for size_t.
  return failure == std::errc() && end == text.data() + text.size() && width > 0;
}

void AddSearchDirectory(CommandLine& line, std::string_view directory) {
  if (!line.searchDirs.empty()) line.searchDirs += ';';
  line.searchDirs += directory;
}

CommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine line;
  bool optionsEnded = false;
  // Stops at the first error, so that is the one reported.
  for (std::size_t i = 0; i < arguments.size() && line.error.empty(); ++i) {
    std::string_view argument = arguments[i];
    // Tested before the options, so a lone "-" counts as a log, and after "--" even "-h" is a file
    // name.
    if (optionsEnded || argument == kStandardInputName || !argument.starts_with("-")) {
      line.logs.emplace_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "-h" || argument == "--help") {
      line.help = true;
    } else if (argument == "-I") {
      if (i + 1 == arguments.size()) line.error = "option -I needs a directory";
      else AddSearchDirectory(line, arguments[++i]);
    } else if (argument.starts_with("-I")) {
      AddSearchDirectory(line, argument.substr(2));
    } else if (argument.starts_with("--max-print-line=")) {
      std::size_t width = 0;
      // 17 is the length of "--max-print-line=", so only the digits are parsed.
      if (!ParseWidth(argument.substr(17), width)) line.error = "bad number in " + std::string(argument);
      else line.wrapWidths.push_back(width);
    } else {
      line.error = "unknown option " + std::string(argument);
    }
  }
  // With options alone, as in "qblog -I src", the standard input is read.
  if (line.logs.empty()) line.logs.emplace_back(kStandardInputName);
  return line;
}

// The names of a log's files as qblog shows them: below the current
// directory relative to it. Each is made once, when its first message
// comes.
class ShownNames {
 public:
  // The prefix ends in '/', so that "/home/u" does not match "/home/user/a.tex"; the root already
  // has its slash. An unknown current directory leaves the prefix empty and names are shown in
  // full.
  explicit ShownNames(const std::string& currentDirectory)
      : prefix_(currentDirectory.empty() ? "" : currentDirectory == "/" ? "/" : currentDirectory + "/") {}

  // The view points into names_, and a later call with a higher index may move the strings, so use
  // it before calling again.
  std::string_view of(const logscan::SourceFileList& files, int index) {
    if (index < 0) return {};
    if (static_cast<std::size_t>(index) >= names_.size()) names_.resize(static_cast<std::size_t>(index) + 1);
    std::string& name = names_[static_cast<std::size_t>(index)];
    // An empty entry means the name has not been made yet.
    if (name.empty()) {
      std::string_view full = files.at(index);
      // With prefix "/w/", "/w/ch/a.tex" becomes "ch/a.tex". The size test keeps a name equal to
      // the prefix from becoming empty.
      if (!prefix_.empty() && full.size() > prefix_.size() && full.starts_with(prefix_)) full.remove_prefix(prefix_.size());
      name = full;
    }
    return name;
  }

 private:
  std::string prefix_;
  std::vector<std::string> names_;
};

struct LogReport {
  bool readable = true;
  bool anyError = false;
};

LogReport ReportLog(const std::string& log, const CommandLine& line, OutputBuffer& standardOutput,
                    OutputBuffer& standardError) {
  LogReport report;
  // File indexes belong to one log's state, so the name cache must not outlive this call.
  ShownNames shown(platform::CurrentDirectory());
  logscan::LogState state;
  logscan::ScanOptions options;
  options.wrapWidths = line.wrapWidths;
  options.keepMessagesOutsideFiles = true;
  options.keepList = false;
  bool first = true;
  // Captures locals by reference, so options must not be used after this function returns.
  options.messageFound = [&](const logscan::LogMessage& message, const logscan::MessageDetail& detail) {
    report.anyError = report.anyError || detail.kind == logscan::MessageKind::kError;
    // A message outside the source files names the log and its line there.
    bool inLog = message.FileIndex == 0;
    // LogLine counts from 0: 41 is printed as 42. A negative SourceLine is printed as 0.
    long number = inLog ? message.LogLine + 1L : std::max<long>(message.SourceLine, 0);
    standardOutput.appendAll(shown.of(state.SourceFiles, message.FileIndex), std::string_view(":"), number,
                             std::string_view(": "), detail.text, std::string_view("\n"));
    // The first line goes out at once: a reader waiting for it need not
    // wait for a full buffer.
    if (first) standardOutput.flush();
    first = false;
  };
  if (log == kStandardInputName) {
    logscan::StandardInputLogBytes bytes;
    logscan::ScanLogBytes(bytes, std::string(kStandardInputShown), line.searchDirs, state, options);
    return report;
  }
  std::string fullName = platform::FullPath(log);
  if (!logscan::ScanLogFile(fullName, line.searchDirs, state, options)) {
    // Shows the name as the user typed it, not the full path.
    standardError.append("qblog: cannot read ").append(log).append("\n");
    report.readable = false;
  }
  return report;
}

}  // namespace

// A text that does not fit in what is left of the buffer.
OutputBuffer& OutputBuffer::appendInPieces(std::string_view text) {
  while (!text.empty()) {
    // Flushing only a full buffer makes every part at least one byte, so the loop ends. With 536
    // bytes left, a text of 1000 goes in as 536, a flush, then 464.
    if (used_ == bytes_.size()) flush();
    std::size_t part = std::min(text.size(), bytes_.size() - used_);
    std::memcpy(bytes_.data() + used_, text.data(), part);
    used_ += part;
    text.remove_prefix(part);
  }
  return *this;
}

void OutputBuffer::flush() {
  if (used_ > 0 && sink_) sink_(std::string_view(bytes_.data(), used_));
  // Reset even without a sink, whose bytes are then dropped; otherwise appendInPieces would never
  // find room.
  used_ = 0;
}

// Appends to both texts without clearing them first.
int RunQbLog(std::span<const std::string_view> arguments, std::string& standardOutput,
             std::string& standardError) {
  OutputBuffer output([&standardOutput](std::string_view bytes) { standardOutput.append(bytes); });
  OutputBuffer errors([&standardError](std::string_view bytes) { standardError.append(bytes); });
  int exitCode = RunQbLog(arguments, output, errors);
  output.flush();
  errors.flush();
  return exitCode;
}

int RunQbLog(std::span<const std::string_view> arguments, OutputBuffer& standardOutput,
             OutputBuffer& standardError) {
  CommandLine line = ParseCommandLine(arguments);
  // Checked before help, so "-h --bogus" is still a usage error.
  if (!line.error.empty()) {
    standardError.append("qblog: ").append(line.error).append("\n").append("Try 'qblog --help'.\n");
    return kExitTrouble;
  }
  if (line.help) {
    standardOutput.append(kUsage);
    return kExitNoErrors;
  }
  bool anyUnreadable = false;
  bool anyError = false;
  for (const std::string& log : line.logs) {
    LogReport report = ReportLog(log, line, standardOutput, standardError);
    standardOutput.flush();
    standardError.flush();
    anyUnreadable = anyUnreadable || !report.readable;
    anyError = anyError || report.anyError;
  }
  // An unreadable log outranks errors found in others: one of each gives 2, not 1.
  if (anyUnreadable) return kExitTrouble;
  return anyError ? kExitErrors : kExitNoErrors;
}

}  // namespace qblog

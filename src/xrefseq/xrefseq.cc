// The help-index sorter reads a help-index source, sorts its lines by the
// cross reference each holds and writes them to the destination.
//
// Where the input is not the tidy index source the tool expects, it does
// this:
// - A line without BegXRef (a blank line, a heading) has no key. Such lines
//   go first, in their input order, ahead of every line with a key, so a
//   header at the top of the source stays at the top.
// - A key without EndXRef or AliasCh behind it runs to the end of its line.
// - An empty input gives an empty output file.
// - Text after the last line end is the last line; it is written, like
//   every line, with CR LF.
// - A lone LF ends a line as CR LF does, so a source saved with Linux line
//   ends is sorted line by line; the output always ends lines with CR LF,
//   the form the help compiler reads. A CR not followed by LF is text.
// - Any bytes are accepted (a binary file is sorted as lines like any
//   other); the number of lines and their length are not limited, only the
//   input's size (kMaxInputBytes), beyond which the input counts as
//   unreadable.
// - The output replaces the destination in one rename after it has been
//   written completely, so it may name the input itself, and on any
//   failure an existing destination stays as it was.
#include "xrefseq/xrefseq.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/safe_write.h"

#include "xrefseq/index_lines.h"
#include "xrefseq/index_sort.h"
#include "xrefseq/input_file.h"
#include "xrefseq/markup.h"

namespace xrefseq {

namespace {

constexpr std::string_view kUsageLines[] = {
    "Usage: XREFSEQ source dest [BEA]",
    " with B = BegXRef",
    "      E = EndXRef",
    "      A = AliasCh",
};
constexpr std::string_view kReadFailure = "Can't read input file.";
constexpr std::string_view kWriteFailure = "Can't write output file.";
// A new output file gets the usual 0666 less the umask.
constexpr unsigned kNewOutputMode = 0666;

int Fail(std::string_view message, std::string& standardOutput) {
  standardOutput.append(message).append("\n");
  return kExitFailed;
}

}  // namespace

int RunXRefSeq(std::span<const std::string_view> arguments, std::string& standardOutput,
               std::string& standardError) {
  if (arguments.size() != 2 && arguments.size() != 3) {
    for (std::string_view line : kUsageLines) standardOutput.append(line).append("\n");
    return kExitFailed;
  }
  Markup markup = arguments.size() == 3 ? MarkupFromArgument(arguments[2]) : Markup{};

  std::string data;
  if (!ReadInputFile(std::string(arguments[0]), data)) return Fail(kReadFailure, standardOutput);
  std::vector<IndexLine> lines = SplitIndexLines(data, markup);
  SortIndexLines(lines);
  // A failure leaves an existing output file as it was; the system's reason
  // goes beside the program's own message.
  if (platform::Outcome written = platform::SafeWriteFile(arguments[1], JoinIndexLines(lines), kNewOutputMode); !written) {
    standardError.append("XREFSEQ: ").append(arguments[1]).append(": ").append(written.reason()).append("\n");
    return Fail(kWriteFailure, standardOutput);
  }
  return kExitSorted;
}

}  // namespace xrefseq

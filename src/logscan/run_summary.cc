#include "logscan/run_summary.h"

#include <array>
#include <string>

#include "logscan/message_shapes.h"

namespace logscan {

namespace {

// The line widths at which TeX breaks log lines (its default and the one
// qbtex sets): a line of that width goes on in the next one.
constexpr std::array<std::size_t, 2> kWrapWidths{79, 250};

// How the lines of a warning begin (the engines' own have a shape of their
// own, shared with the scanner).
constexpr std::array<std::string_view, 4> kWarningStarts{"LaTeX Warning:", "LaTeX Font Warning:", "LuaTeX warning",
                                                         "Missing character:"};
// Package and class warnings name their package between these words.
constexpr std::array<std::string_view, 2> kNamedWarningStarts{"Package ", "Class "};
constexpr std::string_view kNamedWarningWord = " Warning:";
constexpr std::string_view kErrorStart = "! ";
// The stop that follows a fatal error is no error of its own.
constexpr std::string_view kEmergencyStop = "! Emergency stop.";

// LaTeX's notes at the end of a run repeat what single warnings said.
constexpr std::array<std::string_view, 2> kRepeatedWarnings{"There were undefined references",
                                                            "There were undefined citations"};
// The words of a warning about a reference or citation that is not known.
constexpr std::string_view kReferenceWord = "Reference ";
constexpr std::string_view kCitationWord = "Citation ";
constexpr std::string_view kUndefinedWord = "undefined";

// The words with which LaTeX and its packages ask for another run.
constexpr std::array<std::string_view, 5> kRerunPhrases{"Rerun to get", "Label(s) may have changed", "Please rerun LaTeX",
                                                        "Rerun LaTeX", "Please (re)run LaTeX"};
constexpr std::string_view kBiberPhrase = "run Biber";
constexpr std::string_view kBibTeXPhrase = "run BibTeX";

bool StartsWithAny(std::string_view line, auto const& starts) {
  for (std::string_view start : starts)
    if (line.starts_with(start)) return true;
  return false;
}

bool HoldsAny(std::string_view text, auto const& phrases) {
  for (std::string_view phrase : phrases)
    if (text.find(phrase) != std::string_view::npos) return true;
  return false;
}

bool IsWarningStart(std::string_view line) {
  if (StartsWithAny(line, kWarningStarts) || IsBackendWarning(line)) return true;
  if (!StartsWithAny(line, kNamedWarningStarts)) return false;
  // "Package name Warning:": the name is one word.
  const std::size_t blank = line.find(' ');
  const std::size_t word = line.find(kNamedWarningWord);
  return word != std::string_view::npos && line.find(' ', blank + 1) == word;
}

bool IsWrapped(std::string_view line) {
  for (std::size_t width : kWrapWidths)
    if (line.size() == width) return true;
  return false;
}

// Counts one message that starts at line, with the line after it in case
// TeX wrapped the first.
void CountLine(std::string_view line, std::string_view joined, RunSummary& summary) {
  if (line.starts_with(kErrorStart)) {
    if (!(line.starts_with(kEmergencyStop) && summary.errors > 0)) ++summary.errors;
    return;
  }
  if (IsBoxWarning(line)) {
    ++summary.badBoxes;
    return;
  }
  if (!IsWarningStart(line)) return;
  if (HoldsAny(line, kRepeatedWarnings)) return;
  const bool reference = line.find(kReferenceWord) != std::string_view::npos;
  const bool citation = line.find(kCitationWord) != std::string_view::npos;
  if ((reference || citation) && joined.find(kUndefinedWord) != std::string_view::npos) {
    ++summary.undefinedReferences;
    if (citation) ++summary.undefinedCitations;
    return;
  }
  ++summary.warnings;
}

// Takes the lines of a log one at a time, each counted once the line after
// it is known.
class Summarizer {
 public:
  void take(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (held_) count(line);
    pending_.assign(line);
    held_ = true;
  }
  RunSummary finish() {
    if (held_) count({});
    held_ = false;
    return summary_;
  }

 private:
  // Counts the held line, with next in case TeX wrapped it.
  void count(std::string_view next) {
    // A message's words may stand across a wrapped line's end.
    joined_.assign(pending_);
    if (IsWrapped(pending_)) joined_.append(next);
    CountLine(pending_, joined_, summary_);
    if (HoldsAny(joined_, kRerunPhrases)) summary_.rerunWanted = true;
    if (joined_.find(kBiberPhrase) != std::string::npos) summary_.biberWanted = true;
    if (joined_.find(kBibTeXPhrase) != std::string::npos) summary_.bibtexWanted = true;
  }

  RunSummary summary_;
  std::string pending_;
  std::string joined_;
  bool held_ = false;
};

}  // namespace

RunSummary SummarizeLog(std::string_view text) {
  Summarizer summarizer;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    summarizer.take(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return summarizer.finish();
}

RunSummary SummarizeLog(std::istream& in) {
  Summarizer summarizer;
  std::string line;
  while (std::getline(in, line)) summarizer.take(line);
  return summarizer.finish();
}

}  // namespace logscan

#pragma once
// What a TeX run left to do, read from its log in one pass: how many
// errors, warnings, bad boxes and undefined references it reports, and
// whether the log asks for another TeX run or for Biber or BibTeX. The
// message list of the log scanner places messages on their files; this
// only counts them, for the note after a run and for a complete build.

#include <istream>
#include <string>
#include <string_view>

namespace logscan {

struct RunSummary {
  int errors = 0;
  int warnings = 0;  // undefined references not included
  int badBoxes = 0;
  int undefinedReferences = 0;  // references and citations
  int undefinedCitations = 0;   // of those, citations
  bool rerunWanted = false;     // "Rerun to get ...", "Label(s) may have changed", ...
  bool biberWanted = false;     // biblatex asks for Biber
  bool bibtexWanted = false;    // biblatex asks for BibTeX
  friend bool operator==(const RunSummary&, const RunSummary&) = default;
};

// Counts the messages of the log in text, one line at a time. A message
// that TeX wrapped over lines counts once; its wanted-rerun words are found
// on whichever of its lines they stand.
RunSummary SummarizeLog(std::string_view text);
// The same, read from a stream.
RunSummary SummarizeLog(std::istream& in);

}  // namespace logscan

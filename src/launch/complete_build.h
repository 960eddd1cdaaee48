#pragma once
// Typesetting a document completely: TeX on the main document, then, as
// its files ask, BibTeX or Biber, the index program and TeX again until the
// log asks for no further run (at most kMaxTeXRuns TeX runs), stopping at
// the first run that ends with an error. Every step is a run of a
// configured entry, through the launcher or the daemon as the entry says;
// what the build has done so far is kept beside the desktop file between
// the runs.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "logscan/run_summary.h"
#include "ui/application.h"

namespace launch {

inline constexpr int kMaxTeXRuns = 5;
inline constexpr const char* kBuildFileName = "QUILLBOX.BLD";
// The tool entry that runs Biber, by its name.
inline constexpr const char* kBiberToolName = "Biber";

// The programs a build runs.
enum class BuildProgram : std::uint8_t { kTeX, kBibTeX, kBiber, kIndexer };

// What a build has done, kept between its runs.
struct BuildRecord {
  int texRuns = 0;
  int expected = 0;            // the finished-command of the run under way
  BuildProgram running = BuildProgram::kTeX;
  bool helperRanSinceTeX = false;  // BibTeX, Biber or the index program
  bool bibliographyRan = false;
  std::string indexDigest;     // the .idx the index program last read
  friend bool operator==(const BuildRecord&, const BuildRecord&) = default;
};
std::string WriteBuildRecord(const BuildRecord& record);
std::optional<BuildRecord> ReadBuildRecord(std::string_view text);

// What the document's files say after a TeX run without errors.
struct BuildFacts {
  logscan::RunSummary summary;
  bool bibliographyOutOfDate = false;  // BibTeX's .bbl is missing or older than a .bib
  bool citationsInAux = false;          // the .aux files hold \citation and \bibdata
  std::string indexDigest;              // of the .idx; empty when there is none
  bool biberConfigured = false;         // a tool named kBiberToolName exists
  bool indexerConfigured = false;
};

// Why a step runs; each has its text for the line that announces it.
enum class BuildReason : std::uint8_t {
  kFirstRun,
  kBiberWanted,
  kBibliographyOutOfDate,
  kCitationsUndefined,
  kIndexChanged,
  kRerunWanted,
  kAfterHelper,
};

struct BuildStep {
  enum Kind : std::uint8_t { kRun, kDone, kTooManyRuns } kind = kDone;
  BuildProgram program = BuildProgram::kTeX;
  BuildReason reason = BuildReason::kFirstRun;
  friend bool operator==(const BuildStep&, const BuildStep&) = default;
};

// The step after a TeX run that ended without errors.
BuildStep NextStepAfterTeX(const BuildRecord& record, const BuildFacts& facts);

// The .aux files of the document (the main one and those it inputs): do
// they hold \citation and \bibdata, and which .bib files do they name (as
// written, without the extension).
struct AuxCitations {
  bool citations = false;
  std::vector<std::string> bibFiles;
};
AuxCitations ReadAuxCitations(const std::string& auxPath);

// Starts a complete build of the main document (the command).
void TypesetCompletely(ui::Application& app);
// Goes on with the build after FinishRun handled a run; a run that is not
// the build's ends the build.
void ContinueCompleteBuild(ui::Application& app, int number, int exitCode);

// Where the build keeps its record (the desktop file's directory, ending
// in '/'); the shell sets it at start-up. A new session forgets a build
// left unfinished.
void SetBuildDirectory(const std::string& directory, bool newSession);

// The line that says what runs next; the shell prints it on the normal
// screen when it ends for the run. Taken once.
std::string TakeRunAnnouncement();

}  // namespace launch

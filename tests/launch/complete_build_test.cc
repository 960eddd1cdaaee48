// A complete build: the step that follows a TeX run, the record kept
// between the runs, and what the .aux files say about the bibliography.
#include "launch/complete_build.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/scratch_directory.h"
#include "support/test_files.h"

namespace launch {
namespace {

// Builds the facts of one TeX run; the defaults describe a run that asks for nothing. Cases name
// only what differs from that.
BuildFacts Facts(bool rerun, bool biber = false, bool outOfDate = false, int undefinedCitations = 0,
                 std::string index = {}) {
  BuildFacts f;
  f.summary.rerunWanted = rerun;
  f.summary.biberWanted = biber;
  f.summary.undefinedCitations = undefinedCitations;
  f.bibliographyOutOfDate = outOfDate;
  // Undefined citations or an outdated bibliography presuppose citations in the .aux file, so the
  // flag is derived here and cannot contradict the other two.
  f.citationsInAux = undefinedCitations > 0 || outOfDate;
  f.indexDigest = std::move(index);
  // Both helper programs count as configured unless a case switches one off, so that a missing
  // helper step is never due to the setup.
  f.biberConfigured = true;
  f.indexerConfigured = true;
  return f;
}

// texRuns includes the run that has just ended. The digest is that of the index already processed,
// which the step compares with the one in the facts.
BuildRecord Record(int texRuns, bool bibliographyRan = false, std::string index = {}) {
  BuildRecord r;
  r.texRuns = texRuns;
  r.bibliographyRan = bibliographyRan;
  r.indexDigest = std::move(index);
  return r;
}

constexpr BuildStep StepOf(BuildProgram program, BuildReason reason) { return {BuildStep::kRun, program, reason}; }
// Program and reason keep their defaults, and the comparison of whole steps therefore also checks
// that a finished build names neither.
constexpr BuildStep kDone{BuildStep::kDone};
constexpr BuildStep kTooMany{BuildStep::kTooManyRuns};

// The cases fix the order of the decisions as well as the decisions: when a rerun and a
// bibliography are both wanted, the helper goes first, as TeX must run again after it anyway. Five
// TeX runs are the limit, and it stops a helper too, because its output would need a sixth.
TEST(CompleteBuildTest, TheStepAfterATeXRunIsWhatTheFilesAskFor) {
  BuildFacts noBiber = Facts(false, true);
  // Biber is wanted but cannot run, and no rerun is asked for, so the build ends instead of
  // waiting for a tool that is not there.
  noBiber.biberConfigured = false;
  BuildFacts noIndexer = Facts(false, false, false, 0, "idx1");
  noIndexer.indexerConfigured = false;
  struct Case {
    const char* name;
    BuildRecord record;
    BuildFacts facts;
    BuildStep expected;
  } cases[] = {
      {"nothing more to do", Record(1), Facts(false), kDone},
      {"the log asks for a rerun", Record(1), Facts(true), StepOf(BuildProgram::kTeX, BuildReason::kRerunWanted)},
      {"no sixth TeX run", Record(5), Facts(true), kTooMany},
      {"a missing bibliography first", Record(1), Facts(true, false, true),
       StepOf(BuildProgram::kBibTeX, BuildReason::kBibliographyOutOfDate)},
      {"Biber when biblatex asks", Record(1), Facts(true, true),
       StepOf(BuildProgram::kBiber, BuildReason::kBiberWanted)},
      {"biblatex asks, but there is no Biber tool", Record(1), noBiber, kDone},
      {"undefined citations run BibTeX once", Record(1), Facts(false, false, false, 2),
       StepOf(BuildProgram::kBibTeX, BuildReason::kCitationsUndefined)},
      {"undefined citations after BibTeX ran: reported, not looped", Record(3, true), Facts(false, false, false, 2),
       kDone},
      {"a new index", Record(1), Facts(false, false, false, 0, "idx1"),
       StepOf(BuildProgram::kIndexer, BuildReason::kIndexChanged)},
      {"the same index again: no index run", Record(2, false, "idx1"), Facts(false, false, false, 0, "idx1"), kDone},
      {"a changed index", Record(2, false, "idx1"), Facts(false, false, false, 0, "idx2"),
       StepOf(BuildProgram::kIndexer, BuildReason::kIndexChanged)},
      {"an index but no index program", Record(1), noIndexer, kDone},
      {"a helper with no TeX run left to follow it", Record(5), Facts(false, false, true), kTooMany},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NextStepAfterTeX(c.record, c.facts), c.expected);
  }
}

TEST(CompleteBuildTest, TheRecordReadsBackAndADamagedOneIsRefused) {
  // Every field gets a value other than its default, so that one lost in writing or reading makes
  // the records differ. The default record is checked separately, as its digest is empty.
  BuildRecord record = Record(3, true, "123-45");
  record.expected = 1039;
  record.running = BuildProgram::kBibTeX;
  record.helperRanSinceTeX = true;
  EXPECT_EQ(ReadBuildRecord(WriteBuildRecord(record)), record);
  EXPECT_EQ(ReadBuildRecord(WriteBuildRecord(BuildRecord{})), BuildRecord{});
  // Each text spoils one thing: nothing at all, cut off after the first word or before the last
  // field, a different first word, then 9, -1 or x as the first number, 7 as the third and 2 as
  // the fourth. All must give no record, not a partly filled one.
  for (const char* damaged : {"", "QBBUILD", "QBBUILD 1 1037 0 0 0", "OTHER 1 1037 0 0 0 -\n",
                              "QBBUILD 9 1037 0 0 0 -\n", "QBBUILD -1 1037 0 0 0 -\n", "QBBUILD 1 1037 7 0 0 -\n",
                              "QBBUILD 1 1037 0 2 0 -\n", "QBBUILD x 1037 0 0 0 -\n"}) {
    SCOPED_TRACE(damaged);
    EXPECT_FALSE(ReadBuildRecord(damaged));
  }
}

TEST(CompleteBuildTest, TheAuxFilesSayWhetherThereIsABibliography) {
  test_support::ScratchDirectory dir;
  // The flag needs both a \citation and a \bibdata, wherever they stand; either alone gives false.
  // The names are reported regardless, and "refs,more" is split at the comma into two.
  struct Case {
    const char* name;
    std::string mainAux;
    std::string chapterAux;
    bool citations;
    std::vector<std::string> bibFiles;
  } cases[] = {
      {"citations and data in the main file", "\\citation{k}\n\\bibdata{refs,more}\n", "", true, {"refs", "more"}},
      {"citations in an included chapter", "\\@input{chapters/one.aux}\n\\bibdata{refs}\n", "\\citation{k}\n", true,
       {"refs"}},
      {"citations without data", "\\citation{k}\n", "", false, {}},
      {"data without citations", "\\bibdata{refs}\n", "", false, {"refs"}},
      {"neither", "\\relax\n", "", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::WriteFile(dir.file("main.aux"), c.mainAux);
    std::filesystem::create_directories(dir.file("chapters"));
    // Both files are written anew for each case, so no chapter keeps the citation of an earlier
    // one. The path in \@input is found below the directory of main.aux.
    test_support::WriteFile(dir.file("chapters/one.aux"), c.chapterAux);
    AuxCitations found = ReadAuxCitations(dir.file("main.aux"));
    EXPECT_EQ(found.citations, c.citations);
    EXPECT_EQ(found.bibFiles, c.bibFiles);
  }
  // An .aux that inputs itself is read a bounded number of times.
  test_support::WriteFile(dir.file("main.aux"), "\\@input{main.aux}\n\\citation{k}\n\\bibdata{r}\n");
  // The bound must not cost the result: the lines after the \@input are still read, so the
  // citation and the data are both found.
  EXPECT_TRUE(ReadAuxCitations(dir.file("main.aux")).citations);
}

}  // namespace
}  // namespace launch

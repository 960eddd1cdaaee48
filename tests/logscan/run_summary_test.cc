// The counts of a run's log: errors, warnings, bad boxes and undefined
// references, and whether the log asks for another run, Biber or BibTeX.
#include "logscan/run_summary.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_files.h"

namespace logscan {
namespace {

// The flags for another run, Biber or BibTeX keep the defaults of RunSummary, so a test that
// expects one sets it afterwards. An undefined citation belongs in both of the last two counts:
// one undefined reference plus one undefined citation is written 2, 1.
RunSummary Summary(int errors, int warnings, int badBoxes, int undefined, int citations = 0) {
  RunSummary s;
  s.errors = errors;
  s.warnings = warnings;
  s.badBoxes = badBoxes;
  s.undefinedReferences = undefined;
  s.undefinedCitations = citations;
  return s;
}

// Two rows hold the subtle rules. Two errors followed by an emergency stop count as 2, while the
// stop with no error before it counts as 1. In the wrapped row the 26 characters up to the quote
// and 53 of the name fill exactly 79 columns, so the next line must be joined to it before the
// word "undefined" is found. Undefined references are kept out of the warnings count.
TEST(RunSummaryTest, CountsEachKindOfMessageOnce) {
  // At 200 characters this line is longer than the 79 columns of the wrapped row, so the last
  // row's log has a line not broken there.
  const std::string wide(200, 'x');
  struct Case {
    const char* name;
    std::string log;
    RunSummary expected;
  } cases[] = {
      {"an empty log", "", Summary(0, 0, 0, 0)},
      {"errors; the emergency stop after one is none of its own",
       "! Undefined control sequence.\nl.3 \\foo\n! LaTeX Error: File `x.sty' not found.\n! Emergency stop.\n",
       Summary(2, 0, 0, 0)},
      {"an emergency stop alone is an error", "! Emergency stop.\n<*> main.tex\n", Summary(1, 0, 0, 0)},
      {"warnings of LaTeX, packages, classes and the engines",
       "LaTeX Warning: Float too large for page.\nPackage hyperref Warning: Token not allowed.\n"
       "Class book Warning: Odd.\nLaTeX Font Warning: Font shape undefined.\n"
       "pdfTeX warning (ext4): destination with the same identifier\n"
       "warning  (pdf backend): ignoring duplicate destination\n",
       Summary(0, 6, 0, 0)},
      {"not warnings: prose and names that hold the word",
       "Package: setspace 2022/12/04 v6.7b set line spacing\n(./Warning_notes.tex)\n"
       "Package my pkg Warning: two words are no package name\n",
       Summary(0, 0, 0, 0)},
      {"bad boxes", "Overfull \\hbox (1.0pt too wide) in paragraph at lines 3--4\nUnderfull \\vbox (badness 10000)\n",
       Summary(0, 0, 2, 0)},
      {"undefined references and citations, the note at the end not counted again",
       "LaTeX Warning: Reference `a' on page 1 undefined on input line 4.\n"
       "Package natbib Warning: Citation `k' on page 1 undefined on input line 5.\n"
       "LaTeX Warning: There were undefined references.\n",
       Summary(0, 0, 0, 2, 1)},
      {"an undefined reference whose last word TeX wrapped",
       "LaTeX Warning: Reference `" + std::string(79 - 26, 'r') + "\n' on page 1 undefined on input line 4.\n",
       Summary(0, 0, 0, 1)},
      {"a defined reference is a warning", "LaTeX Warning: Reference `a' multiply defined.\n" + wide + "\n",
       Summary(0, 1, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SummarizeLog(c.log), c.expected);
  }
}

// The words around a request matter as much as the request. Biblatex's advice to rerun LaTeX after
// Biber must set the Biber flag alone, and an undefined citation by itself asks for nothing. In
// the last row 74 letters and "Rerun" fill 79 columns, so the phrase exists only once the two
// lines are joined.
TEST(RunSummaryTest, TellsWhatTheLogAsksFor) {
  struct Case {
    const char* name;
    std::string log;
    bool rerun, biber, bibtex;
  } cases[] = {
      {"nothing", "LaTeX Warning: Citation `k' on page 1 undefined on input line 5.\n", false, false, false},
      {"labels", "LaTeX Warning: Label(s) may have changed. Rerun to get cross-references right.\n", true, false,
       false},
      {"rerunfilecheck, the words on the second line",
       "Package rerunfilecheck Warning: File `main.out' has changed.\n(rerunfilecheck)                Rerun to get "
       "outlines right\n",
       true, false, false},
      {"longtable", "Package longtable Warning: Table widths have changed. Rerun LaTeX.\n", true, false, false},
      {"biblatex wants Biber, and LaTeX after it only then",
       "Package biblatex Warning: Please (re)run Biber on the file:\n(biblatex)                main\n"
       "(biblatex)                and rerun LaTeX afterwards.\n",
       false, true, false},
      {"biblatex wants BibTeX", "Package biblatex Warning: Please (re)run BibTeX on the file(s):\n", false, false,
       true},
      {"a phrase across a wrapped line", std::string(79 - 5, 'x') + "Rerun\n to get cross-references right.\n", true,
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunSummary s = SummarizeLog(c.log);
    // The flags are compared one by one because the rows also contain warnings and undefined
    // citations, whose counts the table does not give.
    EXPECT_EQ(s.rerunWanted, c.rerun);
    EXPECT_EQ(s.biberWanted, c.biber);
    EXPECT_EQ(s.bibtexWanted, c.bibtex);
  }
}

// A real log of pdfLaTeX at both line widths: an undefined command, an
// overfull box, two undefined references, an undefined citation, and
// LaTeX's request for another run.
TEST(RunSummaryTest, ReadsARealLogAtBothWidths) {
  // The width is part of the log's file name, and both logs must give the same summary wherever
  // their lines were broken.
  for (const char* width : {"79", "250"}) {
    SCOPED_TRACE(width);
    const std::string log =
        test_support::ReadFile(std::string(QB_SOURCE_DIR) + "/tests/logscan/summary_logs/main." + width + ".log");
    // An empty log stops the test here, before it could show up as a set of wrong counts.
    ASSERT_FALSE(log.empty());
    // The two undefined references and the one undefined citation make 3, and the citation is
    // given again as the last 1.
    RunSummary expected = Summary(1, 1, 1, 3, 1);
    expected.rerunWanted = true;
    EXPECT_EQ(SummarizeLog(log), expected);
  }
}

}  // namespace
}  // namespace logscan

// Measures the regular-expression engine as the editor uses it: the text
// (a generated TeX document of 64 KB) lies in two pieces around a gap, the
// matcher reads them itself (RegexFind), and every search resumes where
// the one before ended; beside it the same search with the characters
// delivered one at a time through a function (RegexMatch). Beside both
// stands grep -c's scan rate for the same pattern on the same text, in the
// same run: grep runs on the text repeated until starting it takes under
// 1 % of its time, and that time is divided back by the copies.
//
// Usage: regex_bench [RUNS]   (default 1000 measured passes of each search)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "program_timer.h"
#include "regex/regex.h"
#include "regex/utf8_supply.h"
#include "tex_text.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kTextSize = 64 * 1024;

// The text as a gap buffer holds it: in two pieces.
struct GapText {
  std::string before, after;
  regex::Position length() const { return static_cast<regex::Position>(before.size() + after.size()); }
};

// Searches the whole text for the compiled pattern, each search resuming
// at the end of the previous match; the number of matches.
int SearchAllThroughFunction(const GapText& text) {
  int matches = 0;
  regex::Position from = 0;
  for (;;) {
    regex::Utf8CharacterSupply supply(text.before, text.after, from, text.length());
    if (regex::RegexMatch(std::ref(supply)) == regex::kNoMatch) return matches;
    ++matches;
    from = supply.next();
  }
}

// The same, the matcher reading the pieces itself.
int SearchAll(const GapText& text) {
  int matches = 0;
  for (regex::Position from = 0;;) {
    std::optional<regex::Match> match = regex::RegexFind(text.before, text.after, from, text.length());
    if (!match) return matches;
    ++matches;
    from = match->end;
  }
}

// The median time of a search through the whole text, in milliseconds.
double TimeSearch(int (*searchAll)(const GapText&), const GapText& text, int runs, int& matches) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    auto start = Clock::now();
    matches = searchAll(text);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return bench::Median(times);
}

struct Measurement {
  const char* what;
  const char* pattern;                 // for the engine
  std::vector<std::string> grepWords;  // grep's options and pattern
};

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  std::string tex = bench::GenerateTeX(kTextSize);
  GapText text{tex.substr(0, tex.size() / 2), tex.substr(tex.size() / 2)};
  std::printf("text: %zu bytes of generated TeX, in two pieces around a gap; times per pass through it\n",
              tex.size());
  std::printf("%-36s %-20s %9s %7s %9s | %9s %6s %6s %6s %s\n", "", "pattern", "RegexFind", "matches", "function",
              "grep -c", "lines", "copies", "start", "RegexFind/grep");

  const Measurement measurements[] = {
      {"regex, every match in turn", "\\\\section\\{[^}]*\\}", {"grep", "-c", "\\\\section{[^}]*}"}},
      {"literal, every match in turn", "colour", {"grep", "-c", "-F", "colour"}},
      {"literal, one match at the very end", "\\\\end\\{document\\}", {"grep", "-c", "-F", "\\end{document}"}},
      {"regex, no match at all", "\\\\chapter\\{[^}]*\\}", {"grep", "-c", "\\\\chapter{[^}]*}"}},
  };
  for (const Measurement& m : measurements) {
    if (!regex::RegexCompile(m.pattern)) {
      std::fprintf(stderr, "regex_bench: pattern %s does not compile\n", m.pattern);
      return 1;
    }
    int matches = 0, matchesThroughFunction = 0;
    double engine = TimeSearch(SearchAll, text, runs, matches);
    double throughFunction = TimeSearch(SearchAllThroughFunction, text, runs, matchesThroughFunction);
    bench::ScanRate grep = bench::TimeScanRate(m.grepWords, tex, 5);
    std::printf("%-36s %-20s %6.1f us %7d %6.1f us | %6.1f us %6ld %6d %5.2f%% %6.2fx%s\n", m.what, m.pattern,
                engine * 1000, matches, throughFunction * 1000, grep.perCopyMs * 1000, grep.countPerCopy, grep.copies,
                100 * grep.startMs / grep.totalMs, engine / grep.perCopyMs,
                matches == matchesThroughFunction ? "" : "  DIFFERENT MATCHES");
  }
  regex::RegexFree();
  return 0;
}

// Measures the regular-expression engine as the editor uses it: the text
// (a generated TeX document of 64 KB) lies in two pieces around a gap,
// its characters reach the matcher one at a time through a function, and
// every search resumes where the one before ended. Beside each figure stands the time `grep -c` takes
// for the same pattern on the same text, started as a program in the same
// run (its time includes starting the process).
//
// Usage: regex_bench [RUNS]   (default 1000 measured passes of each search)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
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
int SearchAll(const GapText& text) {
  int matches = 0;
  regex::Position from = 0;
  for (;;) {
    regex::Utf8CharacterSupply supply(text.before, text.after, from, text.length());
    if (regex::RegexMatch(std::ref(supply)) == regex::kNoMatch) return matches;
    ++matches;
    from = supply.next();
  }
}

// The median time of a search through the whole text, in milliseconds.
double TimeSearch(const GapText& text, int runs, int& matches) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    auto start = Clock::now();
    matches = SearchAll(text);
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
  bench::TemporaryFile file(tex);
  if (!file.ok()) {
    std::perror("regex_bench");
    return 1;
  }
  GapText text{tex.substr(0, tex.size() / 2), tex.substr(tex.size() / 2)};
  std::printf("text: %zu bytes of generated TeX, in two pieces around a gap\n", tex.size());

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
    int matches = 0;
    double engine = TimeSearch(text, runs, matches);
    std::vector<std::string> grepWords = m.grepWords;
    grepWords.push_back(file.path());
    std::string output;
    double grep = bench::TimeProgram(grepWords, std::max(5, runs / 10), output);
    long lines = grep < 0 ? -1 : std::strtol(output.c_str(), nullptr, 10);
    std::printf("%-38s %-22s %8.3f ms  %5d matches | grep -c: %7.3f ms  %5ld lines\n", m.what, m.pattern, engine,
                matches, grep, lines);
  }
  regex::RegexFree();
  return 0;
}

// Measures the regular-expression engine as the editor uses it: the text
// (a generated TeX document of 64 KB) lies in two pieces around a gap,
// its characters reach the matcher one at a time through a function, and
// every search resumes where the one before ended. Beside each figure stands the time `grep -c` takes
// for the same pattern on the same text, started as a program in the same
// run (its time includes starting the process).
//
// Usage: regex_bench [RUNS]   (default 1000 measured passes of each search)

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "regex/regex.h"
#include "regex/utf8_supply.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kTextSize = 64 * 1024;

// A LaTeX document of about kTextSize bytes: sections with paragraphs of
// words (some of them "colour"), inline mathematics, lists, a few accented
// words, and \end{document} as its last line.
std::string GenerateTeX() {
  static const char* const kWords[] = {"the",     "colour",  "of",    "a",      "proof",    "theorem", "is",
                                       "that",    "which",   "we",    "show",   "function", "space",   "über",
                                       "naïve",   "résumé",  "order", "bound",  "every",    "set",     "finite"};
  std::string text = "\\documentclass{article}\n\\usepackage[utf8]{inputenc}\n\\begin{document}\n";
  unsigned seed = 12345;
  auto random = [&](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  const std::string end = "\\end{document}\n";
  for (int section = 1; text.size() + end.size() < kTextSize; ++section) {
    text += "\\section{Section " + std::to_string(section) + " on " + kWords[random(21)] + "}\n";
    for (int paragraph = 0; paragraph < 3 && text.size() + end.size() < kTextSize; ++paragraph) {
      std::string line;
      for (int word = 0; word < 60; ++word) {
        switch (random(12)) {
          case 0: line += "$x_{" + std::to_string(word) + "}^2$"; break;
          case 1: line += "\\emph{" + std::string(kWords[random(21)]) + "}"; break;
          default: line += kWords[random(21)];
        }
        line += line.size() > 70 ? "\n" : " ";
        if (line.back() == '\n') {
          text += line;
          line.clear();
        }
      }
      text += line + "\n\n";
      if (random(4) == 0) text += "\\begin{itemize}\n\\item first\n\\item second\n\\end{itemize}\n";
    }
  }
  text.resize(std::min(text.size(), kTextSize - end.size()));
  text.back() = '\n';
  return text + end;
}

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

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The median time of a search through the whole text, in milliseconds.
double TimeSearch(const GapText& text, int runs, int& matches) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    auto start = Clock::now();
    matches = SearchAll(text);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return Median(times);
}

// Runs grep with the arguments; the median wall time in milliseconds, the
// count it printed in count (-1 when it could not run).
double TimeGrep(const std::vector<std::string>& arguments, int runs, long& count) {
  std::vector<double> times;
  count = -1;
  for (int run = 0; run < runs; ++run) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    auto start = Clock::now();
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[256];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) return 0;
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    count = std::strtol(output.c_str(), nullptr, 10);
  }
  return Median(times);
}

struct Measurement {
  const char* what;
  const char* pattern;                 // for the engine
  std::vector<std::string> grepWords;  // grep's options and pattern
};

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  std::string tex = GenerateTeX();
  char path[] = "/tmp/regex_bench_XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) {
    std::perror("regex_bench");
    return 1;
  }
  close(fd);
  std::ofstream(path, std::ios::binary) << tex;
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
    grepWords.push_back(path);
    long lines = 0;
    double grep = TimeGrep(grepWords, std::max(5, runs / 10), lines);
    std::printf("%-38s %-22s %8.3f ms  %5d matches | grep -c: %7.3f ms  %5ld lines\n", m.what, m.pattern, engine,
                matches, grep, lines);
  }
  regex::RegexFree();
  unlink(path);
  return 0;
}

// Measures the TeX log scanner on a generated log of about 50 MB that
// opens and closes many source files and holds many errors, warnings, box
// contents, Info lines and page marks, beside `grep -c .` on the same file
// in the same run (the aim: at least half of grep's speed).
//
// Usage: logscan_bench [MEGABYTES [RUNS]]   (default 50 MB, best of 3 runs)
//
// The log and its source files live in a temporary directory that is
// removed afterwards.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "logscan/log_scanner.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSourceFiles = 240;

std::string SourceName(int i) {
  char name[64];
  std::snprintf(name, sizeof name, i % 7 == 0 ? "chap %02d/section-%03d.tex" : "chap%02d/section-%03d.tex", i / 20, i);
  return name;
}

// One stretch of log: a file opened, read with the messages TeX writes for
// it, and closed.
void AppendBlock(std::string& log, int i) {
  std::string name = SourceName(i % kSourceFiles);
  log += "(./" + name + "\n";
  log += "LaTeX Font Info:    External font `cmex10' loaded for size\n";
  log += "(Font)              <7> on input line " + std::to_string(i % 300 + 1) + ".\n";
  log += "\\c@counter" + std::to_string(i % 50) + "=\\count" + std::to_string(100 + i % 150) + "\n";
  log += "Package hyperref Info: Link coloring OFF on input line " + std::to_string(i % 90 + 3) + ".\n";
  if (i % 3 == 0) {
    log += "\nLaTeX Warning: Reference `sec:" + std::to_string(i) + "' on page " + std::to_string(i / 7) +
           " undefined on input line " + std::to_string(i % 400 + 1) + ".\n\n";
  }
  if (i % 4 == 0) {
    log += "\nOverfull \\hbox (12.34pt too wide) in paragraph at lines " + std::to_string(i % 200 + 1) + "--" +
           std::to_string(i % 200 + 4) + "\n";
    log += "[]\\OT1/cmr/m/n/10 Some text (with parentheses) that did not fit into the line at al\n";
    log += "l, and more of it\n []\n\n";
  }
  if (i % 5 == 0) {
    log += "! Undefined control sequence.\nl." + std::to_string(i % 500 + 1) + " \\undefinedmacro\n";
    log += "                  \nThe control sequence at the end of the top line\n";
    log += "of your error message was never \\def'ed. If you have\n";
    log += "misspelled it (e.g., `\\hobx'), type `I' and the correct\n\n";
  }
  if (i % 11 == 0) log += "[" + std::to_string(i / 11 + 1) + "] ";
  log += "Text of a page with a parenthesis (see below) and nothing else.\n";
  log += ")\n";
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

double CpuSeconds(const rusage& usage) {
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double OwnCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return CpuSeconds(usage);
}

// Wall and processor time of one measured run.
struct Timing {
  double wall = 0;
  double cpu = 0;
};

// grep's output goes to a pipe that is read to the end: with its output on
// /dev/null, GNU grep would stop at the first match.
Timing TimeGrep(const std::string& log, long& count) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  auto start = Clock::now();
  pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execlp("grep", "grep", "-c", ".", log.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipeEnds[1]);
  std::string output;
  char chunk[256];
  for (ssize_t n; (n = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;) output.append(chunk, static_cast<std::size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  Timing timing{Seconds(Clock::now() - start), CpuSeconds(usage)};
  count = std::atol(output.c_str());
  return timing;
}

}  // namespace

int main(int argc, char** argv) {
  double megabytes = argc > 1 ? std::atof(argv[1]) : 50;
  int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  fs::path dir = fs::temp_directory_path() / ("logscan_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (int i = 0; i < kSourceFiles; ++i) {
    fs::path file = dir / SourceName(i);
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "text\n";
  }
  std::string log = "This is pdfTeX, Version 3.141592653-2.6-1.40.24 (TeX Live 2022)\nentering extended mode\n(./main.tex\n";
  std::size_t target = static_cast<std::size_t>(megabytes * 1024 * 1024);
  for (int i = 0; log.size() < target; ++i) AppendBlock(log, i);
  log += ")\n";
  std::string logName = (dir / "main.log").string();
  std::ofstream(logName, std::ios::binary) << log;
  std::ofstream(dir / "main.tex") << "text\n";

  Timing bestScan{1e9, 1e9};
  Timing bestGrep{1e9, 1e9};
  std::size_t messages = 0;
  std::size_t files = 0;
  long grepCount = 0;
  for (int run = 0; run < runs; ++run) {
    logscan::LogState state;
    auto start = Clock::now();
    double cpuStart = OwnCpuSeconds();
    logscan::ScanLogFile(logName, "", state, {});
    bestScan.wall = std::min(bestScan.wall, Seconds(Clock::now() - start));
    bestScan.cpu = std::min(bestScan.cpu, OwnCpuSeconds() - cpuStart);
    messages = state.MessageList.size();
    files = static_cast<std::size_t>(state.SourceFiles.size());
    Timing grep = TimeGrep(logName, grepCount);
    bestGrep.wall = std::min(bestGrep.wall, grep.wall);
    bestGrep.cpu = std::min(bestGrep.cpu, grep.cpu);
  }
  double size = static_cast<double>(log.size()) / (1024 * 1024);
  std::printf("log: %.1f MB, %zu messages, %zu files (best of %d runs)\n", size, messages, files, runs);
  std::printf("            wall time          processor time\n");
  std::printf("scanner:   %7.1f ms %7.1f MB/s  %7.1f ms %7.1f MB/s\n", bestScan.wall * 1000, size / bestScan.wall,
              bestScan.cpu * 1000, size / bestScan.cpu);
  std::printf("grep -c .: %7.1f ms %7.1f MB/s  %7.1f ms %7.1f MB/s  (%ld non-empty lines)\n", bestGrep.wall * 1000,
              size / bestGrep.wall, bestGrep.cpu * 1000, size / bestGrep.cpu, grepCount);
  std::printf("scanner speed / grep speed: %.2f (wall), %.2f (processor)\n", bestGrep.wall / bestScan.wall,
              bestGrep.cpu / bestScan.cpu);
  if (!std::getenv("LOGSCAN_BENCH_KEEP")) fs::remove_all(dir);
  else std::printf("kept %s\n", logName.c_str());
  return 0;
}

// Measures the TeX log scanner beside `grep -c .` on the same file in the
// same run (grep's output read from a pipe), on two logs:
//  - a generated log of about 50 MB that opens and closes many source
//    files and holds many errors, warnings, box contents, Info lines and
//    page marks (the aim: at least half of grep's speed);
//  - a real log, written by pdfLaTeX for a generated document dense with
//    warnings (the aim: at least a third of grep's speed).
// On each it times the scan as qblog makes it (each message written out
// as found, no list), run as one runs it beside the document, in the log's
// directory, where it names the files relative to it, and run from
// elsewhere, where it names them in full; and the scan as the shell makes
// it (the list kept). Then it
// runs the qblog program on generated logs of 30 MB and 1 GB and prints
// its peak memory for each (the aim: the same few MB) and how soon its
// first line comes out, beside grep's first line.
//
// Usage: logscan_bench [MEGABYTES [RUNS [REAL_PAGES]]]
//   (default 50 MB, best of 3 runs, 3000 pages of the real document; 0
//   pages leaves the real log out; LOGSCAN_BENCH_NO_GB=1 leaves out the
//   1 GB log)
//
// The logs and their source files live in a temporary directory that is
// removed afterwards.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "logscan/generated_log.h"
#include "logscan/log_scanner.h"
#include "qblog/qblog.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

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

// A program on a log: its peak memory, its whole time, and how long its
// first line took. Its output is read from a pipe to the end and kept in
// a file: with its output on /dev/null, GNU grep would stop at the first
// match.
struct ProgramRun {
  long maxResidentKilobytes = 0;
  double wall = 0;
  double cpu = 0;
  double firstLine = -1;
};

ProgramRun RunProgram(const std::vector<std::string>& argv, const std::string& output) {
  ProgramRun result;
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return result;
  auto start = Clock::now();
  pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  // Everything it prints goes into a file, as a reader of its output would
  // take it.
  int sink = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  char chunk[65536];
  for (ssize_t n; (n = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;) {
    if (result.firstLine < 0) result.firstLine = Seconds(Clock::now() - start);
    if (sink >= 0 && ::write(sink, chunk, static_cast<std::size_t>(n)) < 0) break;
  }
  close(pipeEnds[0]);
  if (sink >= 0) close(sink);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  result.wall = Seconds(Clock::now() - start);
  result.cpu = CpuSeconds(usage);
  result.maxResidentKilobytes = usage.ru_maxrss;
  return result;
}

Timing TimeGrep(const std::string& log, const std::string& output, long& count) {
  ProgramRun run = RunProgram({"grep", "-c", ".", log}, output);
  std::ifstream(output) >> count;
  return Timing{run.wall, run.cpu};
}

// How the scans of one log compare with grep's.
struct LogFigures {
  double megabytes = 0;
  std::size_t messages = 0;
  Timing qblog{1e9, 1e9};
  Timing qblogFullNames{1e9, 1e9};
  Timing shell{1e9, 1e9};
  Timing grep{1e9, 1e9};
  long grepCount = 0;
};

void Best(Timing& best, const Timing& run) {
  best.wall = std::min(best.wall, run.wall);
  best.cpu = std::min(best.cpu, run.cpu);
}

// qblog's own path: RunQbLog with its output through its buffer into a
// file, run in the directory `where`.
Timing TimeQbLog(const std::string& log, const std::string& output, const fs::path& where) {
  std::error_code failure;
  fs::path before = fs::current_path(failure);
  fs::current_path(where, failure);
  if (failure) return {};
  std::FILE* out = std::fopen(output.c_str(), "w");
  if (!out) return {};
  std::setvbuf(out, nullptr, _IONBF, 0);  // as qblog's own standard output
  auto start = Clock::now();
  double cpuStart = OwnCpuSeconds();
  {
    qblog::OutputBuffer standardOutput([out](std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), out); });
    qblog::OutputBuffer standardError([](std::string_view) {});
    std::string_view arguments[] = {log};
    qblog::RunQbLog(arguments, standardOutput, standardError);
  }
  Timing timing{Seconds(Clock::now() - start), OwnCpuSeconds() - cpuStart};
  std::fclose(out);
  fs::current_path(before, failure);
  return timing;
}

// The shell's path: the whole list kept.
Timing TimeShellScan(const std::string& log, std::size_t& messages) {
  logscan::LogState state;
  auto start = Clock::now();
  double cpuStart = OwnCpuSeconds();
  logscan::ScanLogFile(log, "", state, {});
  Timing timing{Seconds(Clock::now() - start), OwnCpuSeconds() - cpuStart};
  messages = state.MessageList.size();
  return timing;
}

// elsewhere: a directory that the log does not lie below.
LogFigures Measure(const std::string& log, int runs, const std::string& scratch, const fs::path& elsewhere) {
  LogFigures figures;
  figures.megabytes = static_cast<double>(fs::file_size(log)) / (1024 * 1024);
  for (int run = 0; run < runs; ++run) {
    Best(figures.qblog, TimeQbLog(log, scratch + "/qblog.out", fs::path(log).parent_path()));
    Best(figures.qblogFullNames, TimeQbLog(log, scratch + "/qblog.out", elsewhere));
    Best(figures.shell, TimeShellScan(log, figures.messages));
    Best(figures.grep, TimeGrep(log, scratch + "/grep.out", figures.grepCount));
  }
  return figures;
}

void Print(const char* what, const LogFigures& f, int runs) {
  std::printf("\n%s: %.1f MB, %zu messages (%.0f per MB), best of %d runs\n", what, f.megabytes, f.messages,
              static_cast<double>(f.messages) / f.megabytes, runs);
  std::printf("                   wall time          processor time\n");
  auto line = [&](const char* name, const Timing& t) {
    std::printf("%-17s %7.1f ms %7.1f MB/s  %7.1f ms %7.1f MB/s\n", name, t.wall * 1000, f.megabytes / t.wall,
                t.cpu * 1000, f.megabytes / t.cpu);
  };
  line("qblog's scan:", f.qblog);
  line(" full names:", f.qblogFullNames);
  line("shell's scan:", f.shell);
  line("grep -c .:", f.grep);
  std::printf("qblog speed / grep speed: %.2f (wall), %.2f (processor); with full names %.2f (wall)\n",
              f.grep.wall / f.qblog.wall, f.grep.cpu / f.qblog.cpu, f.grep.wall / f.qblogFullNames.wall);
  std::printf("shell's time / qblog's time: %.2f (wall)\n", f.shell.wall / f.qblog.wall);
}

// A document of `pages` pages in chapter files, each page with undefined
// references, an overfull and an underfull line and a package warning
// over two lines: LaTeX writes some twenty warnings per page.
void WriteDocument(const fs::path& dir, int pages) {
  constexpr int kPagesPerChapter = 50;
  std::ofstream main(dir / "doc.tex");
  main << "\\documentclass{article}\n\\newcommand\\twolines{\\PackageWarning{bench}{A warning\\MessageBreak"
          " over two lines}}\n\\begin{document}\n";
  for (int chapter = 0; chapter * kPagesPerChapter < pages; ++chapter) {
    std::string name = "chapter-" + std::to_string(chapter);
    main << "\\input{chapters/" << name << "}\n";
    std::ofstream file(dir / "chapters" / (name + ".tex"));
    for (int page = 0; page < kPagesPerChapter && chapter * kPagesPerChapter + page < pages; ++page) {
      for (int r = 0; r < 8; ++r) file << "See \\ref{missing-" << page << "-" << r << "} and \\cite{nobody" << r << "}.\n";
      file << "\\twolines\n\\hbox to 1cm{An overfull box of text (with parentheses) here}\n";
      file << "\\hbox to 20cm{x}\n\\newpage\n";
    }
  }
  main << "\\end{document}\n";
}

// Makes the real log with pdfLaTeX; false when TeX is not there.
bool MakeRealLog(const fs::path& dir, int pages, std::string& log) {
  fs::create_directories(dir / "chapters");
  WriteDocument(dir, pages);
  std::string command = "cd '" + dir.string() +
                        "' && max_print_line=79 pdflatex -interaction=nonstopmode -draftmode doc.tex >/dev/null 2>&1";
  (void)std::system(command.c_str());
  log = (dir / "doc.log").string();
  return fs::exists(log) && fs::file_size(log) > 0;
}

// A generated log of about `megabytes` MB written block by block, never
// held in memory as a whole.
void WriteLargeLog(const std::string& name, double megabytes) {
  std::ofstream out(name, std::ios::binary);
  out << logscan_test::kGeneratedLogHead;
  std::size_t target = static_cast<std::size_t>(megabytes * 1024 * 1024);
  std::size_t written = 0;
  std::string chunk;
  for (int i = 0; written < target; ++i) {
    chunk.clear();
    logscan_test::AppendBlock(chunk, i);
    out << chunk;
    written += chunk.size();
  }
  out << logscan_test::kGeneratedLogEnd;
}

void PrintProgram(const char* what, const ProgramRun& qblog, const ProgramRun& grep) {
  std::printf("%-24s qblog: %6.1f MB peak, %8.1f ms, first line after %6.2f ms;  grep: %6.1f MB, first line after "
              "%6.2f ms\n",
              what, static_cast<double>(qblog.maxResidentKilobytes) / 1024, qblog.wall * 1000,
              qblog.firstLine * 1000, static_cast<double>(grep.maxResidentKilobytes) / 1024, grep.firstLine * 1000);
}

}  // namespace

int main(int argc, char** argv) {
  double megabytes = argc > 1 ? std::atof(argv[1]) : 50;
  int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  int pages = argc > 3 ? std::max(0, std::atoi(argv[3])) : 3000;
  // Run from the directory of the qblog program, qblog names the files of
  // the logs (in the temporary directory) in full.
  const fs::path elsewhere = fs::path(QB_QBLOG_PROGRAM).parent_path();
  fs::path dir = fs::temp_directory_path() / ("logscan_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  for (int i = 0; i < logscan_test::kSourceFiles; ++i) {
    fs::path file = dir / logscan_test::SourceName(i);
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "text\n";
  }
  std::ofstream(dir / "main.tex") << "text\n";
  std::string logName = (dir / "main.log").string();
  WriteLargeLog(logName, megabytes);
  Print("generated log", Measure(logName, runs, dir.string(), elsewhere), runs);

  if (pages > 0) {
    std::string realLog;
    if (MakeRealLog(dir / "real", pages, realLog))
      Print("real pdfLaTeX log of a generated document", Measure(realLog, runs, dir.string(), elsewhere), runs);
    else
      std::printf("\nreal log: pdflatex did not write one, left out\n");
  }

  std::printf("\nthe qblog program (%s), its output into a file:\n", QB_QBLOG_PROGRAM);
  std::vector<std::pair<const char*, double>> sizes = {{"30 MB log:", 30}};
  if (!std::getenv("LOGSCAN_BENCH_NO_GB")) sizes.emplace_back("1 GB log:", 1024);
  for (const auto& [what, size] : sizes) {
    std::string large = (dir / "large.log").string();
    WriteLargeLog(large, size);
    ProgramRun qblog = RunProgram({QB_QBLOG_PROGRAM, large}, (dir / "qblog.out").string());
    ProgramRun grep = RunProgram({"grep", "Warning", large}, (dir / "grep.out").string());
    PrintProgram(what, qblog, grep);
    fs::remove(large);
  }

  if (!std::getenv("LOGSCAN_BENCH_KEEP")) fs::remove_all(dir);
  else std::printf("kept %s\n", dir.c_str());
  return 0;
}

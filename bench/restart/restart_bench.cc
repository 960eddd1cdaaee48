// Measures what a program run costs the user of quillbox, in a terminal of
// 80 x 25 (a pseudo-terminal that this program reads like a terminal
// emulator would):
//
//  (a) the restart: from the moment the run's program has ended (a stand-in
//      for TeX, configured as TeXprg, that prints a marker and exits) until
//      the shell the launcher starts again has written its first complete
//      frame (the status line's last hint, the bottom row, has arrived);
//  (b) one TeX run of the sample document through the shell (F6 until the
//      shell's frame is back) against the same TeX command, with the same
//      wrapper and arguments, run directly in the same kind of terminal;
//  (c) the start: from starting `quillbox -E` on a TeX file of 60 KB until
//      its first full frame (the file's window and the status line have
//      arrived and the output has settled), beside `vim -u NONE` on the
//      same file until its first full frame (the file's size in its
//      message line), taking turns; when vim is not installed, quillbox
//      alone.
//
// Usage: restart_bench [QUILLBOX [RUNS]]
//   QUILLBOX  the quillbox executable, its data/ directory beside it
//             (default: quillbox next to this program)
//   RUNS      measured runs of each kind (default 10)
//
// Everything happens in a fresh temporary home that is removed afterwards.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kRunEndedMarker = "QBBENCH-RUN-ENDED";
constexpr const char* kKeyF6 = "\x1b[17~";
constexpr const char* kKeyAltX = "\x1bx";
constexpr auto kStepTimeout = std::chrono::seconds(20);
// A start has drawn its frame when nothing more arrives for this long;
// shorter than the shell's idle tick (100 ms), whose work comes later.
constexpr auto kSettled = std::chrono::milliseconds(40);

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Message text n of a message file (line n + 1, without its CR).
std::string MessageText(const fs::path& file, int n) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  for (int i = 0; i <= n && std::getline(in, line); ++i) {
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// The last word of a text without its "~" marks: what the terminal gets
// in one piece (the highlighted key name before it has colours of its own).
std::string LastWord(std::string text) {
  std::erase(text, '~');
  std::size_t start = text.find_last_of(' ');
  return start == std::string::npos ? text : text.substr(start + 1);
}

// A program running on a pseudo-terminal of its own, whose output is read
// and kept; waits look at what arrived after a mark.
class PtySession {
 public:
  PtySession(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
             const fs::path& directory) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      std::vector<char*> args, env;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      for (const std::string& e : environment) env.push_back(const_cast<char*>(e.c_str()));
      env.push_back(nullptr);
      if (chdir(directory.c_str()) != 0) _exit(126);
      execve(args[0], args.data(), env.data());
      _exit(127);
    }
    if (master_ >= 0) fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
  }
  ~PtySession() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
  }
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  bool started() const { return pid_ > 0 && master_ >= 0; }
  std::size_t mark() const { return output_.size(); }
  void send(const std::string& bytes) {
    ssize_t ignored = write(master_, bytes.data(), bytes.size());
    (void)ignored;
  }

  // Reads until text shows up after position from; the time of the read
  // that brought it, or nothing on timeout or when the program ended.
  std::optional<Clock::time_point> waitFor(const std::string& text, std::size_t from) {
    Clock::time_point deadline = Clock::now() + kStepTimeout;
    for (;;) {
      std::size_t found = output_.find(text, from);
      if (found != std::string::npos) {
        position_ = found + text.size();
        return lastRead_;
      }
      if (!readSome(deadline)) return std::nullopt;
    }
  }
  // Reads until nothing more arrives for `quiet`; the time of the last
  // read, or nothing when the program ended or the output never settled.
  std::optional<Clock::time_point> waitUntilQuiet(std::chrono::milliseconds quiet) {
    Clock::time_point deadline = Clock::now() + kStepTimeout;
    for (;;) {
      if (!readSome(std::min(deadline, Clock::now() + quiet))) return Clock::now() >= deadline ? std::nullopt
                                                                                                : std::optional(lastRead_);
    }
  }
  // Where the text found by the last waitFor ended.
  std::size_t position() const { return position_; }

  // Reads (and drops) output until the program ends; its exit status.
  std::optional<int> waitForEnd() {
    Clock::time_point deadline = Clock::now() + kStepTimeout;
    while (readSome(deadline)) {
    }
    if (Clock::now() >= deadline) return std::nullopt;
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return std::nullopt;
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  // False once the deadline passed or the terminal was closed.
  bool readSome(Clock::time_point deadline) {
    for (;;) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      pollfd p{master_, POLLIN, 0};
      int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, 100)));
      if (ready <= 0) continue;
      char buffer[65536];
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) {
        lastRead_ = Clock::now();
        output_.append(buffer, static_cast<std::size_t>(n));
        return true;
      }
      if (n < 0 && errno == EAGAIN) continue;
      return false;  // EIO: every process on the terminal is gone
    }
  }

  pid_t pid_ = -1;
  int master_ = -1;
  bool ended_ = false;
  std::string output_;
  std::size_t position_ = 0;
  Clock::time_point lastRead_;
};

// A TeX text of about 60 KB, lines of words and formulas as a document has.
std::string SixtyKilobytesOfTeX() {
  std::string text = "\\documentclass{article}\n\\begin{document}\n";
  for (int n = 1; text.size() < 60 * 1024 - 80; ++n)
    text += "The order of $x_{" + std::to_string(n) + "}^2$ is shown in \\emph{section} " + std::to_string(n % 97) +
            " of the text, and so on.\n";
  return text + "\\end{document}\n";
}

struct Summary {
  double mean, median, min, max;
};

Summary Summarize(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t n = values.size();
  double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {std::accumulate(values.begin(), values.end(), 0.0) / n, median, values.front(), values.back()};
}

void PrintSummary(const char* what, const std::vector<double>& values) {
  Summary s = Summarize(values);
  std::printf("%-44s mean %8.2f ms  median %8.2f ms  min %8.2f ms  max %8.2f ms  (%zu runs)\n", what, s.mean,
              s.median, s.min, s.max, values.size());
}

struct Bench {
  fs::path quillbox, data, root;
  int runs = 10;
  std::string frameEnd;  // the status line's last word
  std::string noteEnd;   // the last word of the note after a TeX run without messages

  std::vector<std::string> environment() const {
    const char* path = std::getenv("PATH");
    return {"PATH=" + std::string(path ? path : "/usr/bin:/bin"), "HOME=" + (root / "home").string(),
            "XDG_CONFIG_HOME=" + (root / "home" / ".config").string(), "TERM=xterm", "LC_ALL=C.UTF-8"};
  }

  fs::path workDir(const std::string& name, const std::string& localConfig) const {
    fs::path dir = root / name;
    fs::create_directories(dir);
    fs::copy_file(data / "sample.tex", dir / "sample.tex", fs::copy_options::overwrite_existing);
    if (!localConfig.empty()) std::ofstream(dir / "QUILLBOX.CFG", std::ios::binary) << localConfig;
    return dir;
  }

  // Waits for the first frame of quillbox, started with -E on the sample
  // in dir (no banner then, whether or not this is the first start).
  bool startShell(PtySession& shell) const {
    if (!shell.started()) return false;
    return shell.waitFor(frameEnd, 0).has_value();
  }

  bool endShell(PtySession& shell) const {
    shell.send(kKeyAltX);
    std::optional<int> code = shell.waitForEnd();
    return code && *code == 0;
  }

  // (a) The run's program prints the marker and ends; the launcher starts
  // the shell again, which draws its first frame.
  bool measureRestart(std::vector<double>& times) const {
    fs::path dir = workDir("restart",
                           "[Quillbox V2.7]\r\n[Programs]\r\nTeXprg Marker=\r\n Program=echo\r\n CmdLine=" +
                               std::string(kRunEndedMarker) + "\r\n WorkDir=%Pp\r\n Flags=0\r\n");
    PtySession shell({quillbox.string(), "-E", "sample.tex"}, environment(), dir);
    if (!startShell(shell)) return false;
    for (int i = 0; i < runs; ++i) {
      std::size_t from = shell.mark();
      shell.send(kKeyF6);
      std::optional<Clock::time_point> ended = shell.waitFor(kRunEndedMarker, from);
      if (!ended) return false;
      std::optional<Clock::time_point> frame = shell.waitFor(frameEnd, shell.position());
      if (!frame) return false;
      times.push_back(Milliseconds(*frame - *ended));
    }
    return endShell(shell);
  }

  // (c) Starting on a file of 60 KB until the first full frame, quillbox
  // and vim taking turns; each is started once before to warm the caches.
  bool measureStart(std::vector<double>& ours, std::vector<double>& vims, bool withVim) const {
    fs::path dir = root / "start";
    fs::create_directories(dir);
    const std::string text = SixtyKilobytesOfTeX();
    std::ofstream(dir / "sixty.tex", std::ios::binary) << text;
    std::printf("start: a %zu-byte TeX file, quillbox -E against vim -u NONE\n", text.size());
    auto startQuillbox = [&]() -> std::optional<double> {
      Clock::time_point start = Clock::now();
      PtySession shell({quillbox.string(), "-E", "sixty.tex"}, environment(), dir);
      if (!shell.started() || !shell.waitFor("sixty.tex", 0) || !shell.waitFor(frameEnd, 0)) return std::nullopt;
      std::optional<Clock::time_point> settled = shell.waitUntilQuiet(kSettled);
      if (!settled || !endShell(shell)) return std::nullopt;
      return Milliseconds(*settled - start);
    };
    const std::string vimMessage = std::to_string(text.size());
    auto startVim = [&]() -> std::optional<double> {
      Clock::time_point start = Clock::now();
      PtySession vim({"/usr/bin/env", "vim", "-u", "NONE", "sixty.tex"}, environment(), dir);
      if (!vim.started() || !vim.waitFor(vimMessage, 0)) return std::nullopt;
      std::optional<Clock::time_point> settled = vim.waitUntilQuiet(kSettled);
      if (!settled) return std::nullopt;
      vim.send("\x1b:qa!\r");
      std::optional<int> code = vim.waitForEnd();
      if (!code || *code != 0) return std::nullopt;
      return Milliseconds(*settled - start);
    };
    if (!startQuillbox() || (withVim && !startVim())) return false;
    for (int i = 0; i < runs; ++i) {
      std::optional<double> q = startQuillbox();
      if (!q) return false;
      ours.push_back(*q);
      if (!withVim) continue;
      std::optional<double> v = startVim();
      if (!v) return false;
      vims.push_back(*v);
    }
    return true;
  }

  // (b) F6 on the sample with the shipped configuration, against the same
  // command run directly; the two kinds take turns.
  bool measureTeXRuns(std::vector<double>& direct, std::vector<double>& throughShell) const {
    fs::path dir = workDir("tex", "");
    std::vector<std::string> command = {(data / "qbtex").string(), "pdflatex", "-fmt=pdflatex",
                                        "-interaction=errorstopmode", "sample.tex"};
    std::printf("TeX command: ");
    for (const std::string& word : command) std::printf("%s ", word.c_str());
    std::printf("(in %s)\n", dir.string().c_str());

    auto runDirect = [&]() -> std::optional<double> {
      Clock::time_point start = Clock::now();
      PtySession tex(command, environment(), dir);
      if (!tex.started()) return std::nullopt;
      std::optional<int> code = tex.waitForEnd();
      if (!code || *code != 0) return std::nullopt;
      return Milliseconds(Clock::now() - start);
    };
    if (!runDirect()) return false;  // warms the caches for both kinds

    PtySession shell({quillbox.string(), "-E", "sample.tex"}, environment(), dir);
    if (!startShell(shell)) return false;
    for (int i = 0; i < runs; ++i) {
      std::optional<double> d = runDirect();
      if (!d) return false;
      direct.push_back(*d);

      std::size_t from = shell.mark();
      Clock::time_point start = Clock::now();
      shell.send(kKeyF6);
      if (!shell.waitFor("Transcript written on", from)) return false;
      // The status line shows the run's note in place of its keys.
      std::optional<Clock::time_point> frame = shell.waitFor(noteEnd, shell.position());
      if (!frame) return false;
      throughShell.push_back(Milliseconds(*frame - start));
    }
    return endShell(shell);
  }
};

}  // namespace

int main(int argc, char** argv) {
  Bench bench;
  fs::path self = fs::canonical("/proc/self/exe");
  bench.quillbox = argc > 1 ? fs::absolute(argv[1]) : self.parent_path() / "quillbox";
  bench.runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
  bench.data = bench.quillbox.parent_path() / "data";
  if (!fs::exists(bench.quillbox) || !fs::exists(bench.data / "QUILLBOX.TXT") ||
      !fs::exists(bench.data / "sample.tex")) {
    std::fprintf(stderr, "restart_bench: %s or its data/ directory is missing\n", bench.quillbox.c_str());
    return 1;
  }
  bench.frameEnd = LastWord(MessageText(bench.data / "QUILLBOX.TXT", 342));
  bench.noteEnd = LastWord(MessageText(bench.data / "QUILLBOX.TXT", 402));

  char pattern[] = "/tmp/qb-restart-bench-XXXXXX";
  if (!mkdtemp(pattern)) {
    std::perror("restart_bench: mkdtemp");
    return 1;
  }
  bench.root = pattern;
  fs::create_directories(bench.root / "home");

  std::printf("quillbox: %s, terminal 80x25 (pseudo-terminal, TERM=xterm)\n", bench.quillbox.c_str());
  std::vector<double> restart, direct, throughShell;
  bool ok = bench.measureRestart(restart);
  if (ok) PrintSummary("restart: run's program ended -> first frame", restart);
  ok = ok && bench.measureTeXRuns(direct, throughShell);
  if (ok) {
    PrintSummary("TeX run directly", direct);
    PrintSummary("TeX run through the shell (F6 -> frame)", throughShell);
    // The runs took turns, so each shell run has a direct run beside it;
    // their differences are less disturbed by TeX's own spread.
    std::vector<double> added;
    for (std::size_t i = 0; i < direct.size(); ++i) added.push_back(throughShell[i] - direct[i]);
    Summary d = Summarize(direct), s = Summarize(throughShell), a = Summarize(added);
    PrintSummary("added by the shell (paired runs)", added);
    std::printf("overhead ratio: means %.3f (%+.1f %%), paired median %.3f (%+.1f %%)\n", s.mean / d.mean,
                (s.mean / d.mean - 1) * 100, 1 + a.median / d.median, a.median / d.median * 100);
  }
  std::vector<double> startOurs, startVim;
  const bool withVim = std::system("command -v vim > /dev/null 2>&1") == 0;
  // The start is measured whatever became of the runs.
  const bool started = bench.measureStart(startOurs, startVim, withVim);
  if (started) {
    PrintSummary("start: quillbox -E file -> first full frame", startOurs);
    if (withVim) {
      PrintSummary("start: vim -u NONE file -> first full frame", startVim);
      std::printf("start ratio quillbox / vim: medians %.2f, means %.2f\n",
                  Summarize(startOurs).median / Summarize(startVim).median,
                  Summarize(startOurs).mean / Summarize(startVim).mean);
    } else {
      std::printf("vim is not installed: no yardstick for the start\n");
    }
  }
  std::error_code ec;
  fs::remove_all(bench.root, ec);
  if (!ok || !started) {
    std::fprintf(stderr, "restart_bench: a step did not finish within %lld s\n",
                 static_cast<long long>(kStepTimeout.count()));
    return 1;
  }
  return 0;
}

// Typing into the editor as a user does, on a pseudo-terminal: the CPU a
// typed character costs the program (the process and its children), the
// time from a keystroke to the first byte of its echo, and the terminal
// bytes per character, at 80x25, 200x60 and 300x90, on a 60 KB TeX file.
// nano and vim type the same keys beside it when they are installed.
//
// Usage: keys_bench [--keys N] [--out FILE] [--quillbox LABEL=PATH]...
// Without --quillbox the quillbox beside this program is measured.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tex_text.h"

namespace {

long long NowNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// A program to type into: how to start it on a file and the keys that
// bring it to typing text.
struct Program {
  std::string label;
  std::vector<std::string> arguments;  // the file's name is appended
  std::string startKeys;
  bool quillbox = false;
};

struct Size {
  int columns, rows;
};

struct Result {
  bool ok = false;
  double cpuUsPerChar = 0;
  double echoMedianUs = 0;
  double bytesPerChar = 0;
};

// The CPU time of a process so far, in nanoseconds: the scheduler's
// figure where the kernel gives it, else the clock ticks.
long long ProcessCpuNs(int pid) {
  std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
  long long ns = 0;
  if (schedstat >> ns) return ns;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return 0;
  std::size_t close = line.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::atoll(field.c_str());
    if (i == 15) {
      stime = std::atoll(field.c_str());
      break;
    }
  }
  return (utime + stime) * (1000000000LL / sysconf(_SC_CLK_TCK));
}

// The CPU time of a process and all its descendants.
long long TreeCpuNs(int pid) {
  long long total = ProcessCpuNs(pid);
  std::ifstream children("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  int child = 0;
  while (children >> child) total += TreeCpuNs(child);
  return total;
}

// Reads what the program writes until it has been quiet for quietMs (or
// longest ms passed); returns the bytes read.
long long Drain(int master, int quietMs, int longestMs) {
  long long bytes = 0;
  long long end = NowNs() + static_cast<long long>(longestMs) * 1000000;
  char buffer[65536];
  while (NowNs() < end) {
    pollfd fd{master, POLLIN, 0};
    if (::poll(&fd, 1, quietMs) <= 0) break;
    ssize_t n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    bytes += n;
  }
  return bytes;
}

// Starts the program on a new pseudo-terminal of the given size; returns
// its pid and the terminal's master side, or -1.
int Start(const Program& program, const std::string& file, const std::string& home, Size size, int& master) {
  master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(size.columns);
  ws.ws_row = static_cast<unsigned short>(size.rows);
  ioctl(master, TIOCSWINSZ, &ws);
  std::string slave = ptsname(master);
  int pid = fork();
  if (pid != 0) return pid;
  setsid();
  int fd = ::open(slave.c_str(), O_RDWR);
  if (fd < 0) _exit(127);
  ioctl(fd, TIOCSCTTY, 0);
  dup2(fd, 0);
  dup2(fd, 1);
  dup2(fd, 2);
  if (fd > 2) ::close(fd);
  ::close(master);
  setenv("TERM", "xterm-256color", 1);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home + "/run").c_str(), 1);
  unsetenv("QUILLBOX_HOME");
  if (chdir(home.c_str()) != 0) _exit(127);
  std::vector<std::string> words = program.arguments;
  words.push_back(file);
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// The key typed as the i-th: words of letters, a line break now and then.
char KeyAt(int i) {
  if (i % 32 == 31) return '\r';
  if (i % 6 == 5) return ' ';
  return static_cast<char>('a' + i % 26);
}

Result Measure(const Program& program, Size size, int keys, const std::string& text) {
  Result result;
  char pattern[] = "/tmp/keys_bench_XXXXXX";
  if (mkdtemp(pattern) == nullptr) return result;
  const std::string home = pattern;
  std::filesystem::create_directories(home + "/run");
  chmod((home + "/run").c_str(), 0700);
  const std::string file = home + "/text.tex";
  std::ofstream(file) << text;
  int master = -1;
  int pid = Start(program, file, home, size, master);
  if (pid > 0) {
    Drain(master, 400, 15000);
    // A first start of the shell greets the user; Enter closes the greeting
    // (F4 then edits the document it was started on).
    if (program.quillbox) {
      if (::write(master, "\r", 1) == 1) Drain(master, 300, 5000);
    }
    if (!program.startKeys.empty() &&
        ::write(master, program.startKeys.data(), program.startKeys.size()) == static_cast<ssize_t>(program.startKeys.size()))
      Drain(master, 300, 5000);
    std::vector<double> echoes;
    long long bytes = 0;
    const long long cpuBefore = TreeCpuNs(pid);
    for (int i = 0; i < keys; ++i) {
      char key = KeyAt(i);
      const long long sent = NowNs();
      if (::write(master, &key, 1) != 1) break;
      pollfd fd{master, POLLIN, 0};
      if (::poll(&fd, 1, 2000) <= 0) break;
      echoes.push_back(static_cast<double>(NowNs() - sent) / 1000.0);
      bytes += Drain(master, 4, 500);
    }
    const long long cpuAfter = TreeCpuNs(pid);
    if (static_cast<int>(echoes.size()) == keys) {
      std::sort(echoes.begin(), echoes.end());
      result.ok = true;
      result.cpuUsPerChar = static_cast<double>(cpuAfter - cpuBefore) / 1000.0 / keys;
      result.echoMedianUs = echoes[echoes.size() / 2];
      result.bytesPerChar = static_cast<double>(bytes) / keys;
    }
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  if (master >= 0) ::close(master);
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return result;
}

bool OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && access((dir + "/" + name).c_str(), X_OK) == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  int keys = 300;
  std::string outPath = "keys_bench.txt";
  std::vector<Program> programs;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--keys" && i + 1 < argc) {
      keys = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--out" && i + 1 < argc) {
      outPath = argv[++i];
    } else if (a == "--quillbox" && i + 1 < argc) {
      std::string given = argv[++i];
      std::size_t eq = given.find('=');
      std::string label = eq == std::string::npos ? "quillbox" : given.substr(0, eq);
      std::string path = eq == std::string::npos ? given : given.substr(eq + 1);
      programs.push_back({label, {path}, "\x1bOS", true});
    } else {
      std::fprintf(stderr, "usage: keys_bench [--keys N] [--out FILE] [--quillbox LABEL=PATH]...\n");
      return 2;
    }
  }
  if (programs.empty()) {
    std::string self = std::filesystem::absolute(argv[0]).parent_path().string();
    programs.push_back({"quillbox", {self + "/quillbox"}, "\x1bOS", true});
  }
  if (OnPath("nano")) programs.push_back({"nano", {"nano", "--ignorercfiles"}, "", false});
  if (OnPath("vim")) programs.push_back({"vim", {"vim", "-u", "NONE", "-N", "-n"}, "i", false});

  const std::string text = bench::GenerateTeX(60 * 1024);
  const Size sizes[] = {{80, 25}, {200, 60}, {300, 90}};
  std::ostringstream report;
  report << "keys per run: " << keys << ", text: " << text.size() << " bytes\n";
  char line[256];
  std::snprintf(line, sizeof line, "%-14s %-8s %14s %14s %12s\n", "program", "terminal", "CPU us/char", "echo med us",
                "bytes/char");
  report << line;
  std::vector<std::vector<Result>> results(programs.size());
  for (std::size_t p = 0; p < programs.size(); ++p) {
    for (const Size& size : sizes) {
      Result r = Measure(programs[p], size, keys, text);
      results[p].push_back(r);
      std::string terminal = std::to_string(size.columns) + "x" + std::to_string(size.rows);
      if (r.ok)
        std::snprintf(line, sizeof line, "%-14s %-8s %14.1f %14.1f %12.1f\n", programs[p].label.c_str(),
                      terminal.c_str(), r.cpuUsPerChar, r.echoMedianUs, r.bytesPerChar);
      else
        std::snprintf(line, sizeof line, "%-14s %-8s %14s\n", programs[p].label.c_str(), terminal.c_str(), "failed");
      report << line;
      std::fputs(line, stdout);
      std::fflush(stdout);
    }
  }
  // The aims, for every quillbox measured: the large screen against the
  // small one, and the middle one against nano.
  int nano = -1;
  for (std::size_t p = 0; p < programs.size(); ++p)
    if (programs[p].label == "nano") nano = static_cast<int>(p);
  for (std::size_t p = 0; p < programs.size(); ++p) {
    if (!programs[p].quillbox) continue;
    const std::vector<Result>& r = results[p];
    if (r[0].ok && r[2].ok) {
      std::snprintf(line, sizeof line, "%s: CPU per char 300x90 / 80x25 = %.2f (aim <= 1.5)\n",
                    programs[p].label.c_str(), r[2].cpuUsPerChar / r[0].cpuUsPerChar);
      report << line;
    }
    if (nano >= 0 && r[1].ok && results[static_cast<std::size_t>(nano)][1].ok) {
      const Result& n = results[static_cast<std::size_t>(nano)][1];
      std::snprintf(line, sizeof line,
                    "%s: at 200x60 CPU per char / nano's = %.2f (aim <= 1.5), echo median / nano's = %.2f (aim <= 1)\n",
                    programs[p].label.c_str(), r[1].cpuUsPerChar / n.cpuUsPerChar, r[1].echoMedianUs / n.echoMedianUs);
      report << line;
    }
  }
  std::printf("%s", report.str().c_str());
  std::ofstream(outPath) << report.str();
  std::printf("written to %s\n", outPath.c_str());
  return 0;
}

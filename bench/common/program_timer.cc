/*
 * Runs a program several times in a row and takes the median wall time, measured from just before
 * the spawn until the process has been waited for. Its standard output is caught through a pipe
 * and replaced on each run, so the last run's text remains. One failed run ends the series with
 * -1.
 */
#include "program_timer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>

extern char** environ;

namespace bench {

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  // For an even count this is the upper of the two middle values: 4, 1, 3, 2 gives 3.
  return values[values.size() / 2];
}

namespace {

// One run; its wall time in milliseconds, or a negative number.
double RunOnce(const std::vector<std::string>& arguments, std::string& output) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With this end still open in the parent, the read below would never reach end of file.
  close(pipeEnds[1]);
  output.clear();
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
  close(pipeEnds[0]);
  int status = 0;
  // Waiting follows the read, since a child blocked on a full pipe would never exit. The exit code
  // is ignored, so a grep that finds nothing still counts.
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

double TimeProgram(const std::vector<std::string>& arguments, int runs, std::string& output) {
  std::vector<double> times;
  for (int run = 0; run < runs; ++run) {
    double time = RunOnce(arguments, output);
    if (time < 0) return -1;
    times.push_back(time);
  }
  return Median(times);
}

TemporaryFile::TemporaryFile(const std::string& text) {
  char path[] = "/tmp/quillbox_bench_XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return;
  close(fd);
  std::ofstream(path, std::ios::binary) << text;
  // Set only once the file exists, so ok() also tells the destructor whether to unlink.
  path_ = path;
}

TemporaryFile::~TemporaryFile() {
  if (ok()) unlink(path_.c_str());
}

}  // namespace bench

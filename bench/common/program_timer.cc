#include "program_timer.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <cstdlib>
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

// One run; its wall time in milliseconds, or a negative number. What the
// program writes goes into a file, as into any file a user would give it
// (GNU grep stops at the first match when its output is /dev/null).
double RunOnce(const std::vector<std::string>& arguments, std::string& output) {
  char outputPath[] = "/tmp/quillbox_bench_output_XXXXXX";
  int outputFile = mkstemp(outputPath);
  if (outputFile < 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outputFile, STDOUT_FILENO);
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  bool ran = spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status);
  auto end = std::chrono::steady_clock::now();
  close(outputFile);
  std::ifstream in(outputPath, std::ios::binary);
  output.resize(kMaxOutput);
  in.read(output.data(), static_cast<std::streamsize>(output.size()));
  output.resize(static_cast<std::size_t>(in.gcount()));
  unlink(outputPath);
  if (!ran) return -1;
  return std::chrono::duration<double, std::milli>(end - start).count();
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

namespace {

// The text repeated in a file; the last one made is kept for the next
// measurement, which may use it when it holds enough copies.
struct RepeatedText {
  std::string text;
  int copies = 0;
  std::unique_ptr<TemporaryFile> file;
};

const RepeatedText* FileWithCopies(const std::string& text, int copies) {
  static RepeatedText kept;
  if (kept.file && kept.text == text && kept.copies >= copies) return &kept;
  kept.file.reset();
  std::string repeated;
  repeated.reserve(text.size() * static_cast<std::size_t>(copies));
  for (int i = 0; i < copies; ++i) repeated += text;
  kept.text = text;
  kept.copies = copies;
  kept.file = std::make_unique<TemporaryFile>(repeated);
  return kept.file->ok() ? &kept : nullptr;
}

}  // namespace

ScanRate TimeScanRate(std::vector<std::string> arguments, const std::string& text, int runs) {
  ScanRate rate;
  std::string output;
  // The process start: the same program on an empty file.
  TemporaryFile empty("");
  std::vector<std::string> onEmpty = arguments;
  onEmpty.push_back(empty.path());
  rate.startMs = TimeProgram(onEmpty, runs, output);
  if (rate.startMs < 0) return rate;
  // Enough copies of the text that starting is under 1 % of the time:
  // a first guess, then as many as the time so far says, with a margin.
  int copies = 16;
  for (int attempt = 0; attempt < 4; ++attempt) {
    const RepeatedText* file = FileWithCopies(text, copies);
    if (file == nullptr) return rate;
    std::vector<std::string> onCopies = arguments;
    onCopies.push_back(file->file->path());
    double ms = TimeProgram(onCopies, runs, output);
    if (ms < 0) return rate;
    rate.copies = file->copies;
    rate.totalMs = ms;
    rate.perCopyMs = ms / file->copies;
    rate.countPerCopy = std::strtol(output.c_str(), nullptr, 10) / file->copies;
    if (rate.startMs < 0.01 * ms || file->copies >= kMaxScanCopies) break;
    double needed = file->copies * rate.startMs / (0.01 * ms) * 1.3;
    copies = static_cast<int>(std::min<double>(kMaxScanCopies, std::ceil(needed)));
  }
  return rate;
}

}  // namespace bench

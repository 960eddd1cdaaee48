// Measures how long the file dialog takes to open on a directory of
// 10 000 files (read, sort, filter and draw the first frame), and runs
// ls -l on the same directory in the same run for comparison.

#include <fcntl.h>
#include <sys/stat.h>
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

#include "config/message_texts.h"
#include "files/file_dialog.h"
#include "files/file_list_box.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/headless_backend.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 10000;
// Odd, so that the median is a measured value with ten runs on either side of it.
constexpr int kRuns = 21;
constexpr const char* kExtensions[] = {".tex", ".aux", ".log", ".pdf", ".bib", ".sty", ".cls", ".toc"};

// A directory of kFiles files with a few bytes each and a few subdirectories.
bool MakeDirectory(const fs::path& where) {
  std::error_code failed;
  fs::create_directories(where, failed);
  if (failed) return false;
  for (int i = 0; i < kFiles; ++i) {
    char name[64];
    // 7919 shares no factor with 10000, so each number from 0 to 9999 comes up once, in scattered
    // order: i = 1 gives 07919, i = 2 gives 05838. The files are thus not created in sorted order,
    // and each of the eight extensions gets 1250 of them.
    std::snprintf(name, sizeof name, "chapter-%05d%s", (i * 7919) % kFiles, kExtensions[i % 8]);
    std::ofstream(where / name) << "x";
  }
  for (const char* sub : {"figures", "tables", "old"}) fs::create_directory(where / sub, failed);
  return true;
}

// Needs at least one value, as there is no check for an empty series.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Times each call of step separately; whatever the step does, including its cleanup, is part of
// the figure.
template <typename Step>
std::vector<double> Milliseconds(Step step) {
  std::vector<double> times;
  for (int i = 0; i < kRuns; ++i) {
    auto start = std::chrono::steady_clock::now();
    step();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  return times;
}

// The dialog opened on name and its first frame drawn; returns how many
// files it lists.
int OpenDialog(ui::Application& app, const std::string& name) {
  std::string masks = "*.BAT,*.STY,*.CLS;";
  auto* dialog = new files::FileDialog(name, 202, 203, 0x0011, 100, &masks);
  app.desktop->insert(dialog);
  app.redraw();
  // Read before the dialog is destroyed. Each call builds a new dialog, so no run reuses the list
  // of the one before, and destroying it counts in the measured time.
  const int listed = dialog->fileList->range;
  app.desktop->destroy(dialog);
  return listed;
}

bool RunList(const fs::path& where) {
  pid_t child = fork();
  if (child == 0) {
    int devnull = ::open("/dev/null", O_WRONLY);
    // Keeps the listing out of the benchmark's own report.
    if (devnull >= 0) dup2(devnull, 1);
    execlp("ls", "ls", "-l", where.c_str(), static_cast<char*>(nullptr));
    // Reached only if ls could not be started. Unlike exit, _exit does not flush the stdio buffers
    // copied by fork, which could print pending report lines twice; 127 makes the run count as
    // failed.
    _exit(127);
  }
  int status = 0;
  // The test for child > 0 comes first because a failed fork gives -1, which waitpid would take as
  // any child.
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Report(const char* what, const std::vector<double>& times) {
  std::printf("%-52s median %7.2f ms   best %7.2f ms\n", what, Median(times), *std::min_element(times.begin(), times.end()));
}

}  // namespace

int main() {
  char pattern[] = "/tmp/files_bench_XXXXXX";
  if (!mkdtemp(pattern)) {
    std::perror("files_bench");
    return 1;
  }
  const fs::path where = fs::path(pattern) / "many";
  if (!MakeDirectory(where)) {
    std::fprintf(stderr, "files_bench: cannot fill %s\n", where.c_str());
    return 1;
  }
  config::LoadTextFile(QB_SOURCE_DIR "/data/QUILLBOX.TXT");
  ui::HeadlessBackend screen(80, 25);
  ui::Application app(screen);
  app.initScreen();

  std::printf("directory of %d files and 3 subdirectories, %d runs each\n", kFiles, kRuns);
  int all = 0, tex = 0;
  Report("file dialog opened, mask *.* (every name listed)",
         Milliseconds([&] { all = OpenDialog(app, where.string() + "/*.*"); }));
  Report("file dialog opened, mask *.TEX plus one checked group",
         Milliseconds([&] { tex = OpenDialog(app, where.string() + "/*.TEX"); }));
  bool listed = true;
  // RunList stands before && so that ls runs and is timed every time, even after a failure; one
  // failure keeps listed false to the end.
  Report("ls -l of the same directory", Milliseconds([&] { listed = RunList(where) && listed; }));
  std::printf("the dialog listed %d names under *.* and %d under *.TEX,*.CLS%s\n", all, tex,
              listed ? "" : " (ls failed)");

  std::error_code ignored;
  // mkdtemp has put the real name into pattern, so this removes the parent directory with
  // everything below it.
  fs::remove_all(pattern, ignored);
  // Success also requires that the *.* dialog listed exactly 10000 names, which guards against
  // timing an incomplete list.
  return all == kFiles && listed ? 0 : 1;
}

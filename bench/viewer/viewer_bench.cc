// Measures the file viewer on two 100 MB logs, one of empty lines and one
// of 120-character lines: the lines it holds, the bytes of the file they
// stand for (the shown part), the bytes the viewer holds for them and the
// growth of the process's peak memory while it loads, and the time the
// load takes against the time to read the same shown part line by line
// with nothing kept (the yardstick).
//
// Usage: viewer_bench [REPORT]   (default: viewer_bench.txt)
// The report goes to REPORT and to the standard output.

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include "config/message_texts.h"
#include "editor/file_viewer.h"
#include "platform/read_stream.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kFileSize = 100 * 1024 * 1024;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void WriteLog(const std::string& path, const std::string& line) {
  std::ofstream out(path, std::ios::binary);
  std::string block;
  while (block.size() < 1024 * 1024) block += line;
  for (std::size_t written = 0; written < kFileSize; written += block.size()) out << block;
}

// Reads lines up to byteLimit bytes or lineLimit lines, keeping nothing.
double ReadShownPart(const std::string& path, std::int64_t bytes) {
  const auto start = Clock::now();
  platform::ReadStream stream;
  if (!stream.open(path)) return -1;
  std::string line;
  while (stream.ok() && stream.position() < bytes) platform::ReadStreamLine(stream, line);
  return Milliseconds(Clock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string reportName = argc > 1 ? argv[1] : "viewer_bench.txt";
  config::LoadTextFile(QB_SOURCE_DIR "/data/QUILLBOX.TXT");
  char directory[] = "/tmp/viewer-bench-XXXXXX";
  if (mkdtemp(directory) == nullptr) return 1;
  std::string report;
  struct Kind {
    const char* name;
    std::string line;
  } kinds[] = {{"empty lines", "\n"}, {"120-character lines", std::string(119, 'x') + "\n"}};
  for (const Kind& kind : kinds) {
    const std::string path = std::string(directory) + "/big.log";
    WriteLog(path, kind.line);
    const long peakBefore = PeakKilobytes();
    const auto start = Clock::now();
    auto* viewer = new editor::FileViewer(ui::Rect(0, 0, 78, 20), nullptr, nullptr);
    viewer->loadLines(path);
    const double loadMs = Milliseconds(Clock::now() - start);
    const long peakGrowth = PeakKilobytes() - peakBefore;
    // The notice line stands for no bytes of the file.
    const std::size_t fileLines = viewer->lines.size() - (viewer->cut ? 1 : 0);
    const std::int64_t shown = static_cast<std::int64_t>(fileLines) * static_cast<std::int64_t>(kind.line.size());
    const double yardstickMs = ReadShownPart(path, shown);
    char text[512];
    std::snprintf(text, sizeof text,
                  "%s, 100 MB: %zu lines held (cut: %s), shown part %.1f MB, viewer holds %.1f MB (%.2f x), "
                  "peak memory grew %.1f MB (%.2f x); load %.1f ms, reading the shown part alone %.1f ms\n",
                  kind.name, viewer->lines.size(), viewer->cut ? "yes" : "no", shown / 1048576.0,
                  viewer->lines.bytesHeld() / 1048576.0, static_cast<double>(viewer->lines.bytesHeld()) / shown,
                  peakGrowth / 1024.0, peakGrowth * 1024.0 / shown, loadMs, yardstickMs);
    report += text;
    std::fputs(text, stdout);
    delete viewer;
    std::remove(path.c_str());
  }
  rmdir(directory);
  std::ofstream(reportName) << report;
  return 0;
}

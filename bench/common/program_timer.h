#pragma once
// Timing a program run beside a benchmark (grep, sed): it is started as a
// process, so its time includes starting it; its scan rate, where that
// start is made negligible; and the median of a series.

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

double Median(std::vector<double> values);

// The most of a program's output that TimeProgram hands back.
inline constexpr std::size_t kMaxOutput = 16 << 20;

// Runs the program with its arguments runs times; the median wall time in
// milliseconds, and what the last run wrote on its standard output (into
// a file, up to kMaxOutput bytes).
// Negative when it could not be run.
double TimeProgram(const std::vector<std::string>& arguments, int runs, std::string& output);

// A program's own speed on a text, such as grep -c's: it runs on the text
// repeated until starting the process takes under 1 % of its time, and
// that time is divided back by the copies.
struct ScanRate {
  double perCopyMs = -1;  // negative when the program could not be run
  double totalMs = 0;
  double startMs = 0;     // the same program on an empty file, a share of totalMs
  int copies = 0;
  long countPerCopy = 0;  // the number it printed, divided by the copies
};
// The most copies tried (of a 64 KB text: 1 GB).
inline constexpr int kMaxScanCopies = 16384;
// arguments: the program and its options; the file comes last.
ScanRate TimeScanRate(std::vector<std::string> arguments, const std::string& text, int runs);

// A file in /tmp holding a text, removed when the object goes.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& text);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace bench

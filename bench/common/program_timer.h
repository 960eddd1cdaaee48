#pragma once
// Timing a program run beside a benchmark (grep, sed): it is started as a
// process, so its time includes starting it; and the median of a series.

#include <string>
#include <vector>

namespace bench {

double Median(std::vector<double> values);

// Runs the program with its arguments runs times; the median wall time in
// milliseconds, and what the last run wrote on its standard output.
// Negative when it could not be run.
double TimeProgram(const std::vector<std::string>& arguments, int runs, std::string& output);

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

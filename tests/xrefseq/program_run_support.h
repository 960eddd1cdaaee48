#pragma once
// Helpers for tests that run the built sorter: running a program and
// collecting what it prints, a scratch directory, and whole-file access.

#include <sys/resource.h>

#include <string>
#include <vector>

namespace xrefseq_test {

// Where the build put the sorter and its lower-case link.
std::string ProgramPath(const std::string& name = "XREFSEQ");

// What a finished run left behind.
struct ProgramRun {
  int exitCode = -1;  // -1 when the program did not end normally
  std::string standardOutput;
  std::string standardError;
};

// Conditions a run can be put under, so that failures can be provoked.
struct RunConditions {
  rlim_t fileSizeLimit = RLIM_INFINITY;  // a bigger write fails
  bool withoutRoot = false;              // when run by root, run as "nobody" so permissions count
};

// Runs program with arguments and waits for it.
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const RunConditions& conditions = {});

// A fresh directory, removed with everything in it when the object goes.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // The path of name inside the directory.
  std::string Path(const std::string& name) const;
  // The names the directory holds, sorted.
  std::vector<std::string> Names() const;

 private:
  std::string path_;
};

void WriteBytes(const std::string& path, const std::string& bytes);
std::string ReadBytes(const std::string& path);

}  // namespace xrefseq_test

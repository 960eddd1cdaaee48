#pragma once
// Helpers for tests that run the built sorter: running a program and
// collecting what it prints; the scratch directory and whole-file access
// are the shared ones.

#include <sys/resource.h>

#include <string>
#include <vector>

#include "support/scratch_directory.h"
#include "support/test_files.h"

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

using test_support::ReadFile;
using test_support::ScratchDirectory;
using test_support::WriteFile;

}  // namespace xrefseq_test

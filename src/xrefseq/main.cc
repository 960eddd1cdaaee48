// XREFSEQ: sorts the lines of a help-index source by their cross references.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "xrefseq/xrefseq.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string standardOutput, standardError;
  int exitCode = xrefseq::RunXRefSeq(arguments, standardOutput, standardError);
  std::fwrite(standardOutput.data(), 1, standardOutput.size(), stdout);
  std::fflush(stdout);
  std::fwrite(standardError.data(), 1, standardError.size(), stderr);
  return exitCode;
}

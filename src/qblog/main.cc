// qblog: prints the errors and warnings of TeX logs as FILE:LINE: TEXT.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "qblog/qblog.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  std::string standardOutput;
  std::string standardError;
  int exitCode = qblog::RunQbLog(arguments, standardOutput, standardError);
  std::fwrite(standardOutput.data(), 1, standardOutput.size(), stdout);
  std::fflush(stdout);
  std::fwrite(standardError.data(), 1, standardError.size(), stderr);
  return exitCode;
}

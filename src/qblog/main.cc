// qblog: prints the errors and warnings of TeX logs as FILE:LINE: TEXT.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "qblog/qblog.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  // stdio's own buffers are passed by: qblog's buffer is the only one.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  qblog::OutputBuffer standardOutput([](std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stdout); });
  qblog::OutputBuffer standardError([](std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), stderr); });
  return qblog::RunQbLog(arguments, standardOutput, standardError);
}

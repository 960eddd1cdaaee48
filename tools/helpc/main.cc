// helpc: compiles help sources into the binary help file the shell reads.
//
//   helpc -o OUTPUT SOURCE...
//
// Problems are written to standard error as "file:line: message"; the
// output is written only when there were none (exit code 0). Exit code 1
// means problems in the sources or an output that could not be written,
// 2 a wrong command line.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/read_stream.h"
#include "platform/safe_write.h"
#include "tools/helpc/help_compiler.h"

namespace {

constexpr int kExitCompiled = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

int Usage() {
  std::fputs("Usage: helpc -o OUTPUT SOURCE...\n", stderr);
  return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  std::string output;
  std::vector<helpc::SourceFile> sources;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-o") {
      if (++i >= argc) return Usage();
      output = argv[i];
      continue;
    }
    if (arg.starts_with("-")) return Usage();
    helpc::SourceFile source{std::string(arg), {}};
    if (platform::Outcome read = platform::ReadWholeFile(arg, source.text); !read) {
      std::fprintf(stderr, "helpc: %s\n", read.error().c_str());
      return kExitFailed;
    }
    sources.push_back(std::move(source));
  }
  if (output.empty() || sources.empty()) return Usage();

  const helpc::CompileResult result = helpc::CompileHelp(sources);
  for (const helpc::SourceError& e : result.errors) std::fprintf(stderr, "%s\n", e.text().c_str());
  if (!result.errors.empty()) return kExitFailed;

  const std::string_view bytes(reinterpret_cast<const char*>(result.bytes.data()), result.bytes.size());
  if (platform::Outcome written = platform::SafeWriteFile(output, bytes); !written) {
    std::fprintf(stderr, "helpc: %s\n", written.error().c_str());
    return kExitFailed;
  }
  return kExitCompiled;
}

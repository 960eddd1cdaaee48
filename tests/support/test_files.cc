/*
 * Reads, writes and inspects files for tests and can run an action under a temporary file size
 * limit.
 */
#include "support/test_files.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace test_support {

void WriteFile(const std::string& path, std::string_view content, unsigned mode) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.close();
  // Done last, so a mode without write permission does not hinder the writing and the umask has no
  // say.
  chmod(path.c_str(), mode);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

unsigned FileModeBits(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return 0;
  return status.st_mode & 07777;
}

bool WithFileSizeLimit(std::size_t limit, const std::function<void()>& action) {
  struct sigaction ignore {
  }, saved{};
  ignore.sa_handler = SIG_IGN;
  // By default this signal would end the test process at the first write past the limit; when it
  // is ignored, the write fails with EFBIG instead.
  sigaction(SIGXFSZ, &ignore, &saved);
  struct rlimit savedLimit {};
  getrlimit(RLIMIT_FSIZE, &savedLimit);
  struct rlimit small = savedLimit;
  // Only the soft limit goes down, since an ordinary process could not raise a lowered hard limit
  // again.
  small.rlim_cur = limit;
  bool set = setrlimit(RLIMIT_FSIZE, &small) == 0;
  if (set) action();
  setrlimit(RLIMIT_FSIZE, &savedLimit);
  sigaction(SIGXFSZ, &saved, nullptr);
  return set;
}

}  // namespace test_support

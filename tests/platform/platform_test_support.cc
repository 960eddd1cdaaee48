/*
 * As root, moves a check into a forked child and brings its answer back as an exit status.
 */
#include "platform/platform_test_support.h"

#include <sys/wait.h>
#include <unistd.h>

namespace platform_test {

namespace {

constexpr uid_t kNobody = 65534;

}  // namespace

bool RunWithoutRoot(const std::function<bool()>& check) {
  if (geteuid() != 0) return check();
  pid_t child = fork();
  if (child == 0) {
    // The group goes first, because setgid would no longer be permitted once setuid has dropped
    // root.
    bool dropped = setgid(kNobody) == 0 && setuid(kNobody) == 0;
    _exit(dropped && check() ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform_test

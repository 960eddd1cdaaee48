/*
 * Calls check directly unless root; then a forked child gives up root, runs it and reports the
 * result through its exit status.
 */
#include "support/other_user.h"

#include <sys/wait.h>
#include <unistd.h>

namespace test_support {

bool RunWithoutRoot(const std::function<bool()>& check) {
  if (geteuid() != 0) return check();
  pid_t child = fork();
  if (child == 0) {
    // The child must never return into the test runner.
    bool passed = false;
    try {
      // Group before user: once setuid has dropped root, setgid would be refused.
      passed = setgid(kOtherUserId) == 0 && setuid(kOtherUserId) == 0 && check();
    } catch (...) {
      passed = false;
    }
    _exit(passed ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace test_support

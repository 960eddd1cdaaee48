#pragma once
// Running a shell command as another user (nobody), so that a test can make
// files that really belong to someone else: the user id changes through
// setpriv, which only root may do. Tests skip where this is not possible.
// And running a check without root's rights, so that permissions hold.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

namespace test_support {

inline constexpr unsigned kOtherUserId = 65534;

// True when this process may run commands as kOtherUserId.
inline bool CanRunAsOtherUser() { return geteuid() == 0 && access("/usr/bin/setpriv", X_OK) == 0; }

// Runs command with /bin/sh as kOtherUserId; true when it exited with 0.
bool RunAsOtherUser(const std::string& command);

// True when kOtherUserId can be run and may write in directory (every
// directory above it must let that user pass).
inline bool OtherUserCanWriteIn(const std::string& directory) {
  return CanRunAsOtherUser() && RunAsOtherUser("test -w '" + directory + "'");
}

// Runs check as an ordinary user: directly when this process is not root,
// otherwise in a child process that has become kOtherUserId (so that
// permissions are enforced). Returns what check returned; false when the
// rights could not be given up or check threw.
bool RunWithoutRoot(const std::function<bool()>& check);

inline bool RunAsOtherUser(const std::string& command) {
  std::string quoted = "'";
  for (char c : command) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  quoted += "'";
  std::string line = "/usr/bin/setpriv --reuid=" + std::to_string(kOtherUserId) +
                     " --regid=" + std::to_string(kOtherUserId) + " --clear-groups /bin/sh -c " + quoted;
  int status = std::system(line.c_str());
  return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace test_support

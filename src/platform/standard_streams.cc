/*
 * Asks isatty about both descriptors; one redirected stream makes the answer false.
 */
#include "platform/standard_streams.h"

#include <unistd.h>

namespace platform {

bool StandardStreamsAreTerminals() { return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1; }

}  // namespace platform

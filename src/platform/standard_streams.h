#pragma once
// Whether the program talks to a person: a full-screen program needs a
// terminal on its standard input and output.

namespace platform {

// True when both standard input and standard output are terminals.
bool StandardStreamsAreTerminals();

}  // namespace platform

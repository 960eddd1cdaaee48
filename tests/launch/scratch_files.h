#pragma once
// Files for the dialog tests: a scratch directory with programs and
// directories in it.

#include <string>
#include <string_view>

#include "support/scratch_directory.h"

namespace launch::testing {

// The shared scratch directory, with programs and directories made in it.
class ScratchFiles : public test_support::ScratchDirectory {
 public:
  ScratchFiles() : ScratchDirectory("qb-dialogs") {}

  // Creates a file with these permission bits (0755: a program).
  std::string write(std::string_view name, unsigned mode = 0644) const;
  std::string directory(std::string_view name) const;
};

}  // namespace launch::testing

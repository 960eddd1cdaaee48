/*
 * Puts executable or plain script stubs and nested directories into the scratch directory and
 * returns their paths, ready to be typed into a dialog.
 */
#include "launch/scratch_files.h"

#include <filesystem>

#include "support/test_files.h"

namespace launch::testing {

std::string ScratchFiles::write(std::string_view name, unsigned mode) const {
  std::string p = file(name);
  test_support::WriteFile(p, "#!/bin/sh\n", mode);
  return p;
}

std::string ScratchFiles::directory(std::string_view name) const {
  std::string p = file(name);
  std::filesystem::create_directories(p);
  return p;
}

}  // namespace launch::testing

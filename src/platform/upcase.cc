/*
 * Copies the text and converts it byte by byte, keeping its length.
 */
#include "platform/upcase.h"

namespace platform {

std::string UpCaseString(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = UpCaseChar(c);
  return result;
}

}  // namespace platform

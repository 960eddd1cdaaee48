/*
 * Builds failed outcomes in a chain: the errno form looks up the system's text, the two-part form
 * joins what and reason, and the one-string form stores the result.
 */
#include "platform/outcome.h"

#include <system_error>

namespace platform {

std::string ErrorText(int errnum) { return std::generic_category().message(errnum); }

Outcome Outcome::fromErrno(int errnum, std::string_view what) { return failure(what, ErrorText(errnum)); }

Outcome Outcome::failure(std::string_view what, std::string_view reason) {
  Outcome outcome = failure(std::string(what) + ": " + std::string(reason));
  outcome.reason_ = reason;
  return outcome;
}

Outcome Outcome::failure(std::string text) {
  Outcome outcome;
  // An empty error_ means success, so an empty text has to be replaced here.
  outcome.error_ = text.empty() ? std::string("failed") : std::move(text);
  return outcome;
}

}  // namespace platform

#pragma once
// The result of a platform operation that can fail: success, or a text that
// says what failed and why (the system's own error text), ready to be shown.

#include <string>
#include <string_view>

namespace platform {

// Success carries no text; a failure always carries one.
class Outcome {
 public:
  static Outcome success() { return Outcome(); }
  // "what: <the system's text for errnum>", e.g. "cannot open a.tex: No such file or directory".
  static Outcome fromErrno(int errnum, std::string_view what);
  static Outcome failure(std::string text);
  // "what: reason", the reason kept apart.
  static Outcome failure(std::string_view what, std::string_view reason);

  bool ok() const { return error_.empty(); }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return error_; }
  // Why it failed, without what failed ("No space left on device"); the
  // whole text where no reason was given apart.
  const std::string& reason() const { return reason_.empty() ? error_ : reason_; }

 private:
  Outcome() = default;
  std::string error_;
  std::string reason_;
};

// The system's error text for errnum ("Permission denied").
std::string ErrorText(int errnum);

}  // namespace platform

#pragma once
// qblog: the log scanner as a command-line program, for other editors and
// scripts. Prints each error and warning of TeX logs as FILE:LINE: TEXT.

#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace qblog {

inline constexpr int kExitNoErrors = 0;  // warnings at most
inline constexpr int kExitErrors = 1;    // some log holds an error
inline constexpr int kExitTrouble = 2;   // a log could not be read, or bad usage

// Where qblog's lines go: a buffer of fixed size that hands its bytes on
// when it is full, when asked to, and at its end, so that the lines of a
// large log go out while it is read and memory stays the same.
class OutputBuffer {
 public:
  using Sink = std::function<void(std::string_view bytes)>;
  explicit OutputBuffer(Sink sink) : sink_(std::move(sink)) {}
  ~OutputBuffer() { flush(); }
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  // Every message passes here several times: what fits goes in at once,
  // in line.
  OutputBuffer& append(std::string_view text) {
    if (text.size() > bytes_.size() - used_) return appendInPieces(text);
    std::memcpy(bytes_.data() + used_, text.data(), text.size());
    used_ += text.size();
    return *this;
  }
  OutputBuffer& appendNumber(long number) {
    if (bytes_.size() - used_ < kNumberRoom) flush();
    used_ = static_cast<std::size_t>(Put(bytes_.data() + used_, number) - bytes_.data());
    return *this;
  }
  // Texts and numbers one after another, as append and appendNumber put
  // them; where all fit in what is left (nearly always), after one look
  // at the room.
  template <typename... Pieces>
  OutputBuffer& appendAll(const Pieces&... pieces) {
    if ((RoomFor(pieces) + ...) > bytes_.size() - used_) {
      (appendPiece(pieces), ...);
      return *this;
    }
    char* at = bytes_.data() + used_;
    ((at = Put(at, pieces)), ...);
    used_ = static_cast<std::size_t>(at - bytes_.data());
    return *this;
  }
  void flush();

 private:
  // Enough for any long in decimal, with its sign.
  static constexpr std::size_t kNumberRoom = 24;

  static std::size_t RoomFor(std::string_view text) { return text.size(); }
  static std::size_t RoomFor(long) { return kNumberRoom; }
  static char* Put(char* at, std::string_view text) {
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
  }
  static char* Put(char* at, long number) { return std::to_chars(at, at + kNumberRoom, number).ptr; }
  void appendPiece(std::string_view text) { append(text); }
  void appendPiece(long number) { appendNumber(number); }

  OutputBuffer& appendInPieces(std::string_view text);

  std::array<char, 64 * 1024> bytes_{};
  std::size_t used_ = 0;
  Sink sink_;
};

// Runs qblog on its arguments (without the program name). What it prints
// goes to standardOutput, each message as it is found, complaints to
// standardError, each line ending with "\n". Returns the exit code.
int RunQbLog(std::span<const std::string_view> arguments, OutputBuffer& standardOutput,
             OutputBuffer& standardError);

// The same with all that is printed gathered in two texts.
int RunQbLog(std::span<const std::string_view> arguments, std::string& standardOutput,
             std::string& standardError);

}  // namespace qblog

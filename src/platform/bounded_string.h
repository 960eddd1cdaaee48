#pragma once
// A string of at most N characters. Up to 255 it has a stored form with a
// length byte like the records of the desktop file and the launcher block;
// wider ones (names up to the system's path limit) are held only in memory.
// Whatever is assigned is cut at the boundary, and assign() says when that
// happened, so a caller that must not lose characters can refuse instead.

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

template <std::size_t N>
class BoundedString {
  static_assert(N >= 1 && N <= 0xFFFF, "a bounded string holds at most 65535");

 public:
  static constexpr std::size_t kCapacity = N;

  BoundedString() = default;
  BoundedString(std::string_view text) { assign(text); }
  BoundedString(const char* text) { assign(text ? std::string_view(text) : std::string_view()); }
  BoundedString(const std::string& text) { assign(text); }

  BoundedString& operator=(std::string_view text) {
    assign(text);
    return *this;
  }
  BoundedString& operator=(const char* text) {
    assign(text ? std::string_view(text) : std::string_view());
    return *this;
  }
  BoundedString& operator=(const std::string& text) {
    assign(text);
    return *this;
  }

  // Keeps the first N characters of text; returns whether text fitted.
  bool assign(std::string_view text) {
    chars_.assign(text.substr(0, N));
    return text.size() <= N;
  }

  std::string_view view() const { return chars_; }
  const std::string& str() const { return chars_; }
  operator std::string_view() const { return view(); }

  std::size_t size() const { return chars_.size(); }
  bool empty() const { return chars_.empty(); }
  void clear() { chars_.clear(); }
  // The character at i, or a zero byte beyond the text.
  char operator[](std::size_t i) const { return i < chars_.size() ? chars_[i] : '\0'; }
  // Writes one character position inside the current length (the obsolete
  // drive-letter key replaces a character without changing the length).
  void setChar(std::size_t i, char c) {
    if (i < chars_.size()) chars_[i] = c;
  }

  // The stored form: the length byte followed by the N character
  // positions (unused positions are zero).
  std::array<std::uint8_t, N + 1> storedForm() const
    requires(N <= 255)
  {
    std::array<std::uint8_t, N + 1> bytes{};
    bytes[0] = static_cast<std::uint8_t>(chars_.size());
    std::copy(chars_.begin(), chars_.end(), bytes.begin() + 1);
    return bytes;
  }
  // Restores from the stored form; a length byte beyond N is cut to N.
  void loadStoredForm(const std::array<std::uint8_t, N + 1>& bytes)
    requires(N <= 255)
  {
    std::size_t length = std::min<std::size_t>(bytes[0], N);
    assign(std::string_view(reinterpret_cast<const char*>(bytes.data() + 1), length));
  }

  friend bool operator==(const BoundedString& a, const BoundedString& b) {
    return a.view() == b.view();
  }
  // Compares with any text: literals, strings, views, other widths.
  template <class Text>
    requires(std::convertible_to<const Text&, std::string_view> &&
             !std::same_as<Text, BoundedString>)
  friend bool operator==(const BoundedString& a, const Text& b) {
    return a.view() == std::string_view(b);
  }

 private:
  std::string chars_;
};

}  // namespace platform

#pragma once
// A string of at most N characters, stored with a length byte like the
// records of the desktop file and the launcher block: whatever is assigned
// is cut at the boundary, so a stored field can never exceed its width.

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
  static_assert(N >= 1 && N <= 255, "a length byte holds at most 255");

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
    length_ = static_cast<std::uint8_t>(std::min(text.size(), N));
    std::copy_n(text.begin(), length_, chars_.begin());
    std::fill(chars_.begin() + length_, chars_.end(), '\0');
    return text.size() <= N;
  }

  std::string_view view() const { return std::string_view(chars_.data(), length_); }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const { return view(); }

  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  void clear() { assign({}); }
  char operator[](std::size_t i) const { return chars_[i]; }
  // Writes one character position inside the current length (the obsolete
  // drive-letter key replaces a character without changing the length).
  void setChar(std::size_t i, char c) {
    if (i < length_) chars_[i] = c;
  }

  // The stored form: the length byte followed by the N character
  // positions (unused positions are zero).
  std::array<std::uint8_t, N + 1> storedForm() const {
    std::array<std::uint8_t, N + 1> bytes{};
    bytes[0] = length_;
    std::copy_n(chars_.begin(), N, bytes.begin() + 1);
    return bytes;
  }
  // Restores from the stored form; a length byte beyond N is cut to N.
  void loadStoredForm(const std::array<std::uint8_t, N + 1>& bytes) {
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
  std::uint8_t length_ = 0;
  std::array<char, N> chars_{};
};

}  // namespace platform

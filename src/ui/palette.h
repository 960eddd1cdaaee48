#pragma once
// A palette maps a view's colour indexes (1-based) to entries of its owner's
// palette; the application's palette maps them to attribute bytes.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace ui {

using Attr = std::uint8_t;
constexpr Attr kErrorAttr = 0xCF;

class Palette {
 public:
  Palette() = default;
  Palette(std::initializer_list<std::uint8_t> entries) : entries_(entries) {}
  explicit Palette(std::vector<std::uint8_t> entries) : entries_(std::move(entries)) {}
  int size() const { return static_cast<int>(entries_.size()); }
  bool empty() const { return entries_.empty(); }
  // Entry i (1-based); 0 when i is outside the palette.
  std::uint8_t operator[](int i) const {
    return (i >= 1 && i <= size()) ? entries_[i - 1] : 0;
  }
  std::uint8_t& at(int i) { return entries_.at(i - 1); }
  const std::vector<std::uint8_t>& entries() const { return entries_; }
  std::vector<std::uint8_t>& entries() { return entries_; }

 private:
  std::vector<std::uint8_t> entries_;
};

// The window kinds and their groups of the application palette.
enum class WindowPalette : std::uint8_t { kBlue = 0, kCyan = 1, kGray = 2 };

// The application palettes (colour, black-and-white, monochrome), 85 entries
// each: 1 desktop, 2-7 menus, 8-15 blue windows, 16-23 cyan windows, 24-31
// grey windows, 32-63 dialogs, 64-85 editor syntax colours.
const Palette& defaultAppPalette(int kind);
constexpr int kAppPaletteSize = 85;

}  // namespace ui

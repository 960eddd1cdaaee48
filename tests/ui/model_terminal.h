#pragma once
// A model of an xterm-compatible terminal for tests: it takes what a program
// sends and keeps the screen as such a terminal shows it (characters, wide
// ones across two cells, colours and video attributes) with the cursor, so
// that a test can check what the user would see. Whatever it does not know
// (an unknown sequence, an insert or delete through the middle of a wide
// character, the screen scrolling) is reported by error().

#include <string>
#include <string_view>
#include <vector>

#include "ui/geometry.h"

namespace ui {

class ModelTerminal {
 public:
  struct Options {
    bool autoMargins = true;      // am
    bool lateWrap = true;         // xenl
    bool backColourErase = true;  // bce
    bool movesInRendition = true;  // msgr: else moving the cursor is an error unless the rendition is normal
  };

  // How one cell looks. Colours are numbers as the colour sequences give
  // them (0-255), -1 the terminal's own.
  struct Look {
    char32_t ch = U' ';
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool underline = false;
    bool reverse = false;
    friend bool operator==(const Look&, const Look&) = default;
  };
  // The character of the right half of a wide character.
  static constexpr char32_t kRightHalf = 0x110000;

  ModelTerminal(int width, int height, Options options);

  void feed(std::string_view bytes);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& error() const { return error_; }
  const Look& at(int x, int y) const { return cells_[static_cast<std::size_t>(y * width_ + x)]; }
  // What the user sees of a cell: of a plain blank only its background.
  static Look appearance(Look look);
  // The characters of row y as UTF-8 (right halves add nothing).
  std::string rowText(int y) const;
  std::string text() const;
  Point cursor() const { return {x_, y_}; }
  bool cursorVisible() const { return cursorVisible_; }

 private:
  std::size_t step(std::string_view s);
  std::size_t controlSequence(std::string_view s);
  void command(char final, char privateMark, const std::vector<int>& params);
  void selectRendition(const std::vector<int>& params);
  void print(char32_t c);
  void lineFeed();
  void moved();
  Look& cell(int x, int y) { return cells_[static_cast<std::size_t>(y * width_ + x)]; }
  Look blank() const;
  bool splitsWide(int x) const;
  void eraseCells(int from, int to);
  void fail(const std::string& what);

  int width_;
  int height_;
  Options options_;
  std::vector<Look> cells_;
  Look rendition_;  // colours and attributes of what is written next
  int x_ = 0;
  int y_ = 0;
  bool wrapPending_ = false;
  bool cursorVisible_ = true;
  char32_t lastPrinted_ = U' ';
  std::string pending_;  // the start of a sequence whose rest has not come yet
  std::string error_;
};

}  // namespace ui

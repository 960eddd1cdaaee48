#pragma once
// The screen writer: what a terminal must be sent to show a frame. It keeps
// its own picture of the terminal (the cells it shows, the cursor, the
// rendition in force) and sends only what a frame changes, moving the
// cursor the shortest way, repeating and erasing runs of equal cells,
// shifting the rest of a row with the terminal's insert- and
// delete-character operations when a character was inserted or deleted,
// and moving rows with its insert- and delete-line operations when text
// scrolled.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/screen.h"

namespace ui {

// The terminfo capabilities the writer uses: the strings with their
// parameters not yet filled in and padding marks removed, empty where the
// terminal lacks one; and three flags.
struct TerminalCapabilities {
  std::string cursorAddress;   // cup
  std::string columnAddress;   // hpa
  std::string rowAddress;      // vpa
  std::string cursorRight;     // cuf
  std::string cursorRight1;    // cuf1
  std::string cursorLeft;      // cub
  std::string cursorLeft1;     // cub1
  std::string carriageReturn;  // cr
  std::string insertChars;     // ich
  std::string insertChar;      // ich1
  std::string deleteChars;     // dch
  std::string deleteChar;      // dch1
  std::string insertLines;     // il
  std::string insertLine;      // il1
  std::string deleteLines;     // dl
  std::string deleteLine;      // dl1
  std::string scrollRegion;    // csr
  std::string eraseChars;      // ech
  std::string clearToLineEnd;  // el
  std::string clearScreen;     // clear
  std::string repeatChar;      // rep
  std::string normal;          // sgr0
  std::string bold;            // bold
  std::string underline;       // smul
  std::string reverse;         // rev
  std::string foreground;      // setaf (or setf)
  std::string background;      // setab (or setb)
  std::string defaultColours;  // op
  std::string cursorHidden;    // civis
  std::string cursorNormal;    // cnorm
  std::string cursorVisible;   // cvvis
  // am: writing the last column of a row moves the cursor to the next row
  // (scrolling the screen at the bottom right).
  bool autoMargins = false;
  // xenl: ... not at once, only when another character follows.
  bool lateWrap = false;
  // bce: erased cells take the current background colour.
  bool backColourErase = false;
  // msgr: the cursor may move while a rendition is on.
  bool movesInRendition = true;
};

// The string capabilities by their terminfo names, for loading them.
struct StringCapability {
  const char* name;
  std::string TerminalCapabilities::*field;
};
inline constexpr StringCapability kStringCapabilities[] = {
    {"cup", &TerminalCapabilities::cursorAddress},   {"hpa", &TerminalCapabilities::columnAddress},
    {"vpa", &TerminalCapabilities::rowAddress},      {"cuf", &TerminalCapabilities::cursorRight},
    {"cuf1", &TerminalCapabilities::cursorRight1},   {"cub", &TerminalCapabilities::cursorLeft},
    {"cub1", &TerminalCapabilities::cursorLeft1},    {"cr", &TerminalCapabilities::carriageReturn},
    {"ich", &TerminalCapabilities::insertChars},     {"ich1", &TerminalCapabilities::insertChar},
    {"dch", &TerminalCapabilities::deleteChars},     {"dch1", &TerminalCapabilities::deleteChar},
    {"il", &TerminalCapabilities::insertLines},      {"il1", &TerminalCapabilities::insertLine},
    {"dl", &TerminalCapabilities::deleteLines},      {"dl1", &TerminalCapabilities::deleteLine},
    {"csr", &TerminalCapabilities::scrollRegion},
    {"ech", &TerminalCapabilities::eraseChars},      {"el", &TerminalCapabilities::clearToLineEnd},
    {"clear", &TerminalCapabilities::clearScreen},   {"rep", &TerminalCapabilities::repeatChar},
    {"sgr0", &TerminalCapabilities::normal},         {"bold", &TerminalCapabilities::bold},
    {"smul", &TerminalCapabilities::underline},      {"rev", &TerminalCapabilities::reverse},
    {"setaf", &TerminalCapabilities::foreground},    {"setab", &TerminalCapabilities::background},
    {"op", &TerminalCapabilities::defaultColours},   {"civis", &TerminalCapabilities::cursorHidden},
    {"cnorm", &TerminalCapabilities::cursorNormal},  {"cvvis", &TerminalCapabilities::cursorVisible},
};

// How the terminal shows one attribute byte: colour numbers as the
// terminal's colour capabilities take them (-1: the terminal's own colour)
// and the video attributes.
struct Rendition {
  short foreground = -1;
  short background = -1;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  friend bool operator==(const Rendition&, const Rendition&) = default;
};
using RenditionTable = std::array<Rendition, 256>;

// The renditions on a terminal of `colours` colours and `pairs` colour
// pairs; ansiOrder: its colour capabilities number colours the ANSI way
// (red 1, blue 4) rather than the PC way (blue 1, red 4). With fewer than
// 8 colours they are monochrome: reverse for a lit background, bold for a
// bright foreground, underline for blue on black.
RenditionTable makeRenditions(int colours, int pairs, bool ansiOrder);
// Whether makeRenditions gives colours for such a terminal.
bool rendersColours(int colours);

// The character a terminal can show in exactly `cells` cells for c, or a
// stand-in ('?') for control characters and characters of another width.
wchar_t displayChar(char32_t c, int cells = 1);

// A ScreenWriter turns frames into terminal output for one terminal.
class ScreenWriter {
 public:
  ScreenWriter();
  ScreenWriter(TerminalCapabilities capabilities, const RenditionTable& renditions);

  // A terminal of this size whose screen, cursor and rendition are not
  // known: the next frame clears it and is sent whole.
  void reset(Point size);
  // Appends to out what makes the terminal show frame (cut or filled up
  // with blanks to the terminal's size) and its cursor.
  void write(const ScreenBuffer& frame, std::string& out);
  // Appends what leaves the terminal in its normal rendition with the
  // cursor at the bottom left, for whoever uses it next; the writer then
  // knows nothing of the terminal (as after reset).
  void release(std::string& out);
  // What the terminal shows after the last write, as a frame (for showing
  // it again once the terminal lost it).
  ScreenBuffer shown() const;

 private:
  // Cells of a row, or rows of the screen, that move.
  struct Shift {
    int start = 0;
    int end = 0;  // the cells (rows) of [start, end) move by `by`, right (down) when positive
    int by = 0;
  };

  Cell* shownRow(int y) { return &shown_[static_cast<std::size_t>(y) * static_cast<std::size_t>(size_.x)]; }
  void repaint(const ScreenBuffer& frame, std::string& out);
  void writeRow(const Cell* want, int y, std::string& out);
  int writeAt(const Cell* want, int x, int y, std::string& out);
  void writeBottomRightCell(const Cell* want, std::string& out);
  void noteWritten(const Cell* want, int x, int cells, int y);
  void shiftRow(const Cell* want, int y, std::string& out);
  bool shiftPossible(const Shift& s, const Cell* have) const;
  int bytesToWrite(const Shift& s, const Cell* want, const Cell* have, int limit) const;
  void applyShift(const Shift& s, const Cell* want, int y, std::string& out);
  void insertCells(int x, int count, const Cell* want, int y, std::string& out);
  void deleteCells(int x, int count, const Cell* want, int y, std::string& out);
  // Whether row y of the frame may differ from what the terminal shows.
  bool mayDiffer(const ScreenBuffer& frame, int y) const;
  bool shiftRows(const ScreenBuffer& frame, std::string& out);
  std::uint64_t shownRowHash(int y);
  void forgetRowHashes() { std::fill(shownHashKnown_.begin(), shownHashKnown_.end(), 0); }
  int rowsShiftCost(const Shift& s, const ScreenBuffer& frame) const;
  void insertRows(int y, int count, std::string& out);
  void deleteRows(int y, int count, std::string& out);
  void moveTo(int x, int y, const Cell* want, std::string& out);
  std::string shortestMove(int x, int y) const;
  void setRendition(std::uint8_t attr, std::string& out);
  void setNormalRendition(std::string& out);
  bool inNormalRendition() const;
  bool erasable(std::uint8_t attr) const;
  void placeCursor(const ScreenBuffer& frame, std::string& out);

  TerminalCapabilities caps_;
  RenditionTable renditions_{};
  // What inserting and deleting k cells takes, for k up to the widest
  // shift looked for.
  std::vector<int> insertCellBytes_, deleteCellBytes_;
  std::vector<Cell> unknownRow_;
  Point size_;
  std::vector<Cell> shown_;  // what the terminal shows, row by row
  bool screenKnown_ = false;
  Point cursor_;
  bool cursorKnown_ = false;
  Rendition rendition_;
  bool renditionKnown_ = false;
  int visibility_ = -1;  // 0 hidden, 1 normal, 2 very visible, -1 not known
  // The frame written last and the stamp of that look at it: its rows not
  // written since are what the terminal shows.
  std::uint64_t seenFrame_ = 0;
  std::uint64_t seenStamp_ = 0;
  // The hashes of the rows the terminal shows, where known.
  std::vector<std::uint64_t> shownHashes_;
  std::vector<char> shownHashKnown_;
  Point lastCursor_;
  CursorShape lastCursorShape_ = CursorShape::kHidden;
};

}  // namespace ui

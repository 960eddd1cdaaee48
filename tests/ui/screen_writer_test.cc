/*
 * Drives a ScreenWriter with pairs of frames and checks that the bytes it sends leave the terminal
 * looking as a complete redraw would. Frames are painted from strings of text and colour letters
 * into a ScreenBuffer; WriterRun passes each one through the writer and feeds the output to a
 * ModelTerminal, which stands for the real screen. A second WriterRun that has seen no earlier
 * frame supplies the picture to compare with. The tests also look into the bytes themselves, to
 * see whether cells or rows were shifted or written again and which way is shorter. Attribute
 * mapping is tested apart, straight on the table from makeRenditions.
 */
#include "ui/screen_writer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <string>
#include <vector>

#include "ui/model_terminal.h"

namespace ui {
namespace {

// An xterm-256color terminal as its terminfo entry describes it.
TerminalCapabilities xtermCapabilities() {
  TerminalCapabilities c;
  // The %i makes both parameters count from one, as the terminal does: row 2, column 11 becomes
  // ESC [ 3 ; 12 H.
  c.cursorAddress = "\x1b[%i%p1%d;%p2%dH";
  c.columnAddress = "\x1b[%i%p1%dG";
  c.rowAddress = "\x1b[%i%p1%dd";
  c.cursorRight = "\x1b[%p1%dC";
  // A single step has its own string because it is shorter: ESC [ C takes three bytes and ESC [ 1
  // C four. Such bytes count here, since the tests compare lengths of output.
  c.cursorRight1 = "\x1b[C";
  c.cursorLeft = "\x1b[%p1%dD";
  c.cursorLeft1 = "\b";
  c.carriageReturn = "\r";
  c.insertChars = "\x1b[%p1%d@";
  c.deleteChars = "\x1b[%p1%dP";
  c.deleteChar = "\x1b[P";
  c.insertLines = "\x1b[%p1%dL";
  c.insertLine = "\x1b[L";
  c.deleteLines = "\x1b[%p1%dM";
  c.deleteLine = "\x1b[M";
  c.scrollRegion = "\x1b[%i%p1%d;%p2%dr";
  c.eraseChars = "\x1b[%p1%dX";
  c.clearToLineEnd = "\x1b[K";
  c.clearScreen = "\x1b[H\x1b[2J";
  // The character itself is printed once, so the count sent after it is one less: ten times x
  // becomes x ESC [ 9 b.
  c.repeatChar = "%p1%c\x1b[%p2%{1}%-%db";
  c.normal = "\x1b(B\x1b[m";
  c.bold = "\x1b[1m";
  c.underline = "\x1b[4m";
  c.reverse = "\x1b[7m";
  // Three ranges of colour numbers: below 8 gives 3n, 8 to 15 gives 9n with 8 taken off, and the
  // rest use the indexed form. So 4 becomes ESC [ 34 m, 11 becomes ESC [ 93 m and 200 becomes ESC
  // [ 38;5;200 m.
  c.foreground = "\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m";
  c.background = "\x1b[%?%p1%{8}%<%t4%p1%d%e%p1%{16}%<%t10%p1%{8}%-%d%e48;5;%p1%d%;m";
  c.defaultColours = "\x1b[39;49m";
  c.cursorHidden = "\x1b[?25l";
  c.cursorNormal = "\x1b[?12l\x1b[?25h";
  c.cursorVisible = "\x1b[?12;25h";
  c.autoMargins = c.lateWrap = c.backColourErase = true;
  return c;
}

// A terminal as a test sees it: its capabilities and how its model behaves.
struct Terminal {
  // Starts out as a plain 256-colour xterm; the functions below change it in place. Where one
  // changes how the terminal itself behaves, it has to set caps and options alike, or the writer
  // would count on something that the model doesn't do.
  TerminalCapabilities caps = xtermCapabilities();
  ModelTerminal::Options options;
  int colours = 256;
};

// The colour count reaches the writer only through makeRenditions, so the colour strings in caps
// can stay: with 0 colours the renditions ask for bold, underline and reverse instead.
void monochrome(Terminal& t) { t.colours = 0; }

// Clears the counted and the single forms, as either one left over would still offer a way to
// shift cells. Apart from its own case, this also makes the terminal against which the length of a
// shift is measured.
void withoutInsertAndDelete(Terminal& t) {
  t.caps.insertChars.clear();
  t.caps.insertChar.clear();
  t.caps.deleteChars.clear();
  t.caps.deleteChar.clear();
}

void withoutInsertAndDeleteRows(Terminal& t) {
  t.caps.insertLines.clear();
  t.caps.insertLine.clear();
  t.caps.deleteLines.clear();
  t.caps.deleteLine.clear();
}

// Inside a window an insert pushes the scroll bar to the right, and a delete in front of it is
// what brings it back. Without delete, only a row whose text runs up to the margin can simply lose
// its last cells.
void withInsertOnly(Terminal& t) {
  t.caps.deleteChars.clear();
  t.caps.deleteChar.clear();
}

// A terminal on which the cursor moves only in the normal rendition.
void movingInNormalRenditionOnly(Terminal& t) { t.caps.movesInRendition = t.options.movesInRendition = false; }

// A terminal that erases but does not repeat characters, like the Linux console.
void withoutRepeat(Terminal& t) { t.caps.repeatChar.clear(); }

// A terminal that wraps (and at the bottom right scrolls) as soon as the
// last column is written, without erasing or repeating characters.
void scrollingAtTheBottomRight(Terminal& t) {
  // Each behaviour is switched off on both sides, in what the writer is told and in what the model
  // does. The two strings cleared below concern only the writer.
  t.caps.lateWrap = t.options.lateWrap = false;
  t.caps.backColourErase = t.options.backColourErase = false;
  t.caps.eraseChars.clear();
  t.caps.repeatChar.clear();
}

constexpr int kWidth = 80;
constexpr int kHeight = 3;

// The attributes that a row's colour letters stand for.
std::uint8_t attributeOf(char letter) {
  // The low four bits are the foreground and the high four the background, both in PC order: 0x1E
  // is colour 14 on colour 1, which the attribute test below expects as ANSI 11 on 4.
  switch (letter) {
    case 'w': return 0x1F;  // window frame, keywords
    case 'g': return 0x17;  // comments
    case 'b': return 0x31;  // scroll bar
    case 'r': return 0x4E;  // yellow on red
    case 'u': return 0x01;  // underlined where there is no colour
    default: return 0x1E;   // text
  }
}

// Puts text into row y, one colour letter per character (the last one
// standing for the rest of the row); a wide character takes two cells.
void paint(ScreenBuffer& s, int y, const std::string& text, const std::string& colours) {
  // Decoded first so that a colour letter goes with a character and not with a byte of its UTF-8
  // form.
  std::u32string chars = decodeUtf8(text);
  int x = 0;
  // The loop runs on cells, not characters: past the end of the text it goes on with blanks up to
  // the right edge, so nothing painted earlier stays in the row.
  for (std::size_t i = 0; x < s.width(); ++i) {
    // With colours "wt" the first character gets w and all later ones t, the padding included; an
    // empty string means t throughout.
    char letter = colours.empty() ? 't' : colours[std::min(i, colours.size() - 1)];
    std::uint8_t attr = attributeOf(letter);
    char32_t c = i < chars.size() ? chars[i] : U' ';
    s.put(x++, y, Cell{c, attr});
    // The right half of a wide character is a cell of its own with the same attribute, so x moves
    // on by two while i moves by one.
    if (wcwidth(static_cast<wchar_t>(c)) == 2) s.put(x++, y, Cell{kWideCharFiller, attr});
  }
}

// A row of a window: its frame, the text and the scroll bar at the right
// edge of the screen.
std::pair<std::string, std::string> window(const std::string& text, const std::string& colours = "t") {
  // Width is counted in cells, because the scroll bar has to land in column 79 whatever the text
  // holds. The text may take at most 78 cells, as the number of blanks is converted to an unsigned
  // size.
  int cells = 0;
  for (char32_t c : decodeUtf8(text)) cells += wcwidth(static_cast<wchar_t>(c)) == 2 ? 2 : 1;
  std::string padded = "\u2551" + text + std::string(static_cast<std::size_t>(kWidth - 2 - cells), ' ') + "\u2592";
  std::string paddedColours = "w" + colours;
  // Here characters count, not cells, since paint takes one colour letter for each. With eight
  // wide characters in the text the row has 72 characters: w, then 70 letters for text and blanks,
  // then b for the scroll bar.
  std::size_t characters = decodeUtf8(padded).size();
  paddedColours.resize(characters - 1, colours.empty() ? 't' : colours.back());
  return {padded, paddedColours + "b"};
}

// The row under test is painted last, so it replaces whichever of the three standard rows has
// number y, while the other two stay the same between frames.
ScreenBuffer frame(const std::pair<std::string, std::string>& row, int y) {
  ScreenBuffer s(kWidth, kHeight);
  paint(s, 0, "\u2554" + std::string(kWidth - 2, '=') + "\u2557", "w");
  paint(s, 1, "\u2551 status", "w");
  paint(s, 2, " F1 Help  F2 Save  F3 Open", "b");
  paint(s, y, row.first, row.second);
  return s;
}

// Whether out holds a control sequence ESC [ n F with one of the finals.
bool sendsSequence(const std::string& out, const std::string& finals) {
  for (std::size_t i = out.find("\x1b["); i != std::string::npos; i = out.find("\x1b[", i + 1)) {
    // Skips at most one number, so ESC [ 3 @ and ESC [ @ are both found, while a sequence with two
    // parameters such as ESC [ 3 ; 12 H stops at the semicolon and doesn't match.
    std::size_t j = i + 2;
    while (j < out.size() && out[j] >= '0' && out[j] <= '9') ++j;
    if (j < out.size() && finals.find(out[j]) != std::string::npos) return true;
  }
  return false;
}

// Whether out inserts or deletes characters (ESC [ n @, ESC [ n P).
bool insertsOrDeletes(const std::string& out) { return sendsSequence(out, "@P"); }
// Whether out inserts or deletes rows (ESC [ n L, ESC [ n M).
bool insertsOrDeletesRows(const std::string& out) { return sendsSequence(out, "LM"); }

// Runs frames through a writer into a model terminal.
struct WriterRun {
  // The renditions are made for 65536 pairs and ANSI order, so only the colour count varies
  // between terminals here. Writer and model get the same size.
  explicit WriterRun(const Terminal& t, Point size = {kWidth, kHeight})
      : writer(t.caps, makeRenditions(t.colours, 65536, true)), model(size.x, size.y, t.options) {
    writer.reset(size);
  }
  // Returns only what this frame sent, while writer and model carry on from the frame before. That
  // is why a second call yields the change, and a repeated frame is expected to yield an empty
  // string.
  std::string show(const ScreenBuffer& s) {
    std::string out;
    writer.write(s, out);
    model.feed(out);
    return out;
  }
  ScreenWriter writer;
  ModelTerminal model;
};

// Where two model terminals look different, or "" when they look alike.
std::string firstDifference(const ModelTerminal& a, const ModelTerminal& b) {
  // Both models must have the same size, as the bounds come from a alone. Cells are compared by
  // appearance, not by the sequences that produced them.
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (ModelTerminal::appearance(a.at(x, y)) != ModelTerminal::appearance(b.at(x, y)))
        return "cell " + std::to_string(x) + "," + std::to_string(y);
  return "";
}

class ScreenWriterTest : public ::testing::Test {
 protected:
  // wcwidth depends on the locale: paint and window need a UTF-8 one to learn that a character
  // such as U+65E5 takes two cells.
  void SetUp() override { std::setlocale(LC_CTYPE, "C.UTF-8"); }
};

// What a case demands of the output: kShift wants an insert or delete sequence and fewer bytes
// than writing the cells, kWriting wants no such sequence, and kEither leaves the way open and
// checks only the resulting screen.
enum class Uses { kShift, kWriting, kEither };

// Positions count bytes, so s has to be ASCII up to there; the inserted text may be a wide
// character. A position beyond the end makes substr throw.
std::string inserted(const std::string& s, std::size_t at, const std::string& text) {
  return s.substr(0, at) + text + s.substr(at);
}

std::string deleted(const std::string& s, std::size_t at, std::size_t count) {
  return s.substr(0, at) + s.substr(at + count);
}

TEST_F(ScreenWriterTest, ChangedRowsEndUpAsAFreshRedrawShowsThem) {
  // 64 characters long, and the positions in the cases rely on it: position 62 leaves two
  // characters behind it, and 14 more characters fill a window's 78 cells.
  const std::string line = "the quick brown fox jumps over the lazy dog, then runs off again";
  const std::string full = line + "0123456789ABCDEF";  // up to the right margin
  const std::string tex = "\\section{Introduction} we show that $x^2$ grows, see \\cite{knuth} for more";
  // One run of letters for each piece of tex: 8 for \section, 14 for {Introduction}, 14 for the
  // words up to the formula, 5 for $x^2$, 12 up to \cite, 5 for \cite itself and 7 for {knuth}.
  // The last t serves the rest.
  const std::string texColours = std::string(8, 'w') + std::string(14, 'g') + std::string(14, 't') +
                                 std::string(5, 'r') + std::string(12, 't') + std::string(5, 'w') +
                                 std::string(7, 'g') + "t";
  const std::string wide = "\u65e5\u672c\u8a9e\u306e\u30c6\u30ad\u30b9\u30c8 and some more text after it";
  const std::string han = "\u4e2d";
  const std::string sun = "\u65e5";
  // A case without a terminal function runs on the plain xterm, and its row is 1 unless given; row
  // 2 is the bottom one, where writing the last column can scroll.
  struct Case {
    const char* name;
    std::pair<std::string, std::string> before, after;
    Uses uses;
    void (*terminal)(Terminal&) = nullptr;
    int row = 1;
  };
  // Whether a shift pays depends on how many cells it saves. An insert at 62 changes three cells,
  // X and the two letters after it, so they are written; one at 30 moves 34 letters. Recoloured
  // text gains nothing by moving, since each cell has to be written anyway. In the case of a
  // delete inside a wide character, that character covers columns 3 and 4 and the text has to move
  // from column 5 to 4, so the cell to delete would be its right half.
  const Case cases[] = {
      {"insert at the start of a span", window(line), window("X" + line), Uses::kShift},
      {"insert in the middle", window(line), window(inserted(line, 30, "X")), Uses::kShift},
      {"insert near the end of the text", window(line), window(inserted(line, 62, "X")), Uses::kWriting},
      {"delete at the start of a span", window(line), window(line.substr(1)), Uses::kShift},
      {"delete in the middle", window(line), window(deleted(line, 30, 1)), Uses::kShift},
      {"delete near the end of the text", window(line), window(deleted(line, 62, 1)), Uses::kWriting},
      {"insert of a blank", window(line), window(inserted(line, 30, " ")), Uses::kShift},
      {"insert of three cells", window(line), window(inserted(line, 10, "XYZ")), Uses::kShift},
      {"delete of a word", window(line), window(deleted(line, 10, 6)), Uses::kShift},
      {"insert that fills the text up to the scroll bar", window(line + "0123456789ABC"),
       window(inserted(line, 5, "X") + "0123456789ABC"), Uses::kShift},
      {"insert that pushes text out under the scroll bar", window(line + "0123456789ABCD"),
       window(inserted(line, 5, "X") + "0123456789ABC"), Uses::kShift},
      {"insert in a row that reaches the right margin", {full, "t"}, {inserted(full, 10, "X").substr(0, 80), "t"},
       Uses::kShift},
      {"delete in a row that reaches the right margin", {full, "t"}, {deleted(full, 10, 1) + " ", "t"}, Uses::kShift},
      {"insert into coloured text", window(tex, texColours), window("X" + tex, "r" + texColours), Uses::kShift},
      {"delete in coloured text", window(tex, texColours), window(tex.substr(1), texColours.substr(1)), Uses::kShift},
      {"insert that recolours all that moves", window(line, "t"), window("%" + line, "g"), Uses::kWriting},
      {"insert before wide characters", window(wide), window("X" + wide), Uses::kShift},
      {"insert of a wide character", window(line), window(inserted(line, 10, han)), Uses::kShift},
      {"delete of a wide character", window(inserted(line, 10, han)), window(line), Uses::kShift},
      {"delete that would start inside a wide character", window("ab" + sun + line), window("abX" + line),
       Uses::kWriting},
      {"insert that pushes a wide character out under the scroll bar", window(line + "0123456789AB" + sun),
       window("X" + line + "0123456789AB"), Uses::kEither},
      {"insert in front of a wide character at the right margin", {line + "0123456789ABCD" + sun, "t"},
       {"X" + line + "0123456789ABCD", "t"}, Uses::kEither},
      {"blanks erased up to a wide character", window(std::string(20, 'a') + sun + "tail"),
       window(std::string(21, ' ') + "Xtail"), Uses::kWriting, withoutRepeat},
      {"a row written anew", window(line), window("THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG, THEN RUNS OFF"),
       Uses::kWriting},
      {"two changes far apart", window(line), window("T" + line.substr(1, line.size() - 2) + "N"), Uses::kWriting},
      {"one changed cell", window(line), window(deleted(inserted(line, 30, "X"), 31, 1)), Uses::kWriting},
      {"underlined text without colours moves", {"  " + line, "u"}, {"  X" + line, "u"}, Uses::kShift, monochrome},
      {"insert on a terminal without insert and delete", window(line), window("X" + line), Uses::kWriting,
       withoutInsertAndDelete},
      {"insert on a terminal that moves the cursor only in the normal rendition", window(tex, texColours),
       window("X" + tex, "r" + texColours), Uses::kShift, movingInNormalRenditionOnly},
      {"insert on a terminal that cannot delete, inside a window", window(line), window("X" + line), Uses::kEither,
       withInsertOnly},
      {"insert on a terminal that cannot delete, up to the margin", {full, "t"},
       {inserted(full, 10, "X").substr(0, 80), "t"}, Uses::kShift, withInsertOnly},
      {"delete in the bottom row of a terminal that scrolls there", {full, "t"}, {deleted(full, 10, 1) + "E", "t"},
       Uses::kShift, scrollingAtTheBottomRight, 2},
      {"insert in the bottom row of a terminal that scrolls there", window(line), window("X" + line), Uses::kShift,
       scrollingAtTheBottomRight, 2},
      {"bottom right cell of a terminal that scrolls there", {full, "t"},
       {full.substr(0, 79) + "Z", std::string(79, 't') + "r"}, Uses::kEither, scrollingAtTheBottomRight, 2},
      {"wide character at the bottom right of a terminal that scrolls there", {full, "t"},
       {full.substr(0, 78) + sun, "t"}, Uses::kEither, scrollingAtTheBottomRight, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Terminal terminal;
    if (c.terminal) c.terminal(terminal);
    ScreenBuffer before = frame(c.before, c.row);
    ScreenBuffer after = frame(c.after, c.row);

    WriterRun run(terminal);
    run.show(before);
    // An ASSERT, because a wrong first picture would make everything checked after it meaningless.
    ASSERT_EQ(run.model.text(), before.text());
    std::string change = run.show(after);
    EXPECT_EQ(run.model.error(), "");
    // Compares characters only; the colours are covered by the comparison with the fresh terminal
    // below.
    EXPECT_EQ(run.model.text(), after.text());
    // This writer has sent no frame before, so its picture doesn't depend on any shifting.
    WriterRun fresh(terminal);
    fresh.show(after);
    EXPECT_EQ(fresh.model.error(), "");
    EXPECT_EQ(firstDifference(run.model, fresh.model), "");

    if (c.uses != Uses::kEither) {
      EXPECT_EQ(insertsOrDeletes(change), c.uses == Uses::kShift) << change;
    }
    if (c.uses == Uses::kShift) {
      // Worth it: shorter than writing the cells on the same terminal.
      Terminal plain = terminal;
      // Made from a copy of the case's terminal, so that its other limits still hold and the two
      // outputs differ only by the use of insert and delete.
      withoutInsertAndDelete(plain);
      WriterRun written(plain);
      written.show(before);
      EXPECT_LT(change.size(), written.show(after).size());
    }
    // The writer must know what the screen now shows: the same frame again may not send a single
    // byte.
    EXPECT_EQ(run.show(after), "");
  }
}

// A screen of 80 x 12: a menu bar, a window whose text rows show lines of
// the document from `first` on with a scroll bar (its thumb in row
// `thumb`), and a status line, unless the window reaches the bottom.
ScreenBuffer textScreen(const std::vector<std::string>& document, int first, int thumb, bool statusLine = true) {
  const int height = 12;
  ScreenBuffer s(kWidth, height);
  paint(s, 0, " File  Edit  Search", "b");
  // With a status line the text rows are 2 to 9, eight lines, followed by the frame's lower edge
  // and the status line; without one they are 2 to 11, ten lines.
  int bottom = statusLine ? height - 2 : height;
  paint(s, 1, "\u2554" + std::string(kWidth - 2, '=') + "\u2557", "w");
  for (int y = 2; y < bottom; ++y) {
    std::size_t line = static_cast<std::size_t>(first + y - 2);
    // The colours go with the document line, not the screen row, so they move along when the text
    // scrolls. Rows past the end of the document are empty.
    auto row = window(line < document.size() ? document[line] : "", line % 3 == 0 ? "wt" : "t");
    // Both U+2592 and U+25A0 take three bytes in UTF-8, so replacing the last three bytes swaps
    // exactly the scroll bar character, and the colour letters still fit.
    if (y == thumb) row.first.replace(row.first.size() - 3, 3, "\u25a0");
    paint(s, y, row.first, row.second);
  }
  if (statusLine) {
    paint(s, height - 2, "\u255a" + std::string(kWidth - 2, '=') + "\u255d", "w");
    paint(s, height - 1, " F1 Help  F2 Save", "b");
  }
  return s;
}

TEST_F(ScreenWriterTest, ScrolledRowsEndUpAsAFreshRedrawShowsThem) {
  const char* words[] = {"the", "quick", "brown", "fox", "jumps", "over", "a", "lazy", "dog", "and", "runs"};
  std::vector<std::string> document;
  for (int i = 0; i < 40; ++i) {
    std::string line = std::to_string(i);
    for (int j = 0; j < 10; ++j) line += std::string(" ") + words[(i * 5 + j * 3) % 11];
    document.push_back(line);
  }
  // Every second line alike: rows that occur more than once.
  std::vector<std::string> repetitive;
  for (int i = 0; i < 40; ++i) repetitive.push_back(i % 2 ? "\\item the same text again and again" : document[i]);
  struct Case {
    const char* name;
    const std::vector<std::string>& lines;
    int fromFirst, fromThumb, toFirst, toThumb;
    Uses uses;
    bool statusLine = true;
    void (*terminal)(Terminal&) = nullptr;
  };
  const Case cases[] = {
      {"scrolled up by a line", document, 0, 3, 1, 3, Uses::kShift},
      {"scrolled down by a line", document, 5, 4, 4, 4, Uses::kShift},
      {"scrolled up by three lines", document, 0, 3, 3, 3, Uses::kShift},
      {"scrolled, the scroll bar's thumb moving", document, 0, 3, 1, 4, Uses::kShift},
      {"scrolled where the window reaches the bottom", document, 0, 3, 1, 3, Uses::kShift, false},
      {"scrolled down where the window reaches the bottom", document, 3, 3, 2, 3, Uses::kShift, false},
      {"scrolled through lines that occur twice", repetitive, 0, 3, 1, 3, Uses::kShift},
      {"a page further", document, 0, 3, 8, 6, Uses::kWriting},
      {"scrolled on a terminal without insert and delete line", document, 0, 3, 1, 3, Uses::kWriting, true,
       withoutInsertAndDeleteRows},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Terminal terminal;
    if (c.terminal) c.terminal(terminal);
    // Has to match the size of the buffers that textScreen makes.
    const Point size{kWidth, 12};
    ScreenBuffer before = textScreen(c.lines, c.fromFirst, c.fromThumb, c.statusLine);
    ScreenBuffer after = textScreen(c.lines, c.toFirst, c.toThumb, c.statusLine);
    WriterRun run(terminal, size);
    run.show(before);
    std::string change = run.show(after);
    EXPECT_EQ(run.model.error(), "");
    EXPECT_EQ(run.model.text(), after.text());
    WriterRun fresh(terminal, size);
    fresh.show(after);
    EXPECT_EQ(firstDifference(run.model, fresh.model), "");
    if (c.uses != Uses::kEither) {
      EXPECT_EQ(insertsOrDeletesRows(change), c.uses == Uses::kShift) << change;
    }
    if (c.uses == Uses::kShift) {
      Terminal plain = terminal;
      withoutInsertAndDeleteRows(plain);
      WriterRun written(plain, size);
      written.show(before);
      EXPECT_LT(change.size(), written.show(after).size());
    }
  }
}

TEST_F(ScreenWriterTest, CursorIsPlacedAndShownAsTheFrameAsks) {
  struct Step {
    const char* name;
    Point where;
    CursorShape shape;
    bool visible;
  };
  // The steps build on each other, as one writer runs through them all: each starts from the
  // cursor the step before left behind. Column 80 is one past the last, so the cursor must vanish
  // there although its shape is a visible one.
  const Step steps[] = {
      {"underline cursor", {5, 1}, CursorShape::kUnderline, true},
      {"moved", {12, 2}, CursorShape::kUnderline, true},
      {"block cursor", {12, 2}, CursorShape::kBlock, true},
      {"hidden", {12, 2}, CursorShape::kHidden, false},
      {"outside the screen", {kWidth, 0}, CursorShape::kBlock, false},
      {"back", {0, 0}, CursorShape::kUnderline, true},
  };
  WriterRun run(Terminal{});
  ScreenBuffer s = frame(window("some text"), 1);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    s.cursor = step.where;
    s.cursorShape = step.shape;
    run.show(s);
    EXPECT_EQ(run.model.cursorVisible(), step.visible);
    // Where a hidden cursor stands can't be seen, so its position isn't checked.
    if (step.visible) {
      EXPECT_EQ(run.model.cursor(), step.where);
    }
    EXPECT_EQ(run.show(s), "");
  }
  EXPECT_EQ(run.model.error(), "");
}

TEST_F(ScreenWriterTest, AttributesMapOntoTheTerminalsColours) {
  struct Case {
    const char* name;
    int colours, pairs;
    bool ansiOrder;
    std::uint8_t attr;
    Rendition expected;
  };
  // With ANSI order red and blue change places, so 0x1E, PC colours 14 on 1, becomes 11 on 4. With
  // 8 colours the bright bit of the foreground turns into bold, leaving 3, and 0xC1 loses the
  // bright bit of its background, leaving 1. In PC order 0x14 keeps 4 on 1. Without colours both
  // numbers are -1.
  const Case cases[] = {
      {"256 colours: bright foreground", 256, 65536, true, 0x1E, {11, 4, false, false, false}},
      {"256 colours: bright background", 256, 65536, true, 0xC1, {4, 9, false, false, false}},
      {"8 colours: bright foreground is bold", 8, 64, true, 0x1E, {3, 4, true, false, false}},
      {"8 colours: bit 7 is ignored", 8, 64, true, 0xC1, {4, 1, false, false, false}},
      {"16 colours, 256 pairs: 8 backgrounds", 16, 256, true, 0xCE, {11, 1, false, false, false}},
      {"colours in PC order", 8, 64, false, 0x14, {4, 1, false, false, false}},
      {"monochrome: lit background is reverse", 0, 0, true, 0x70, {-1, -1, false, false, true}},
      {"monochrome: bright is bold", 0, 0, true, 0x0F, {-1, -1, true, false, false}},
      {"monochrome: blue on black is underlined", 0, 0, true, 0x01, {-1, -1, false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rendition r = makeRenditions(c.colours, c.pairs, c.ansiOrder)[c.attr];
    EXPECT_EQ(r.foreground, c.expected.foreground);
    EXPECT_EQ(r.background, c.expected.background);
    EXPECT_EQ(r.bold, c.expected.bold);
    EXPECT_EQ(r.underline, c.expected.underline);
    EXPECT_EQ(r.reverse, c.expected.reverse);
  }
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

// The writer looks only at rows written since it last saw the buffer:
// whatever happened to the buffer in between, the terminal ends up as a
// fresh redraw shows the frame.
TEST_F(ScreenWriterTest, RowsWrittenBetweenFramesEndUpAsAFreshRedrawShowsThem) {
  struct Case {
    const char* name;
    // Gets the buffer already shown, a second one with other contents, and the run itself, for a
    // case that has to send a frame in between.
    void (*change)(ScreenBuffer& shown, ScreenBuffer& other, WriterRun& run);
  };
  const Case cases[] = {
      {"one cell put", [](ScreenBuffer& s, ScreenBuffer&, WriterRun&) { s.put(5, 1, Cell{U'X', 0x4E}); }},
      {"a row of cells put", [](ScreenBuffer& s, ScreenBuffer&, WriterRun&) {
         const Cell row[3] = {{U'a', 0x1E}, {U'b', 0x1E}, {U'c', 0x1E}};
         // Starts at column 78 of 80, so only the first two of the three cells have a place on the
         // screen.
         s.putRow(78, 2, row, 3);
       }},
      {"an attribute changed", [](ScreenBuffer& s, ScreenBuffer&, WriterRun&) { s.setAttr(0, 0, 0x4E); }},
      {"a rectangle filled", [](ScreenBuffer& s, ScreenBuffer&, WriterRun&) {
         s.fill(Rect(10, 0, 20, 3), Cell{U'#', 0x31});
       }},
      {"another frame assigned", [](ScreenBuffer& s, ScreenBuffer& other, WriterRun&) { s = other; }},
      {"another buffer shown in between", [](ScreenBuffer& s, ScreenBuffer& other, WriterRun& run) {
         // The terminal now shows the other buffer, so the whole of s has to come back, although
         // only one of its cells is written after this.
         run.show(other);
         s.put(1, 1, Cell{U'Y', 0x1E});
       }},
      {"rows moved up and one written", [](ScreenBuffer& s, ScreenBuffer& other, WriterRun&) {
         // Rows 0 and 1 take over rows 1 and 2 of the other buffer, and row 2 keeps its own text
         // but for the first cell.
         for (int y = 0; y + 1 < s.height(); ++y)
           for (int x = 0; x < s.width(); ++x) s.put(x, y, other.at(x, y + 1));
         s.put(0, 2, Cell{U'Z', 0x17});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Terminal t;
    WriterRun run(t);
    ScreenBuffer shown = frame(window("the text that was shown first"), 1);
    ScreenBuffer other = frame(window("quite another text, in another row"), 0);
    // Makes the bottom rows differ too; otherwise both frames would have the same one.
    other.put(40, 2, Cell{U'Q', 0x4E});
    run.show(shown);
    c.change(shown, other, run);
    // The same buffer object as before the change, which is what lets the writer go by the rows
    // written since.
    run.show(shown);
    WriterRun fresh(t);
    fresh.show(shown);
    EXPECT_EQ(firstDifference(run.model, fresh.model), "");
    // Nothing written since: nothing to send.
    EXPECT_EQ(run.show(shown), "");
  }
}

}  // namespace
}  // namespace ui

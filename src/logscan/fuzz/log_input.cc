// Random logs for the log scanner's fuzz target under the plain driver:
// pieces of TeX logs that the scanner's rules react to, lines of the widths
// at which TeX breaks them, and stray bytes.

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_driver.h"

namespace {

// Pieces of TeX logs: the scanner's rules react to these.
constexpr std::string_view kPieces[] = {
    "(./a.tex", "(./b c.sty", "(", ")", " ", "\n", "\n\n", "! Undefined control sequence.\n", "l.12 \\foo\n",
    "l.x ", "<*> main.tex\n", "<argument> \\x\n", "? E\n", "? H\n", "? \n", "Please type\n", "line ", "lines 3--4",
    "on input line 7.\n", "LaTeX Warning: ", "Package p Warning: w\n(p)                on input line 2.\n",
    "Package p Info: i on input line 3.\n(p)             more\n", "Overfull \\hbox (1pt too wide) detected at line 5\n",
    "[]\\OT1/cmr/m/n/10 (x\n []\n", "pdfTeX warning (ext4): dest\n", "Runaway argument?\n{text (\n",
    "! LaTeX Error: File `x.tex' not found.\n\nEnter file name: \n", " ==> Fatal error occurred\n", "[1] ", "<./f.png>",
    "\r", "\t", "\xc3", "\xa4", "outline.sty", "Warnings", "Info:", "...", " ...\n",
};

// A line of exactly one of the widths at which TeX breaks lines.
std::string BrokenLine(std::mt19937& random) {
  std::size_t width = random() % 2 ? 79 : 250;
  std::string line = random() % 2 ? "(./" : "LaTeX Warning: on input line 1";
  while (line.size() < width) line += static_cast<char>('a' + random() % 26);
  line.resize(width);
  return line + "\n";
}

}  // namespace

FuzzInput FuzzRandomInput(std::mt19937& random, const std::vector<FuzzInput>&) {
  std::string log = "header\nheader\n";
  int pieces = static_cast<int>(random() % 60);
  for (int i = 0; i < pieces; ++i) {
    switch (random() % 8) {
      case 0:
        log += BrokenLine(random);
        break;
      case 1:
        log += static_cast<char>(random() % 256);
        break;
      default:
        log += kPieces[random() % std::size(kPieces)];
    }
  }
  return std::vector<std::uint8_t>(log.begin(), log.end());
}

/*
 * Builds the text section by section until body and closing line together reach the wanted size,
 * then cuts the body to fit. The choices draw on one generator with a fixed seed. Adding, dropping
 * or reordering a draw therefore changes the text after it.
 */
#include "tex_text.h"

#include <algorithm>

namespace bench {

std::string GenerateTeX(std::size_t size) {
  static const char* const kWords[] = {"the",     "colour",  "of",    "a",      "proof",    "theorem", "is",
                                       "that",    "which",   "we",    "show",   "function", "space",   "über",
                                       "naïve",   "résumé",  "order", "bound",  "every",    "set",     "finite"};
  std::string text = "\\documentclass{article}\n\\usepackage[utf8]{inputenc}\n\\begin{document}\n";
  unsigned seed = 12345;
  auto random = [&](unsigned n) {
    // Unsigned overflow wraps modulo 2^32; the result comes from the upper 16 bits because the low
    // bits of such a generator repeat quickly.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  const std::string end = "\\end{document}\n";
  for (int section = 1; text.size() + end.size() < size; ++section) {
    text += "\\section{Section " + std::to_string(section) + " on " + kWords[random(21)] + "}\n";
    for (int paragraph = 0; paragraph < 3 && text.size() + end.size() < size; ++paragraph) {
      std::string line;
      for (int word = 0; word < 60; ++word) {
        switch (random(12)) {
          case 0: line += "$x_{" + std::to_string(word) + "}^2$"; break;
          case 1: line += "\\emph{" + std::string(kWords[random(21)]) + "}"; break;
          default: line += kWords[random(21)];
        }
        line += line.size() > 70 ? "\n" : " ";
        if (line.back() == '\n') {
          text += line;
          line.clear();
        }
      }
      text += line + "\n\n";
      if (random(4) == 0) text += "\\begin{itemize}\n\\item first\n\\item second\n\\end{itemize}\n";
    }
  }
  text.resize(std::min(text.size(), size - end.size()));
  // The cut can fall inside a word or command; overwriting the last byte keeps the length and
  // starts the closing line afresh. For 65536 the body is 65521 bytes, the end 15.
  text.back() = '\n';
  return text + end;
}

}  // namespace bench

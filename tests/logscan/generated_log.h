#pragma once
// A generated TeX log that opens and closes many source files (some with a
// blank in their names) and holds many errors, warnings, box contents,
// Info lines and page marks: the benchmark's log, and the log whose
// messages are compared with what the previous scanner found.

#include <cstdio>
#include <string>

namespace logscan_test {

// How many source files the log names, and the name of each (relative to
// the log's directory).
inline constexpr int kSourceFiles = 240;

inline std::string SourceName(int i) {
  char name[64];
  std::snprintf(name, sizeof name, i % 7 == 0 ? "chap %02d/section-%03d.tex" : "chap%02d/section-%03d.tex", i / 20, i);
  return name;
}

// One stretch of log: a file opened, read with the messages TeX writes for
// it, and closed.
inline void AppendBlock(std::string& log, int i) {
  std::string name = SourceName(i % kSourceFiles);
  log += "(./" + name + "\n";
  log += "LaTeX Font Info:    External font `cmex10' loaded for size\n";
  log += "(Font)              <7> on input line " + std::to_string(i % 300 + 1) + ".\n";
  log += "\\c@counter" + std::to_string(i % 50) + "=\\count" + std::to_string(100 + i % 150) + "\n";
  log += "Package hyperref Info: Link coloring OFF on input line " + std::to_string(i % 90 + 3) + ".\n";
  if (i % 3 == 0) {
    log += "\nLaTeX Warning: Reference `sec:" + std::to_string(i) + "' on page " + std::to_string(i / 7) +
           " undefined on input line " + std::to_string(i % 400 + 1) + ".\n\n";
  }
  if (i % 4 == 0) {
    log += "\nOverfull \\hbox (12.34pt too wide) in paragraph at lines " + std::to_string(i % 200 + 1) + "--" +
           std::to_string(i % 200 + 4) + "\n";
    log += "[]\\OT1/cmr/m/n/10 Some text (with parentheses) that did not fit into the line at al\n";
    log += "l, and more of it\n []\n\n";
  }
  if (i % 5 == 0) {
    log += "! Undefined control sequence.\nl." + std::to_string(i % 500 + 1) + " \\undefinedmacro\n";
    log += "                  \nThe control sequence at the end of the top line\n";
    log += "of your error message was never \\def'ed. If you have\n";
    log += "misspelled it (e.g., `\\hobx'), type `I' and the correct\n\n";
  }
  if (i % 11 == 0) log += "[" + std::to_string(i / 11 + 1) + "] ";
  log += "Text of a page with a parenthesis (see below) and nothing else.\n";
  log += ")\n";
}

// The log's first lines, and its end.
inline constexpr const char* kGeneratedLogHead =
    "This is pdfTeX, Version 3.141592653-2.6-1.40.24 (TeX Live 2022)\nentering extended mode\n(./main.tex\n";
inline constexpr const char* kGeneratedLogEnd = ")\n";

}  // namespace logscan_test

#pragma once
// The shapes of TeX's and LaTeX's messages as the scanner recognises them
// from a line's beginning: box diagnostics, runaway text, the levels of an
// error's context, the lines after which an error shows no "l." line.

#include <string_view>

namespace logscan {

// The diagnostics TeX writes about a box before it shows the box's
// contents, which go on until an empty line: "Overfull \\hbox", "Underfull
// \\vbox", "Tight \\hbox", "Loose \\vbox".
bool IsBoxWarning(std::string_view text);

// TeX's lines before the text of a runaway argument or definition.
bool IsRunaway(std::string_view text);

// The first line of a level of TeX's context display: "<argument> \foo",
// "<to be read again>", "\foo #1->\bar", "l.12 \bar", or "..." (or
// " ...") for levels left out.
bool IsContextTop(std::string_view text);
// "l.12 \\bar": the level that shows the source line.
bool IsSourceContext(std::string_view text);
// The level of an active character's expansion: "~->\\foo ", "§#1->".
bool IsActiveCharacterContext(std::string_view text);
// A line that can only be the first of an error's context, never the
// rest of its message that TeX broke at the margin: "l.12", "<*>",
// "<argument> " and the other levels in angle brackets.
bool IsContextStart(std::string_view text);

// LaTeX's line about a file it loads ("Package: name date description"):
// no message, whatever its description says.
bool IsAnnouncement(std::string_view text);

// "pdfTeX warning (ext4): ..." and LuaTeX's "warning  (pdf backend): ...".
bool IsBackendWarning(std::string_view text);

// LuaTeX's line after the answer E, "You want to edit file ./a.tex at line
// 2": the file's name as written and the line.
bool ParseEditRequest(std::string_view text, std::string_view& name, int& line);

// Lines after which an error will show no "l." line: the context reached
// the terminal ("<*>"), LaTeX asks for the name of a missing file, or
// pdfTeX gave up (also written as "!  ==> Fatal error occurred", after an
// emergency stop).
bool IsTerminalContext(std::string_view text);
bool IsFilePrompt(std::string_view text);
bool IsFatalEnd(std::string_view text);

// Errors of LaTeX and its packages ("! LaTeX Error: ...", "! Package foo
// Error: ...") may take several lines, a help pointer and an empty line
// before their context; TeX's own show theirs at once.
bool IsLaTeXError(std::string_view text);

}  // namespace logscan

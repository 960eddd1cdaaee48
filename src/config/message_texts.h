#pragma once
// Numbered message texts: every visible word of the shell is text n of the
// message file. Before a file is loaded only the built-in texts exist.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "config/text_numbers.h"

namespace config {

// One argument of a formatted text: %s takes a string, %d a number.
struct MessageArg {
  bool isNumber = false;
  long number = 0;
  std::string text;
  MessageArg(int n) : isNumber(true), number(n) {}
  MessageArg(long n) : isNumber(true), number(n) {}
  MessageArg(std::string s) : text(std::move(s)) {}
  MessageArg(const char* s) : text(s ? s : "") {}
};

constexpr int kLastText = 447;
// The longest text a message file line yields.
constexpr std::size_t kMaxTextLength = 255;

// A copy of text n (empty for an unknown number).
std::string GetText(int number);
// The stored text n in place, or nullptr when there is none.
const std::string* TextAddress(int number);
// How complete a message file must be for LoadTextFile to take it.
enum class TextFileDemand {
  kAsItIs,    // any file of text lines
  kComplete,  // one the program can run with (see LoadTextFile)
};

// Loads a message file. Returns 0, or the number of the text describing the
// failure (57: cannot open, 280: not enough memory, 400: incomplete); on
// failure the previous texts stay. Line n + 1 of the file is text n; a line
// ends with CR LF or LF alone and is cut at 255 characters; only the first
// kLastText + 1 lines are read, so a file of any size loads, and texts
// after a short file's last line are empty. A file that leaves text 41, 47
// or 57 empty keeps the built-in wording of that text, so configuration
// errors stay readable. A complete file is text (no control character but
// a tab) and leaves none of the texts empty that the buttons, the menu
// bar, its menus and the status line show: a file the user chooses must
// be one, since without those words nothing on the screen could be chosen
// any more.
int LoadTextFile(const std::string& name, TextFileDemand demand = TextFileDemand::kAsItIs);
// Forgets a loaded file: only the built-in texts remain.
void UnloadTextFile();

// Formats like the framework's string formatting: %s, %d (with optional
// '-' and '0' flags and a width), %% for a percent sign. A conversion
// without an argument yields nothing, so a translated text with more
// placeholders than its callers pass still formats; %s of a number gives
// its digits and %d of a string gives the string. Anything else after a
// '%' is copied as it stands.
std::string FormatString(const std::string& format, const std::vector<MessageArg>& args);
std::string FormatText(int number, const std::vector<MessageArg>& args);

// Set by the shell: expands a file name template before loading, and is told
// after a new file has been loaded while it runs (to rebuild its menus).
void SetTextFileNameExpander(std::function<std::string(const std::string&)> expander);
void SetTextFileLoadedHook(std::function<void()> hook);

}  // namespace config

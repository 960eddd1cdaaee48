#pragma once
// Turning a command tail into a program's arguments, or into a command for
// the command interpreter, so that names a placeholder inserted reach the
// program exactly as they are and can never change what runs.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One piece of an expanded command tail: text the user wrote (split and
// grouped by the rule below), or a value that a placeholder inserted
// (a file or directory name), which is taken literally.
struct CommandSegment {
  std::string text;
  bool literal = false;
  // Text the user typed for this run (a query answer, a print option):
  // split into words like the rest of the user's text, but never read by
  // the command interpreter as its syntax.
  bool typed = false;
};

// Splits a command tail into words: blanks (space, tab) separate words, and
// a pair of double or single quotes groups a word, the quotes themselves
// being dropped ("" gives an empty word); nothing else is interpreted.
// Inside a literal segment blanks and quotes are ordinary characters: they
// neither split nor group, and the segment joins the word around it. An
// empty literal adds nothing. A quote left open groups to the end.
std::vector<std::string> SplitCommandWords(const std::vector<CommandSegment>& segments);
std::vector<std::string> SplitCommandWords(std::string_view text);

// The words as one text that SplitCommandWords splits back into exactly
// these words: a word that is empty or holds a blank or a quote is put in
// single quotes, a single quote inside it written as '"'"'.
std::string JoinCommandWords(const std::vector<std::string>& words);

// The text without the blanks (space, tab) at both ends.
std::string_view TrimBlanks(std::string_view text);

// The value as one single-quoted word for a POSIX shell, for a command line
// that is written out as text: every character stands for itself, and a
// "'" is written as '\''.
std::string QuoteForShell(std::string_view value);

// A command for the command interpreter: the line it runs and the values
// that the line refers to as its positional parameters ${1}, ${2}, ...
struct ShellCommand {
  std::string line;
  std::vector<std::string> values;
};

// The user's text stays as written (the user asked for the interpreter,
// so its syntax is theirs); each literal segment becomes a reference to a
// positional parameter that holds it. A parameter's value is never read
// as shell syntax, whatever quote the user's text has open, so a name such
// as "a;touch x.tex" or "$(rm -r ~)" stays a name. The reference is put in
// double quotes where the user's text has none open, so the value is not
// split either. The quoting is followed into command substitutions ("$(...)"
// and backquotes, where it starts afresh) and "$'...'" strings. A backslash
// of the user's text directly before a literal is dropped, since it would
// escape the reference's quoting; a "$" directly before one stays a "$".
// Typed text is split into words by the rule of SplitCommandWords, and
// each word becomes a reference of its own, the blanks between them staying
// blanks; inside the user's quotes it is one reference as a whole.
ShellCommand BuildShellCommand(const std::vector<CommandSegment>& segments);

}  // namespace platform

/*
 * Checks the two ways a command line made of segments becomes a program's arguments: split into
 * words directly, or turned into a script for the command interpreter. Each segment carries its
 * origin, which decides whether its blanks and quotes count. The splitting and quoting tests
 * compare strings only. The ShellCommandTest cases run real commands in a scratch directory, read
 * what was written to "out", and in most cases look for other files, which would show that part of
 * a value had been run.
 */
#include "platform/command_words.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include "platform/command_interpreter.h"
#include "platform/execute_program.h"
#include "support/environment_guard.h"
#include "support/scratch_directory.h"
#include "support/test_files.h"

namespace platform {
namespace {

using Words = std::vector<std::string>;
using Segments = std::vector<CommandSegment>;

// Text of the command itself: its blanks separate and its quotes group.
CommandSegment User(std::string text) { return CommandSegment{std::move(text), false}; }
// A value put into the command, such as a file name: its characters are kept as they are, whatever
// they would mean in the text around.
CommandSegment Inserted(std::string text) { return CommandSegment{std::move(text), true}; }
// Words entered for the command: outside quotes they are split at blanks and grouped by their own
// quotes, but the shell never reads them as syntax.
CommandSegment Typed(std::string text) { return CommandSegment{std::move(text), false, true}; }

TEST(SplitCommandWords, BlanksSeparateAndQuotesGroup) {
  struct Case {
    const char* tail;
    Words words;
  };
  // Quotes group without ending a word, so a"b c"d is the one word "ab cd". Each kind of quote is
  // ordinary inside the other, and an open quote runs to the end of the text. A backslash does not
  // escape anything.
  const Case cases[] = {
      {"tex main.tex", {"tex", "main.tex"}},
      {"  a   b  ", {"a", "b"}},
      {"a\tb", {"a", "b"}},
      {"\"my file.tex\" -x", {"my file.tex", "-x"}},
      {"'it is' \"x\"", {"it is", "x"}},
      {"a\"b c\"d", {"ab cd"}},
      {"\"it's\" 'say \"hi\"'", {"it's", "say \"hi\""}},
      {"\"\" x", {"", "x"}},  // a pair of quotes makes an empty word
      {"\"open to the end", {"open to the end"}},
      {"a;b|c>d $HOME * `x` \\n", {"a;b|c>d", "$HOME", "*", "`x`", "\\n"}},  // nothing else is special
      {"", {}},
      {"   ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandWords(c.tail), c.words) << c.tail;
}

TEST(SplitCommandWords, InsertedTextNeitherSplitsNorGroups) {
  struct Case {
    const char* label;
    Segments segments;
    Words words;
  };
  // An inserted value joins the word it touches: "-o", "my dir/out" and ".pdf x" give "-omy
  // dir/out.pdf" and "x". An empty value does not start a word by itself; it takes quotes of the
  // user to make an empty one.
  const Case cases[] = {
      {"shell syntax in a name",
       {User("pdflatex "), Inserted("a;touch x.tex")},
       {"pdflatex", "a;touch x.tex"}},
      {"quotes in a name", {User("tex "), Inserted("it's a 'test'.tex")}, {"tex", "it's a 'test'.tex"}},
      {"blanks join the word around",
       {User("-o"), Inserted("my dir/out"), User(".pdf x")},
       {"-omy dir/out.pdf", "x"}},
      {"a quote inside does not close the user's",
       {User("\""), Inserted("a\"b"), User(" c\" d")},
       {"a\"b c", "d"}},
      {"inside the user's quotes", {User("'"), Inserted("x y"), User("'")}, {"x y"}},
      {"an empty value adds nothing", {User("tex "), Inserted(""), User(" x")}, {"tex", "x"}},
      {"only an empty value", {Inserted("")}, {}},
      {"an empty value in quotes is an empty word", {User("\""), Inserted(""), User("\"")}, {""}},
      {"two values in a row", {Inserted("a b"), Inserted("c")}, {"a bc"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandWords(c.segments), c.words) << c.label;
}

TEST(JoinCommandWords, SplitsBackIntoTheSameWords) {
  struct Case {
    const char* label;
    Words words;
    const char* text;
  };
  // Only words that need it are quoted: those with a blank, a tab or a quote, and empty ones. An
  // apostrophe closes the single quotes, stands in double quotes and opens single ones again; a
  // backslash would not do, since SplitCommandWords keeps it as a character.
  const Case cases[] = {
      {"plain words", {"tex", "-x", "main.tex"}, "tex -x main.tex"},
      {"a blank", {"wc", "my book.tex"}, "wc 'my book.tex'"},
      {"a tab", {"a\tb"}, "'a\tb'"},
      {"an empty word", {"x", ""}, "x ''"},
      {"both quotes", {"it's a \"test\""}, "'it'\"'\"'s a \"test\"'"},
      {"shell syntax stays text", {"a;b", "$(x)"}, "a;b $(x)"},
      {"nothing", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(JoinCommandWords(c.words), c.text);
    EXPECT_EQ(SplitCommandWords(JoinCommandWords(c.words)), c.words);
  }
}

TEST(QuoteForShell, SingleQuotesEveryCharacter) {
  EXPECT_EQ(QuoteForShell("abc"), "'abc'");
  // The shell does know the backslash, so here the apostrophe is written as \' between two quoted
  // parts. The result is for the shell, not for SplitCommandWords.
  EXPECT_EQ(QuoteForShell("it's"), "'it'\\''s'");
  EXPECT_EQ(QuoteForShell(""), "''");
  EXPECT_EQ(QuoteForShell("$(x) `y` \\ \""), "'$(x) `y` \\ \"'");
}

TEST(InterpreterWords, UseComspecOrTheSystemShell) {
  ShellCommand command{"echo \"${1}\"", {"v"}};
  {
    test_support::EnvironmentGuard comspec("COMSPEC", nullptr);
    EXPECT_EQ(GetCommandInterpreter().program, "/bin/sh");
    // After -c and the script the shell takes the next word as $0. "sh" fills that place, so that
    // "v" becomes $1; without it ${1} would be empty.
    EXPECT_EQ(InterpreterWords(command), (Words{"/bin/sh", "-c", "echo \"${1}\"", "sh", "v"}));
  }
  test_support::EnvironmentGuard comspec("COMSPEC", "/bin/bash");
  EXPECT_EQ(GetCommandInterpreter().program, "/bin/bash");
  EXPECT_EQ(GetCommandInterpreter().commandSwitch, "-c");
}

// Runs the command through the real command interpreter in a scratch
// directory and returns what it wrote to the file "out".
class ShellCommandTest : public ::testing::Test {
 protected:
  // The script must send its output to "out" itself. The file stays after the call, so a test that
  // runs several commands removes it in between, or else a command that wrote nothing could seem
  // to pass on the old text.
  std::string run(const Segments& segments) {
    ProgramRequest request;
    request.arguments = InterpreterWords(BuildShellCommand(segments));
    request.workingDirectory = scratch_.path();
    ProgramResult result = ExecuteProgram(request);
    EXPECT_TRUE(result.started) << result.error;
    return test_support::ReadFile(scratch_.file("out"));
  }
  // True when the command made any file besides "out".
  bool planted() {
    // An empty directory also counts as no other file, for a command that failed before making
    // "out". A test that puts files of its own there cannot use this.
    Words names = test_support::DirectoryNames(scratch_.path());
    return !names.empty() && names != Words{"out"};
  }

  // Unset, so that the commands run in the system shell whatever the tester's environment says.
  test_support::EnvironmentGuard comspec_{"COMSPEC", nullptr};
  test_support::ScratchDirectory scratch_;
};

TEST_F(ShellCommandTest, InsertedNamesReachTheProgramUnchangedInEveryQuoting) {
  // Each value would change if the shell read it as syntax: the first ones would run touch or
  // leave a quote open, the two blanks would shrink to one, and * would turn into file names.
  const std::string values[] = {"a;touch pwned",
                                "it's a 'test'.tex",
                                "$(touch pwned)",
                                "`touch pwned`",
                                "\"; touch pwned; \"",
                                "my  chap.tex",
                                "*"};
  struct Context {
    const char* label;
    const char* before;
    const char* after;
    const char* expectedBefore;
    const char* expectedAfter;
  };
  // The script builder has to know which quoting is open where the value goes in. After a lone
  // backslash the value must still arrive whole, and the backslash itself vanishes. In the last
  // case the \" does not close the double quotes, so the output begins with a quote.
  const Context contexts[] = {
      {"unquoted", "printf '%s\\n' ", " > out", "", ""},
      {"in double quotes", "printf '%s\\n' \"<", ">\" > out", "<", ">"},
      {"in single quotes", "printf '%s\\n' '<", ">' > out", "<", ">"},
      {"after a backslash", "printf '%s\\n' \\", " > out", "", ""},
      {"after an escaped quote", "printf '%s\\n' \"\\\"", "\" > out", "\"", ""},
  };
  for (const Context& context : contexts) {
    for (const std::string& value : values) {
      std::string out = run({User(context.before), Inserted(value), User(context.after)});
      EXPECT_EQ(out, context.expectedBefore + value + context.expectedAfter + "\n")
          << context.label << ": " << value;
      EXPECT_FALSE(planted()) << context.label << ": " << value;
      std::remove(scratch_.file("out").c_str());
    }
  }
}

TEST_F(ShellCommandTest, NestedSyntaxTheUserWroteCannotRunInsertedText) {
  // Inside a command substitution the user's quoting starts afresh; the
  // value may then be split, but it is never run.
  for (const char* value : {"a;touch pwned", "$(touch pwned)", "'; touch pwned; '"}) {
    // Only stray files are looked for, not the output, because the value may be split here.
    run({User("printf '%s\\n' \"$(printf '%s' "), Inserted(value), User(")\" > out")});
    EXPECT_FALSE(planted()) << value;
    std::remove(scratch_.file("out").c_str());
  }
}

TEST_F(ShellCommandTest, QuotingIsFollowedIntoSubstitutionsAndDollarStrings) {
  // A file beside the command that a split and globbed name would pull in.
  test_support::WriteFile(scratch_.file("other.tex"), "");
  struct Case {
    const char* label;
    const char* interpreter;  // nullptr: the system shell
    Segments segments;
    std::string expected;
  };
  const std::string name = "my docs/a *.tex";
  // In the first case the quotes inside $(...) are a level of their own, so dirname gets the whole
  // name and answers "my docs". In the third the blank in "$( (" keeps the shell from reading
  // arithmetic, and the name after the closing parenthesis is again in the outer double quotes. A
  // $ just before a value stays a dollar sign: "$" and "x" print $x, not a variable.
  const Case cases[] = {
      {"quotes inside $(...) inside quotes", nullptr,
       {User("printf '%s\\n' \"$(dirname \""), Inserted(name), User("\")\" > out")}, "my docs\n"},
      {"a name inside backquotes inside quotes", nullptr,
       {User("printf '%s\\n' \"`printf '%s' "), Inserted(name), User("`\" > out")}, name + "\n"},
      {"the quoting around resumes after $(...)", nullptr,
       {User("printf '%s\\n' \"$( (printf '%s' "), Inserted("x"), User(") ) "), Inserted(name),
        User("\" > out")},
       "x " + name + "\n"},
      {"a $ before a name in quotes", nullptr,
       {User("printf '%s\\n' \"$"), Inserted("x"), User("\" > out")}, "$x\n"},
      {"a $ before a name", nullptr, {User("printf '%s\\n' $"), Inserted("x"), User(" > out")}, "$x\n"},
      {"a $ before a name in $(...)", nullptr,
       {User("printf '%s\\n' \"$(printf '%s' $"), Inserted("x"), User(")\" > out")}, "$x\n"},
      {"an escaped quote in a $'...' string", "/bin/bash",
       {User("printf '%s\\n' $'it\\'s <"), Inserted(name), User(">' > out")}, "it's <" + name + ">\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Only bash is named here, for its $'...' strings, in which \' does not end the string; where
    // it is not installed the case is skipped.
    if (c.interpreter && access(c.interpreter, X_OK) != 0) continue;
    // Lies over the fixture's guard for this pass; a null interpreter leaves COMSPEC unset.
    test_support::EnvironmentGuard comspec("COMSPEC", c.interpreter);
    EXPECT_EQ(run(c.segments), c.expected);
    std::remove(scratch_.file("out").c_str());
  }
}

TEST_F(ShellCommandTest, TypedWordsAreSplitButNeverSyntax) {
  struct Case {
    const char* label;
    Segments segments;
    std::string expected;
  };
  // printf repeats its format for each argument, so the brackets show where words end: a;touch
  // pwned "b c" gives three. Inside the user's quotes the typed text stays one piece, its own
  // quotes included. In $(...) the text $(touch pwned) is split at the blank but not run.
  const Case cases[] = {
      {"unquoted", {User("printf '<%s>' "), Typed("a;touch pwned  \"b c\""), User(" > out")}, "<a;touch><pwned><b c>"},
      {"in single quotes", {User("printf '%s' '<"), Typed("a' ; touch pwned ; '"), User(">' > out")},
       "<a' ; touch pwned ; '>"},
      {"inside $(...)", {User("printf '%s' \"$(printf '<%s>' "), Typed("a $(touch pwned)"), User(")\" > out")},
       "<a><$(touch><pwned)>"},
      {"after a $", {User("printf '%s' \"$"), Typed("x"), User("\" > out")}, "$x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(run(c.segments), c.expected);
    EXPECT_FALSE(planted());
    std::remove(scratch_.file("out").c_str());
  }
}

TEST_F(ShellCommandTest, QuotedValuesSurviveTheShell) {
  for (const char* value : {"it's a 'test'.tex", "a;touch pwned", ""}) {
    // The quoted value goes in as the user's own text, so QuoteForShell alone has to protect it.
    run({User("printf '%s\\n' " + QuoteForShell(value) + " > out")});
    EXPECT_EQ(test_support::ReadFile(scratch_.file("out")), std::string(value) + "\n");
    EXPECT_FALSE(planted()) << value;
  }
}

}  // namespace
}  // namespace platform

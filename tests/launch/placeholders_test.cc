/*
 * Expands placeholder templates against a small, fixed set of settings and compares the resulting
 * text. The fixture replaces the environment and the query dialog with functions that record what
 * they were asked, so tests can check lookups and prompts as well as results. Beyond the grammar,
 * the tests pin down the bounds on nesting, work and length, the cancelled state that outlasts a
 * single expansion, and the split into literal and ordinary segments that keeps inserted file
 * names whole when a command line is cut into words.
 */
#include "launch/placeholders.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace launch {
namespace {

using config::FormatEntry;
using config::ProgramEntry;

// Settings of a small TeX installation under /tex with a book in /text.
class PlaceholdersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The cancelled state is held outside the context and lasts from one expansion to the next, so
    // a test that cancels would otherwise silence the queries of the tests after it.
    ClearQueryCancelled();
    settings.CurrentFile = "/text/chap1.tex";
    settings.MainFile = "/text/book.tex";
    settings.TeXDir = "/tex";
    settings.FormatDirs = "/tex/fmt";
    auto tex = std::make_unique<ProgramEntry>();
    tex->Program = "/tex/bin/pdftex";
    // Itself a template: %ntc inserts this text and expands it, giving "-fmt=plain
    // /text/book.tex". The log file below works the same way, so %ntl gives "/text/book.log".
    tex->CmdLine = "-fmt=%Bff %p";
    tex->Logfile = "%PBp.log";
    settings.ProgramSlots.set(config::kSlotTeXprg, std::move(tex));
    auto printer = std::make_unique<ProgramEntry>();
    printer->Name = "lpr";
    printer->Program = "/usr/bin/lpr";
    settings.PrinterList.append(std::move(printer));
    auto format = std::make_unique<FormatEntry>();
    format->Filename = "/tex/fmt/plain.fmt";
    format->Options = "-ini -etex";
    settings.FormatList.append(std::move(format));
    // The one print option set, which %-sl picks up. In "-p%-sl -l%-st %Bp" the empty %-st also
    // takes away the word it is attached to, "-l", and leaves "-p3  book" with both blanks.
    settings.PrintOptions.Fields[0] = "3";
    environment["TEMP"] = "/tmp";
    context.settings = &settings;
    // Records the name even when it is not found, so tests see exactly how it was spelt for the
    // lookup. A missing name expands to nothing.
    context.lookupEnvironment = [this](std::string_view name) -> std::optional<std::string> {
      lookedUp.emplace_back(name);
      auto it = environment.find(std::string(name));
      if (it == environment.end()) return std::nullopt;
      return it->second;
    };
    context.askQuery = [this](std::string_view prompt) -> std::optional<std::string> {
      prompts.emplace_back(prompt);
      return answer;
    };
  }

  std::string expand(std::string_view text) { return ExpandPlaceholders(text, context); }

  // The expansion with each literal segment put in braces.
  static std::string marked(const PlaceholderExpansion& expansion) {
    // Braces make segment borders visible: "%PBp.log" shows the directory and base name as one
    // literal piece, with ".log" outside it as template text.
    std::string marked;
    for (const auto& segment : expansion.segments)
      marked += segment.literal ? "{" + segment.text + "}" : segment.text;
    return marked;
  }

  config::Settings settings;
  PlaceholderContext context;
  std::map<std::string, std::string> environment;
  std::vector<std::string> lookedUp;
  // Empty means the user cancelled, and that is the state a test starts with unless it sets an
  // answer.
  std::optional<std::string> answer;
  std::vector<std::string> prompts;
};

TEST_F(PlaceholdersTest, ExpandsTheGrammar) {
  struct Case {
    const char* templateText;
    const char* expected;
    // Null and "" differ: null keeps the book, while "" clears the main file, and %p then falls
    // back to the current file, "/text/chap1.tex".
    const char* mainFile = nullptr;  // replaces the book when set
  };
  const Case cases[] = {
      {"%p", "/text/book.tex"},
      {"%e", "/text/chap1.tex"},
      {"%Pp", "/text/"},
      {"%Bp", "book"},
      {"%Ep", ".tex"},
      {"%Np", "book.tex"},
      {"%Dp", "/"},
      {"%DPp", "/text/"},
      {"%PDp", "/text/"},
      {"%PBp.cfg", "/text/book.cfg"},
      {"%sm", "/text/book.mfj"},
      {"%ntl", "/text/book.log"},
      {"%Bntl", "book"},
      {"%r", "/"},
      {"%Bff", "plain"},
      {"-p%-sl -l%-st %Bp", "-p3  book"},
      {"#TEMP!/x.tmp", "/tmp/x.tmp"},
      {"#temp!/x.tmp", "/tmp/x.tmp"},
      {"100%%", "100%"},
      {"%#TEMP!", "#TEMP!"},
      {"%z", ""},
      {"%dx", ""},
      {"%zY %dxY", "Y Y"},
      {"a#b", "a#b"},
      {"a!b", "a!b"},
      {"#UNSET!x", "x"},
      {"%", ""},
      {"x%DP", "x"},
      {"%-st tail", " tail"},
      {"%ntc", "-fmt=plain /text/book.tex"},
      {"%Pntp", "/tex/bin/"},
      {"%ntw", "/text/"},
      {"%nvp|%ntx|%nzp", "||"},
      {"%npp %ndp", "/usr/bin/lpr /usr/bin/lpr"},
      {"%fo %fd %fx|", "-ini -etex /tex/fmt |"},
      {"%t|%Bt", "|"},
      {"%p", "/text/chap1.tex", ""},
      {"%Np|%Ep|%Bp", "README | |README", "/text/README"},
      {"%Dp|%Pp|%Np", "||book.tex", "book.tex"},
      {"%Np|%Ep", "data.json|.json", "/x/data.json"},
      {"%Np|%Bp|%Ep", ".latexmkrc |.latexmkrc| ", "/x/.latexmkrc"},
      {"%Bp|%Ep", "a.b|.c", "/x.y/a.b.c"},
      {"%Bp|%Ep", "z| ", "/x.y/z"},
      {"%Np|%Pp", "  |/x/", "/x/"},
  };
  for (const auto& c : cases) {
    // Set in every round, because a row's own main file would otherwise remain for the rows after
    // it. Those rows fix how names split: "/x.y/a.b.c" divides at its last dot into "a.b" and
    // ".c", a leading dot starts no extension, and a missing extension yields a blank.
    settings.MainFile = c.mainFile ? c.mainFile : "/text/book.tex";
    EXPECT_EQ(expand(c.templateText), c.expected) << c.templateText;
  }
}

TEST_F(PlaceholdersTest, LooksUpEnvironmentNamesInCapitalsCutAt31) {
  // Three candidates but two lookups: "a=b" is not accepted as a variable name and never reaches
  // the environment.
  expand("#path! #" + std::string(40, 'v') + "! #a=b!");
  EXPECT_EQ(lookedUp, (std::vector<std::string>{"PATH", std::string(31, 'V')}));
}

TEST_F(PlaceholdersTest, EnvironmentValuesAreExpandedInTurn) {
  environment["DOC"] = "%Bp";
  EXPECT_EQ(expand("#DOC!.dvi"), "book.dvi");
}

TEST_F(PlaceholdersTest, SelfReferringSettingsStopAtTheNestingBound) {
  // Every level contributes one "a" before going deeper, so the length of the result counts the
  // levels, and the level beyond the bound adds nothing.
  settings.MFjobFile = "a%sm";
  EXPECT_EQ(expand("%sm"), std::string(kMaxPlaceholderNesting, 'a'));

  // A loop through two settings, each naming the other, has to end just like one that refers to
  // itself. The plain x and y around it survive.
  settings.MFjobFile = "%sc";
  context.editorFileName = "%sm";
  EXPECT_EQ(expand("x%sm%sc%-smy"), "xy");

  settings.TeXDir = "/t%Pdt";
  EXPECT_LE(expand("%Pdt").size(), kMaxExpansionLength);

  // Both spellings become the same name in capitals, so each level doubles the work as well as
  // nesting deeper.
  environment["LOOP"] = "#LOOP!#loop!";
  EXPECT_EQ(expand("<#LOOP!>"), "<>");
}

TEST_F(PlaceholdersTest, TemplatesThatFanOutThroughEachOtherStayBounded) {
  // Each level refers to itself ten times: without a bound on the total
  // work this would expand 10^16 values.
  settings.MFjobFile = "%sm%sm%sm%sm%sm%sm%sm%sm%sm%sm";
  // No level holds any plain text, so whatever the point at which the work is stopped, nothing is
  // left to insert.
  EXPECT_EQ(expand("%sm"), "");
  // The x at the end of every level gives the expansion something to insert. The checks below want
  // some of it, within the length limit, and no scrap of an unfinished placeholder among it.
  settings.PathList = "%dp%dp%dp%dp%dp%dp%dp%dp%dp%dpx";
  std::string fannedOut = expand("%dp");
  EXPECT_FALSE(fannedOut.empty());
  EXPECT_LE(fannedOut.size(), kMaxExpansionLength);
  EXPECT_EQ(fannedOut.find_first_not_of('x'), std::string::npos);
}

TEST_F(PlaceholdersTest, CutsTheResultAtItsLimitAndSaysSo) {
  std::string exact(kMaxExpansionLength, 'x');
  PlaceholderExpansion fits = ExpandPlaceholderSegments(exact, context);
  EXPECT_EQ(fits.text(), exact);
  EXPECT_FALSE(fits.truncated);

  // One character over the limit leaves the same text as the exact fit, so the flag is the only
  // sign of the loss.
  PlaceholderExpansion longer = ExpandPlaceholderSegments(exact + "y", context);
  EXPECT_EQ(longer.text(), exact);
  EXPECT_TRUE(longer.truncated);

  // The slash and the m's together fill a path to its capacity exactly. Five such names must
  // exceed the expansion limit for the check further down to hold.
  settings.MainFile = "/" + std::string(config::Path::kCapacity - 1, 'm');
  EXPECT_EQ(expand("%p").size(), config::Path::kCapacity);
  std::string many;
  for (int i = 0; i < 5; ++i) many += "%p";
  PlaceholderExpansion names = ExpandPlaceholderSegments(many, context);
  EXPECT_EQ(names.text().size(), kMaxExpansionLength);
  EXPECT_TRUE(names.truncated);

  // Once the result is full nothing more is asked.
  answer = "1";
  EXPECT_EQ(expand(exact + "%q/Pages:/"), exact);
  EXPECT_TRUE(prompts.empty());
}

TEST_F(PlaceholdersTest, QueriesAskWithThePromptAsWritten) {
  answer = "/x/y.tex";
  // The character after q delimits the prompt, here a slash and in the next query a bar. Modifiers
  // apply to the answer, so B reduces "/x/y.tex" to "y". Without a closing delimiter the prompt
  // runs to the end of the template.
  EXPECT_EQ(expand("%Bq/Name:/"), "y");
  answer = "1-3";
  EXPECT_EQ(expand("-o %q|%p:| end"), "-o 1-3 end");
  EXPECT_EQ(expand("%q/Pages:"), "1-3");
  // An answer is expanded like a template, whereas the prompt "%p:" above is passed on untouched.
  answer = "%p";
  EXPECT_EQ(expand("%q//"), "/text/book.tex");
  EXPECT_EQ(prompts, (std::vector<std::string>{"Name:", "%p:", "Pages:", ""}));
  EXPECT_FALSE(QueryCancelled());
}

TEST_F(PlaceholdersTest, CancellingAQuerySilencesTheRestUntilCleared) {
  answer = std::nullopt;
  // The second query is not asked once the first is cancelled, yet the plain text around both is
  // kept, including the two blanks. The next call stays silent as well, since the state is still
  // set.
  EXPECT_EQ(expand("a %q/One:/ %q/Two:/b"), "a  b");
  EXPECT_TRUE(QueryCancelled());
  EXPECT_EQ(expand("%q/Three:/"), "");
  EXPECT_EQ(prompts, (std::vector<std::string>{"One:"}));

  ClearQueryCancelled();
  answer = "ok";
  EXPECT_EQ(expand("%q/Four:/"), "ok");
  // "One:" and "Four:"; the queries in between were never put to the user.
  EXPECT_EQ(prompts.size(), 2u);
}

TEST_F(PlaceholdersTest, AQueryWithoutHandlerCountsAsCancelled) {
  context.askQuery = nullptr;
  EXPECT_EQ(expand("x%q/Pages:/"), "x");
  EXPECT_TRUE(QueryCancelled());
}

TEST_F(PlaceholdersTest, AnswersThatAskAgainStopAtTheNestingBound) {
  answer = "%q/Again:/";
  EXPECT_EQ(expand("%q/Again:/"), "");
  // The extra one allows for the outermost query, which is asked before any nesting begins.
  EXPECT_LE(prompts.size(), static_cast<std::size_t>(kMaxPlaceholderNesting + 1));
}

TEST_F(PlaceholdersTest, InsertedNamesComeOutAsLiteralSegments) {
  struct Case {
    const char* mainFile;
    const char* templateText;
    // In "-fmt={plain} {/d/b.tex}" the text of the inner template stays ordinary while the names
    // it inserts are literal, so the marking holds through nested expansion.
    const char* expected;  // literal segments in braces
  };
  const Case cases[] = {
      {"/docs/a;touch x.tex", "pdftex %p", "pdftex {/docs/a;touch x.tex}"},
      {"/docs/it's a 'test'.tex", "%PBp.log", "{/docs/it's a 'test'}.log"},
      // Names are inserted as they are, not read as templates.
      {"/d/50%e #HOME!.tex", "%p", "{/d/50%e #HOME!.tex}"},
      // The blank standing for a missing extension separates words.
      {"/d/README", "%Np", "{README} "},
      // A blank inside a name is not a word boundary for word removal.
      {"/my docs/b c.tex", "x %p%-st", "x "},
      {"/d/b.tex", "%sm", "{/d/b.mfj}"},
      {"/d/b.tex", "%ntc", "-fmt={plain} {/d/b.tex}"},
      {"/d/b.tex", "#TEMP!", "{/tmp}"},
  };
  for (const auto& c : cases) {
    settings.MainFile = c.mainFile;
    EXPECT_EQ(marked(ExpandPlaceholderSegments(c.templateText, context)), c.expected)
        << c.templateText << " with " << c.mainFile;
  }
}

TEST_F(PlaceholdersTest, InsertedNamesStayOneCommandWord) {
  settings.MainFile = "/docs/it's a 'test'.tex";
  // The answer's quotes group "a b" into one word and disappear, while the apostrophes in the file
  // name are kept as characters. The ".log" after the literal name joins it, as no blank lies
  // between them.
  answer = "-x 'a b'";
  PlaceholderExpansion tail = ExpandPlaceholderSegments("%q/Opt:/ %p %PBp.log", context);
  EXPECT_EQ(platform::SplitCommandWords(tail.segments),
            (std::vector<std::string>{"-x", "a b", "/docs/it's a 'test'.tex",
                                      "/docs/it's a 'test'.log"}));
}

TEST_F(PlaceholdersTest, AnswersAreUserWordsButNamesInsideThemAreNot) {
  settings.MainFile = "/d/my book.tex";
  answer = "-a 'b c' %p";
  EXPECT_EQ(marked(ExpandPlaceholderSegments("%q/Options:/", context)),
            "-a 'b c' {/d/my book.tex}");
}

TEST_F(PlaceholdersTest, ReadsErrorLineAndEditorFileNameFromTheContext) {
  context.errorLine = "42";
  // With no editor file name set, %sc gives the current file.
  EXPECT_EQ(expand("+%sj %sc"), "+42 /text/chap1.tex");
  // An empty error line makes %-sj remove the "+" before it, so the result starts with the blank
  // that followed.
  context.errorLine = "";
  context.editorFileName = "%p";
  EXPECT_EQ(expand("+%-sj %sc"), " /text/book.tex");
}

}  // namespace
}  // namespace launch

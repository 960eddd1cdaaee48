// Completion: what the text before the cursor asks for, the readers of the
// document's .aux and .bib files and of the TeX tree, and the list at the
// cursor.
#include "editor/completion_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/settings.h"
#include "editor/completion_sources.h"
#include "editor/edit_window.h"
#include "editor/file_editor.h"
#include "editor/window_services.h"
#include "window_test_support.h"

namespace editor {
namespace {

using editor_test::WindowTest;

// Checks completion first as plain text functions fed with literal strings, then against files and
// a live editor window. The tests follow the steps of a completion: the text before the cursor
// gives a kind and a prefix, the kind selects the candidates, the prefix narrows them, and the
// chosen name is inserted with or without a brace. The window tests put the main document's name
// into the shared settings before they complete anything. They queue their keys in backend before
// a call that opens the list, because that call returns only when the list has closed.
TEST(FindCompletionContext, TheNameTheCursorStandsIn) {
  struct Case {
    const char* name;
    const char* line;
    CompletionKind kind;
    const char* prefix;
  } cases[] = {
      {"a reference", "see \\ref{sec:a", CompletionKind::kLabel, "sec:a"},
      {"an empty reference", "\\eqref{", CompletionKind::kLabel, ""},
      {"cref", "\\cref{fig", CompletionKind::kLabel, "fig"},
      {"a citation with a note", "\\cite[p.~3]{knu", CompletionKind::kCitation, "knu"},
      {"the second key of a list", "\\cite{a, kn", CompletionKind::kCitation, "kn"},
      {"a starred begin", "\\begin*{it", CompletionKind::kEnvironment, "it"},
      {"an environment", "  \\begin{ite", CompletionKind::kEnvironment, "ite"},
      {"a package with options", "\\usepackage[T1]{font", CompletionKind::kPackage, "font"},
      {"packages in a list", "\\usepackage{amsmath,gra", CompletionKind::kPackage, "gra"},
      {"a control word", "text \\sec", CompletionKind::kControlWord, "sec"},
      {"a closed argument", "\\ref{a} b", CompletionKind::kNone, "b"},
      {"another command's argument", "\\textbf{bo", CompletionKind::kNone, "bo"},
      {"a list where one name goes", "\\ref{a,b", CompletionKind::kNone, "b"},
      {"plain text", "hello wor", CompletionKind::kNone, "wor"},
      {"an empty line", "", CompletionKind::kNone, ""},
      {"a brace alone", "{abc", CompletionKind::kNone, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CompletionContext context = FindCompletionContext(c.line);
    EXPECT_EQ(context.kind, c.kind);
    // The prefix is checked for kNone as well: it is the name just before the cursor, whether or
    // not anything can be offered. \ref{a,b gives "b" with kNone, since a reference takes one
    // name, while \cite{a, kn gives "kn" as a citation key.
    EXPECT_EQ(context.prefix, c.prefix);
  }
}

TEST(ParseBibEntries, KeysWithAuthorAndTitle) {
  struct Case {
    const char* name;
    const char* text;
    // Each item pairs the inserted text with the text shown in the list. The shown text joins key,
    // author and title with two spaces and leaves out a missing field, so web1 without an author
    // becomes "web1  A page". Braces inside a title are dropped but the control word stays: The
    // {\TeX}book turns into The \TeXbook.
    std::vector<CompletionItem> items;
  } cases[] = {
      {"braces and quotes",
       "@Book{knuth84,\n  author = {Donald E. Knuth},\n  title = \"The {\\TeX}book\",\n  year = 1984\n}\n",
       {{"knuth84", "knuth84  Donald E. Knuth  The \\TeXbook"}}},
      {"round parentheses, no author", "@misc(web1, title={A page})", {{"web1", "web1  A page"}}},
      {"strings, comments and preambles are no entries",
       "@string{tub = \"TUGboat\"}\n@comment{x}\n@preamble{\"y\"}\n@article{a1, journal = tub}",
       {{"a1", "a1"}}},
      {"an entry without key, a stray @", "@article{, title={t}}\nmail@example.org\n@book{b2,}", {{"b2", "b2"}}},
      {"a damaged entry ends at the text's end", "@article{c3, title = {never closed", {{"c3", "c3  never closed"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseBibEntries(c.text), c.items);
  }
}

TEST(ParseLsRPackages, StyleFilesOnly) {
  // Three lines resemble packages without being any: amsmath.dtx has another ending,
  // ./tex/latex/x.sty: is a directory heading, and .sty has no name before its ending. amstext.sty
  // ends in \r\n, so the carriage return must not hide the ending.
  const char* lsR =
      "% ls-R -- filename database for kpathsea; do not change this line.\n"
      "./:\nls-R\ntex\n\n./tex/latex/amsmath:\namsmath.sty\namsmath.dtx\namstext.sty\r\n"
      "./tex/latex/x.sty:\n.sty\n";
  EXPECT_EQ(ParseLsRPackages(lsR), (std::vector<std::string>{"amsmath", "amstext"}));
}

TEST(SplitTeXTrees, TheTreesOfAPathList) {
  // The outer braces, the !! marks and the newline are stripped, and the trees keep their order.
  EXPECT_EQ(SplitTeXTrees("{!!/usr/local/share/texmf,!!/var/lib/texmf,/home/a/texmf}\n"),
            (std::vector<std::string>{"/usr/local/share/texmf", "/var/lib/texmf", "/home/a/texmf"}));
  // A colon separates like a comma. What does not start with a slash once !! is off is dropped, so
  // "." and "relative" go and only /t/dist is left.
  EXPECT_EQ(SplitTeXTrees(".:!!/t/dist:relative"), (std::vector<std::string>{"/t/dist"}));
  EXPECT_TRUE(SplitTeXTrees("").empty());
}

TEST(NarrowCandidates, ByTheirBeginning) {
  const std::vector<CompletionItem> all = {{"Bmatrix", ""}, {"bmatrix", ""}, {"itemize", ""}};
  EXPECT_EQ(NarrowCandidates(all, "bm").size(), 2u);  // small letters find both
  EXPECT_EQ(NarrowCandidates(all, "Bm").size(), 1u);  // a capital counts
  // An empty prefix keeps every candidate, as is needed when the list opens straight after a
  // brace.
  EXPECT_EQ(NarrowCandidates(all, "").size(), 3u);
  EXPECT_TRUE(NarrowCandidates(all, "x").empty());
}

TEST(CompletionInsertion, TheClosingBraceWhereOneName) {
  // The last argument is the character after the cursor. A label or an environment is a single
  // name, so the brace is added unless one already stands there; without that check the next case
  // would leave two.
  EXPECT_EQ(CompletionInsertion({"sec:a", ""}, CompletionKind::kLabel, '\0'), "sec:a}");
  EXPECT_EQ(CompletionInsertion({"sec:a", ""}, CompletionKind::kLabel, '}'), "sec:a");
  EXPECT_EQ(CompletionInsertion({"itemize", ""}, CompletionKind::kEnvironment, ' '), "itemize}");
  // A citation may go on with a comma and another key, so its argument stays open.
  EXPECT_EQ(CompletionInsertion({"knuth", ""}, CompletionKind::kCitation, '\0'), "knuth");
  EXPECT_EQ(CompletionInsertion({"section", ""}, CompletionKind::kControlWord, '\0'), "section");
}

class CompletionTest : public WindowTest {
 protected:
  // The file names live in the shared settings and not in the fixture, so they are emptied here,
  // before the base class ends the test.
  void TearDown() override {
    config::settings().MainFile = "";
    config::settings().CurrentFile = "";
    WindowTest::TearDown();
  }
};

TEST_F(CompletionTest, TheDocumentsLabelsAndKeys) {
  const std::string main = makeFile("book.tex",
                                    "\\include{ch1}\n\\bibliography{refs,more}\n% \\bibliography{gone}\n"
                                    "\\addbibresource{extra.bib}\n");
  // book.aux names itself through \@input and ch1.aux names a file that does not exist. The reader
  // must not follow the circle again and must pass over the missing file, still returning the
  // labels around them.
  makeFile("book.aux", "\\relax\n\\@input{ch1.aux}\n\\newlabel{intro}{{1}{1}}\n\\@input{book.aux}\n");
  makeFile("ch1.aux", "\\newlabel{sec:first}{{1.1}{2}}\n\\@input{missing.aux}\n");
  makeFile("ch1.tex", "\\chapter{One}\n");
  makeFile("refs.bib", "@book{knuth, author={Knuth}}\n");
  // knuth stands in refs.bib too, yet the expected keys hold it once.
  makeFile("more.bib", "@article{lamport, title={LaTeX}}\n@book{knuth, author={Again}}\n");
  makeFile("extra.bib", "@misc{web, title={Web}}\n");
  EXPECT_EQ(ReadAuxLabels(makeFile("lone.aux", "\\newlabel{x}{{}{}}\n")), (std::vector<std::string>{"x"}));

  struct Case {
    const char* name;
    CompletionKind kind;
    // Texts of open editors, searched besides the files. new stands only here, while intro is also
    // in book.aux, so the expected labels show that duplicates are merged and the result is
    // sorted.
    std::vector<std::string> openTexts;
    std::vector<std::string> inserted;
  } cases[] = {
      {"labels of the .aux files and the open texts", CompletionKind::kLabel, {"\\label{new} \\label{intro}"},
       {"intro", "new", "sec:first"}},
      {"keys of every .bib file the document names", CompletionKind::kCitation, {}, {"knuth", "lamport", "web"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> inserted;
    for (const CompletionItem& item : CompletionCandidates(c.kind, main, c.openTexts)) inserted.push_back(item.insert);
    EXPECT_EQ(inserted, c.inserted);
  }
  // Without a main document there is no file to start from, and the answer is empty.
  EXPECT_TRUE(CompletionCandidates(CompletionKind::kCitation, "", {}).empty());
}

TEST_F(CompletionTest, TheListNarrowsAsTheUserTypesAndEnterInserts) {
  const std::string main = makeFile("doc.tex", "\\include{two}\n");
  makeFile("doc.aux", "\\@input{two.aux}\n");
  makeFile("two.aux", "\\newlabel{sec:one}{{1}{1}}\n\\newlabel{sec:other}{{2}{1}}\n\\newlabel{fig:x}{{3}{1}}\n");
  const std::string two = makeFile("two.tex", "See \\ref{\n");
  // The window edits two.tex, but the main document is doc.tex: its doc.aux leads through \@input
  // to the labels in two.aux.
  config::settings().MainFile = main;
  EditWindow* window = OpenEditor(two, true);
  ASSERT_NE(window, nullptr);
  FileEditor& editor = *window->editor;

  struct Case {
    const char* name;
    // The list starts on its first entry, in sorted order: fig:x, sec:one, sec:other. Two Downs
    // therefore reach sec:other, while typing s first removes fig:x and makes sec:one the entry
    // that Enter takes.
    std::vector<ui::Event> keys;
    const char* text;
  } cases[] = {
      {"typing narrows, Enter takes the first", {ui::Event::keyDown(ui::keyCodeOfChar('s'), U's'),
                                                 ui::Event::keyDown(ui::kbEnter, U'\r')},
       "See \\ref{sec:one}\n"},
      {"Down chooses the next", {ui::Event::keyDown(ui::kbDown), ui::Event::keyDown(ui::kbDown),
                                 ui::Event::keyDown(ui::kbEnter, U'\r')},
       "See \\ref{sec:other}\n"},
      {"Backspace widens again", {ui::Event::keyDown(ui::keyCodeOfChar('s'), U's'),
                                  ui::Event::keyDown(ui::kbBack, 8), ui::Event::keyDown(ui::keyCodeOfChar('f'), U'f'),
                                  ui::Event::keyDown(ui::kbTab, U'\t')},
       "See \\ref{fig:x}\n"},
      {"Esc leaves what was typed", {ui::Event::keyDown(ui::keyCodeOfChar('s'), U's'),
                                     ui::Event::keyDown(ui::kbEsc)},
       "See \\ref{s\n"},
      {"a brace closes the list", {ui::Event::keyDown(ui::keyCodeOfChar('}'), U'}')}, "See \\ref{}\n"},
      {"Backspace over the brace closes it", {ui::Event::keyDown(ui::kbBack, 8)}, "See \\ref\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor.setText("See \\ref{\n");
    // Position 9 is just after the brace: four characters for "See ", four for \ref and one for
    // the brace.
    editor.setCursorPos(9, 0);
    for (const ui::Event& e : c.keys) backend.push(e);
    // True means that the list was opened, not that a name was inserted: the Esc case returns true
    // as well.
    EXPECT_TRUE(StartCompletion(editor, true));
    EXPECT_EQ(editor.text(), c.text);
    // No key may be left over, or it would reach the next case's list.
    EXPECT_TRUE(backend.queueEmpty());
  }

  // Nothing fits: asked, the user is told; offered on a pause, nothing shows.
  editor.setText("See \\ref{zzz\n");
  editor.setCursorPos(12, 0);
  EXPECT_FALSE(StartCompletion(editor, false));
  // Queued only after the silent call, so the empty queue below proves that the asked call showed
  // something which took the Esc.
  backend.push(ui::Event::keyDown(ui::kbEsc));
  EXPECT_FALSE(StartCompletion(editor, true));
  EXPECT_TRUE(backend.queueEmpty());
}

TEST_F(CompletionTest, APauseAfterTheBraceOffersTheList) {
  const std::string main = makeFile("p.tex", "");
  makeFile("p.aux", "\\newlabel{here}{{1}{1}}\n");
  config::settings().MainFile = main;
  EditWindow* window = OpenEditor(main, true);
  ASSERT_NE(window, nullptr);
  FileEditor& editor = *window->editor;
  editor.setText("\\ref");
  editor.setCursorPos(4, 0);
  ui::Event brace = ui::Event::keyDown(ui::keyCodeOfChar('{'), U'{');
  // The brace goes through the window as a key event, because setText alone would not count as
  // typing it.
  window->handleEvent(brace);
  ASSERT_EQ(editor.text(), "\\ref{");
  // Taken after the key was handled, so a time two pauses later is certainly more than one pause
  // after the brace.
  const auto start = std::chrono::steady_clock::now();
  // Too early: nothing opens, and the brace is still noted.
  OfferCompletionOnPause(start);
  EXPECT_EQ(editor.text(), "\\ref{");
  // Must be waiting before the next call, which runs the list until a key closes it.
  backend.push(ui::Event::keyDown(ui::kbEnter, U'\r'));
  OfferCompletionOnPause(start + kCompletionPause + kCompletionPause);
  EXPECT_EQ(editor.text(), "\\ref{here}");
  // Noted once: a second pause offers nothing.
  OfferCompletionOnPause(start + 4 * kCompletionPause);
  EXPECT_EQ(editor.text(), "\\ref{here}");
}

}  // namespace
}  // namespace editor

// The outline of a document across its files, and its window.
#include "editor/outline.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "editor/edit_window.h"
#include "editor/editor_commands.h"
#include "editor/file_editor.h"
#include "editor/tex_commands.h"
#include "editor/window_services.h"
#include "ui/desktop.h"
#include "ui/object_stream.h"
#include "window_test_support.h"

namespace editor {
namespace {

using editor_test::WindowTest;

TEST(ForEachTeXCommand, ArgumentsAsTheDocumentGivesThem) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<std::string> found;  // "name:line:argument"
  } cases[] = {
      {"star and optional argument", "\\section*[Short]{Long title}", {"section:1:Long title"}},
      {"nested braces and blanks folded", "\\section{A {\\em b}\n   c}", {"section:1:A {\\em b} c"}},
      {"a comment hides a word", "% \\label{no}\n\\label{yes}", {"label:2:yes"}},
      {"an escaped percent is no comment", "50\\% \\label{a}", {"label:1:a"}},
      {"a comment inside an argument", "\\label{a% b}\n}", {"label:1:a"}},
      {"input without braces", "\\input chap1 \\label{x}", {"input:1:chap1", "label:1:x"}},
      {"an unclosed argument ends at the text's end", "\\label{abc", {"label:1:abc"}},
      {"other words are passed over", "\\labelfoo{x} \\ref{y}", {}},
      {"a backslash at the end", "text \\", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> found;
    // The first callback picks commands by their whole name, the second receives only those
    // picked. That is why \labelfoo yields nothing although it begins with an accepted name.
    ForEachTeXCommand(
        c.text, [](std::string_view name) { return name == "section" || name == "label" || name == "input"; },
        [&](const TeXCommand& command) {
          found.push_back(std::string(command.name) + ":" + std::to_string(command.line) + ":" + command.argument);
        });
    EXPECT_EQ(found, c.found);
  }
}

TEST(SplitArgumentList, ItemsWithoutBlanks) {
  // Blanks around an item are cut and the empty item between the two commas is dropped, so four
  // comma-separated pieces give three items.
  EXPECT_EQ(SplitArgumentList(" a, b ,,c "), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(SplitArgumentList("").empty());
}

class OutlineTest : public WindowTest {
 protected:
  void TearDown() override {
    // The settings outlive a single test. A main file left set here would still name this test's
    // document when the next test asks for an outline.
    config::settings().MainFile = "";
    config::settings().CurrentFile = "";
    WindowTest::TearDown();
  }
  // "level title file:line" for each entry, the file without its directory.
  static std::vector<std::string> Describe(const std::vector<OutlineEntry>& entries) {
    // The level is printed as its number: 0 part, 1 chapter, 2 section, 3 subsection, 4 label.
    // Cutting after the last slash keeps the expected lines free of the directory makeFile writes
    // to; a name without a slash stays whole, since npos + 1 is 0.
    std::vector<std::string> lines;
    for (const OutlineEntry& e : entries)
      lines.push_back(std::to_string(static_cast<int>(e.level)) + " " + e.title + " " +
                      e.fileName.substr(e.fileName.rfind('/') + 1) + ":" + std::to_string(e.line));
    return lines;
  }
};

TEST_F(OutlineTest, HeadingsAcrossTheIncludedFilesInOrder) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> files;  // the first is the main document
    std::vector<std::string> expected;
  } cases[] = {
      {"input and include",
       {{"m1.tex", "\\part{P}\n\\input{c1}\n\\include{c2}\n\\section{End}\n"},
        {"c1.tex", "\\chapter{One}\\label{ch:one}\n\\section{S1}\n"},
        {"c2.tex", "\n\\chapter{Two}\n\\subsection{S2}\n"}},
       {"0 P m1.tex:1", "1 One c1.tex:1", "4 ch:one c1.tex:1", "2 S1 c1.tex:2", "1 Two c2.tex:2",
        "3 S2 c2.tex:3", "2 End m1.tex:4"}},
      {"a name with its extension, a missing file",
       {{"m2.tex", "\\input{x2.tex}\n\\input{gone}\n\\section{After}\n"}, {"x2.tex", "\\section{X}\n"}},
       {"2 X x2.tex:1", "2 After m2.tex:3"}},
      {"a file that inputs itself is read once",
       {{"m3.tex", "\\section{A}\n\\input{m3}\n\\input{y3}\n"}, {"y3.tex", "\\input{m3}\\section{B}\n"}},
       {"2 A m3.tex:1", "2 B y3.tex:1"}},
      {"commented inclusions and empty headings",
       {{"m4.tex", "%\\input{z4}\n\\section{}\n\\section{Kept}\n"}, {"z4.tex", "\\section{No}\n"}},
       {"2 Kept m4.tex:3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string main;
    // All files of a case are written before the scan, because the main document is the first one
    // and refers to the later ones. Only the first path is kept in main.
    for (const auto& [name, content] : c.files) {
      std::string path = makeFile(name, content);
      if (main.empty()) main = path;
    }
    EXPECT_EQ(Describe(ScanOutline(main)), c.expected);
  }
  // No name at all, and a path that treats a regular file as a directory, both give an empty
  // outline instead of an error.
  EXPECT_TRUE(ScanOutline("").empty());
  EXPECT_TRUE(ScanOutline(makeFile("dir.tex", "x") + "/nothing.tex").empty());
}

TEST_F(OutlineTest, TheWindowOpensTheFileAtTheHeadingAndFollowsSaves) {
  const std::string main = makeFile("book.tex", "\\include{one}\n\\include{two}\n");
  makeFile("one.tex", "\\chapter{One}\n\\section{First}\n");
  const std::string two = makeFile("two.tex", "\\chapter{Two}\n\ntext\n\\section{Second}\n");
  config::settings().MainFile = main;
  ShowOutline();
  OutlineWindow* window = FindOutline();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->list()->entries().size(), 4u);
  EXPECT_EQ(window->list()->getText(3, 80), "    Second  two.tex:4");

  window->list()->focusItemNum(3);
  ui::Event enter = ui::Event::keyDown(ui::kbEnter, U'\r');
  window->list()->handleEvent(enter);
  EditWindow* source = FindEditorWindow(two);
  ASSERT_NE(source, nullptr);
  // cursorCell.y counts from 0 and outline lines from 1, hence the + 1.
  EXPECT_EQ(source->editor->cursorCell.y + 1, 4);

  // A heading added and saved shows at once.
  source->editor->setCursorPos(0, 0);
  source->editor->insertText("\\section{New}\n", false);
  ui::Event save = ui::Event::command(cmSave);
  // Only the source window gets the save command. The outline is not asked to refresh, so the
  // fifth entry proves that it follows saves by itself.
  source->handleEvent(save);
  ASSERT_EQ(window->list()->entries().size(), 5u);
  EXPECT_EQ(window->list()->entries()[2].title, "New");

  // Showing it again keeps one window.
  ShowOutline();
  EXPECT_EQ(FindOutline(), window);

  // Kept with the desktop: the window comes back and reads the document
  // again when it is drawn.
  RegisterWindowStreamTypes();
  ui::MemoryOutputStream bytes;
  ui::ObjectWriter writer(bytes);
  writer.writeObject(window);
  ASSERT_TRUE(writer.ok());
  ui::MemoryInputStream input(bytes.bytes());
  ui::ObjectReader reader(input);
  std::unique_ptr<OutlineWindow> back = reader.readObjectAs<OutlineWindow>();
  ASSERT_TRUE(back);
  ASSERT_NE(back->list(), nullptr);
  // The entries are not part of the stream; the window starts with an empty list and fills it at
  // its first drawing, which screenText brings about.
  EXPECT_TRUE(back->list()->entries().empty());
  desktop().insert(back.get());
  screenText();
  EXPECT_EQ(back->list()->entries().size(), 5u);
  // The window has to leave the desktop before back goes out of scope, or the desktop would keep a
  // view that the unique_ptr has destroyed.
  desktop().remove(back.get());
}

}  // namespace
}  // namespace editor

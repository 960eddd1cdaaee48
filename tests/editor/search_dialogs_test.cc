// The search dialogs as the user meets them: find with its options and
// history, the sample document's headings one after the other, a pattern
// that does not compile, replace with the question answered yes, no and
// all while the occurrence asked about is shown, go to line, and where the
// go-to-line dialog and the question are placed.
#include "editor/search_dialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/editor_commands.h"
#include "editor/editor_hooks.h"
#include "editor/editor_view.h"
#include "editor/search.h"
#include "editor/search_texts.h"
#include "editor_test_support.h"
#include "regex/regex.h"
#include "search_test_support.h"
#include "setup/scripted_desktop.h"
#include "support/test_files.h"
#include "ui/cluster.h"
#include "ui/history.h"
#include "ui/window.h"

namespace editor {
namespace {

using editor_test::SearchDialogHandler;
using setup::testing::FocusedLine;

struct SearchDialogTest : setup::testing::DialogTest {
  void SetUp() override {
    DialogTest::SetUp();
    searchState() = {};
    regex::RegexFree();
    ui::historyBlock().clear();
  }
  void TearDown() override {
    searchState() = {};
    regex::RegexFree();
    ui::historyBlock().clear();
    DialogTest::TearDown();
  }

  // An editor on text in a window of the desktop, which owns both.
  EditorView* openEditor(std::string_view text, const ui::Rect& bounds = ui::Rect(0, 0, 80, 20)) {
    auto* window = new ui::Window(bounds, "text", 1);
    const auto capacity = std::max(editor_test::kTestCapacity, static_cast<TextPos>(text.size()));
    auto* view = new EditorView(ui::Rect(1, 1, bounds.width() - 1, bounds.height() - 1), nullptr, nullptr,
                                nullptr, capacity);
    window->insert(view);
    app.desktop->insert(window);
    view->setText(text);
    view->select();
    return view;
  }

  static void command(EditorView& view, std::uint16_t command) {
    ui::Event event = ui::Event::command(command);
    view.handleEvent(event);
  }
  static void key(EditorView& view, ui::KeyCode key) {
    ui::Event event = ui::Event::keyDown(key);
    view.handleEvent(event);
  }

  // The check boxes of the dialog running now.
  static ui::CheckBoxes* options() {
    ui::Group* dialog = ui::modalGroup();
    for (ui::View* v : dialog->subviews())
      if (auto* boxes = dynamic_cast<ui::CheckBoxes*>(v)) return boxes;
    return nullptr;
  }

  static std::vector<std::string> history(std::uint8_t id) {
    std::vector<std::string> entries;
    for (int i = 0; i < ui::historyBlock().count(id); ++i) entries.push_back(ui::historyBlock().entry(id, i));
    return entries;
  }
};

TEST_F(SearchDialogTest, SampleHeadingsOneAfterTheOther) {
  EditorView* view = openEditor(test_support::ReadFile(QB_SOURCE_DIR "/data/sample.tex"));
  SearchDialogHandler handler(*app.desktop);
  backend.pushText("\\\\section\\{[^}]*\\}");
  backend.pushKey(ui::altCodeOf('R'));
  backend.pushKey(ui::kbEnter);
  command(*view, cmFindText);
  EXPECT_EQ(view->selectedText(), "\\section{Typesetting with Quillbox}");
  EXPECT_EQ(view->cursorPos(), view->selectionEnd);
  key(*view, ui::kbCtrlL);
  EXPECT_EQ(view->selectedText(), "\\section{What else to try}");
  // The last heading found, the next search says so and keeps it.
  key(*view, ui::kbCtrlL);
  EXPECT_EQ(view->selectedText(), "\\section{What else to try}");
  EXPECT_EQ(handler.requests, (std::vector<int>{kRequestFindDialog, kRequestNotFound}));
  EXPECT_EQ(config::settings().SearchFlags & soRegularExpression, soRegularExpression);
}

TEST_F(SearchDialogTest, FindDialogShowsTheOptionsAndKeepsTheHistory) {
  EditorView* view = openEditor("One two one two");
  SearchDialogHandler handler(*app.desktop);
  config::settings().SearchFlags = soWholeWords | soPromptOnReplace | soReplacing;
  backend.probe([&] {
    ASSERT_NE(options(), nullptr);
    EXPECT_EQ(options()->value, soWholeWords | soPromptOnReplace | soReplacing);
    ASSERT_NE(FocusedLine(), nullptr);
    EXPECT_EQ(FocusedLine()->text(), "");
  });
  backend.pushText("two");
  backend.pushKey(ui::altCodeOf('C'));
  backend.pushKey(ui::kbEnter);
  command(*view, cmFindText);
  EXPECT_EQ(editor_test::Show(*view), "One [two|] one two");
  // The find command drops "replacing" and keeps the replace options.
  EXPECT_EQ(config::settings().SearchFlags, soCaseSensitive | soWholeWords | soPromptOnReplace);
  EXPECT_EQ(history(kHistoryFindText), std::vector<std::string>{"two"});

  // The next time the dialog offers the text again; Esc changes nothing.
  backend.probe([&] {
    ASSERT_NE(FocusedLine(), nullptr);
    EXPECT_EQ(FocusedLine()->text(), "two");
    EXPECT_TRUE(shows("Regular expression"));
  });
  backend.pushKey(ui::kbEsc);
  command(*view, cmFindText);
  EXPECT_EQ(editor_test::Show(*view), "One [two|] one two");
  EXPECT_EQ(handler.requests, (std::vector<int>{kRequestFindDialog, kRequestFindDialog}));
}

TEST_F(SearchDialogTest, PatternThatDoesNotCompileIsReported) {
  EditorView* view = openEditor("\\section{A}\n");
  view->setSelection(1, 4, false);
  SearchDialogHandler handler(*app.desktop);
  backend.pushText("\\\\section\\{[^}");
  backend.pushKey(ui::altCodeOf('R'));
  backend.pushKey(ui::kbEnter);
  command(*view, cmFindText);
  EXPECT_EQ(handler.requests, (std::vector<int>{kRequestFindDialog, kRequestBadPattern}));
  EXPECT_EQ(editor_test::Show(*view), "\\[sec|]tion{A}\n");
  EXPECT_NE(config::GetText(kTextBadPattern).find("regular expression"), std::string::npos);
}

TEST_F(SearchDialogTest, ReplaceWithTheQuestionAnsweredYesNoAll) {
  EditorView* view = openEditor("colour\ncolour\ncolour\ncolour\n");
  SearchDialogHandler handler(*app.desktop);
  // The question is prompted for by default; replace all is switched on.
  backend.pushText("colour");
  backend.pushKey(ui::altCodeOf('N'));
  backend.pushText("color");
  backend.pushKey(ui::altCodeOf('A'));
  backend.pushKey(ui::kbEnter);
  // The editor's text on the screen starts inside the window's frame.
  const ui::Point text = app.desktop->origin + ui::Point{1, 1};
  auto cell = [&](int x, int line) { return backend.lastFlushed().at(text.x + x, text.y + line); };
  auto shown = [&](int line) {
    std::string chars;
    for (int x = 0; x < 6; ++x) chars += static_cast<char>(cell(x, line).ch);
    return chars;
  };
  backend.probe([&] {
    EXPECT_TRUE(shows("Replace this occurrence?"));
    EXPECT_EQ(view->selectionStart, 0);
  });
  backend.pushKey('y');
  backend.probe([&] {
    // The occurrence asked about is the one shown selected.
    app.redraw();
    EXPECT_EQ(shown(0), "color ");
    EXPECT_EQ(shown(1), "colour");
    EXPECT_NE(cell(0, 0).attr, cell(0, 1).attr);
    EXPECT_EQ(cell(0, 1).attr, cell(5, 1).attr);
    EXPECT_EQ(cell(0, 0).attr, cell(0, 2).attr);
  });
  backend.pushKey('n');
  backend.pushKey('a');
  command(*view, cmReplaceText);
  EXPECT_EQ(view->text(), "color\ncolour\ncolor\ncolor\n");
  EXPECT_EQ(handler.requests, (std::vector<int>{kRequestReplaceDialog, kRequestReplacePrompt, kRequestReplacePrompt,
                                                kRequestReplacePrompt}));
  EXPECT_EQ(config::settings().SearchFlags & (soPromptOnReplace | soReplaceAll | soReplacing),
            soReplaceAll | soReplacing);
  EXPECT_EQ(history(kHistoryFindText), std::vector<std::string>{"colour"});
  EXPECT_EQ(history(kHistoryReplaceText), std::vector<std::string>{"color"});
  // The cursor's line is at the desktop's top, so the question went down
  // to two lines above the desktop's bottom.
  ASSERT_FALSE(handler.promptBounds.empty());
  const int bottom = app.desktop->size.y - 2;
  EXPECT_EQ(handler.promptBounds[0], ui::Rect(20, bottom - 7, 60, bottom));
}

TEST_F(SearchDialogTest, GoToLine) {
  // More lines than five digits number, as a large text has.
  std::string text;
  for (int i = 1; i <= 100; ++i) text += "line " + std::to_string(i) + "\n";
  for (int i = 101; i <= 123456; ++i) text += "\n";
  struct Case {
    const char* name;
    std::vector<std::string> typed;  // each followed by Enter, then Esc when the dialog stays open
    int line;                        // the cursor's line afterwards, 1-based
  } cases[] = {
      {"a line number", {"42"}, 42},
      {"blanks around it", {" 7 "}, 7},
      {"a letter keeps the dialog open", {"4x", "5"}, 5},
      {"so does nothing", {"", "8"}, 8},
      {"a line number of six digits", {"123455"}, 123455},
      {"beyond the last line", {"99999999"}, 123457},
      {"cancelled", {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorView* view = openEditor(text, ui::Rect(5, 3, 70, 20));
    view->setCursorPos(view->lineNumberToPos(3), 0);
    SearchDialogHandler handler(*app.desktop);
    backend.probe([&] {
      ui::Group* dialog = ui::modalGroup();
      EXPECT_EQ(dialog->origin, (ui::Point{7, 5}));
      ASSERT_NE(FocusedLine(), nullptr);
      EXPECT_EQ(FocusedLine()->text(), "3");
    });
    for (const std::string& typed : c.typed) {
      backend.pushKey(ui::kbBack);  // the selected text goes
      backend.pushText(typed);
      backend.pushKey(ui::kbEnter);
    }
    if (c.typed.empty()) backend.pushKey(ui::kbEsc);
    command(*view, cmAskLine);
    EXPECT_EQ(view->cursorCell.y + 1, c.line);
    EXPECT_EQ(view->cursorPos(), view->lineStart(view->cursorPos()));
    ui::Group* window = view->owner;
    app.desktop->remove(window);
    delete window;
  }
}

TEST_F(SearchDialogTest, PlacesOfTheGoToLineDialogAndTheQuestion) {
  struct Case {
    const char* name;
    ui::Point cursor;
    ui::Rect expected;
  } prompts[] = {
      {"cursor well below the box", {10, 11}, ui::Rect(20, 1, 60, 8)},
      {"cursor just below it", {10, 10}, ui::Rect(20, 15, 60, 22)},
      {"cursor under it", {10, 3}, ui::Rect(20, 15, 60, 22)},
  };
  const ui::Rect desktop(0, 1, 80, 25);  // below a menu bar, 24 lines
  for (const Case& c : prompts) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReplacePromptBounds(c.cursor, desktop), c.expected);
  }

  ui::Group& d = *app.desktop;
  EXPECT_EQ(GoToLineOrigin(d), (ui::Point{2, 2}));
  auto* window = new ui::Window(ui::Rect(70, d.size.y - 4, 80, d.size.y), "far right", 1);
  d.insert(window);
  window->select();
  EXPECT_EQ(GoToLineOrigin(d), (ui::Point{60, d.size.y - 3}));
}

}  // namespace
}  // namespace editor

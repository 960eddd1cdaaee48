// On-line help in the running shell with the shipped help file: the topic
// the help key shows in each place, the help index, help on the control
// word at the editor's cursor, a help window across a program run, and a
// help file that is not there.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/help_contexts.h"
#include "config/settings.h"
#include "editor/edit_window.h"
#include "editor/window_services.h"
#include "help/help_file.h"
#include "help/help_history.h"
#include "help/help_numbers.h"
#include "setup/mouse_dialog.h"
#include "shell/shell_app.h"
#include "shell/shell_commands.h"
#include "shell_test_support.h"
#include "support/environment_guard.h"

namespace shell {
namespace {

const std::string kShippedData = std::string(QB_BINARY_DIR) + "/bin/data";
const std::string kShippedHelp = kShippedData + "/QUILLBOX.HLP";
const std::string kShippedTexts = std::string(QB_SOURCE_DIR) + "/data/QUILLBOX.TXT";

// The width of a new help window's viewer.
constexpr int kViewerWidth = 58;

// A display line of a topic of the shipped help file as the help window
// lays it out.
std::string ShippedLine(std::uint16_t topic, int line) {
  help::HelpFile file(kShippedHelp);
  std::unique_ptr<help::HelpTopic> t = file.getTopic(topic);
  t->setWidth(kViewerWidth);
  return t->getLine(line);
}

// The topic the help index leads to for a word it lists.
std::uint16_t IndexEntry(const std::string& word) {
  help::HelpFile file(kShippedHelp);
  std::unique_ptr<help::HelpTopic> index = file.getTopic(help::hcHelpIndex);
  index->setWidth(kViewerWidth);
  const help::RefMatch match = index->findRef(word);
  EXPECT_TRUE(match.exact) << word;
  return index->getCrossRef(match.index).topic;
}

// The topic of the index's reference i (from 1), in the index's order.
std::uint16_t IndexEntryAt(int i) {
  help::HelpFile file(kShippedHelp);
  std::unique_ptr<help::HelpTopic> index = file.getTopic(help::hcHelpIndex);
  index->setWidth(kViewerWidth);
  return index->getCrossRef(i).topic;
}

// What the shell's services will do for two commands that are not wired
// here: cmEdit opens the current file in an editor window, the banner
// command runs the mouse dialog (a dialog with a help context of its own).
class StandIn : public ui::View {
 public:
  StandIn() : View(ui::Rect(0, 0, 0, 0)) {
    options |= ui::ofPreProcess;
    eventMask = ui::evCommand;
  }
  void handleEvent(ui::Event& e) override {
    if (e.what != ui::evCommand) return;
    if (e.message.command == cmEdit) {
      clearEvent(e);
      editor::OpenEditor(config::settings().CurrentFile.view(), true);
    } else if (e.message.command == cmAbout && mouseDialog) {
      clearEvent(e);
      setup::RunMouseDialog(config::settings());
    }
  }
  bool mouseDialog = false;
};

class ShellHelpTest : public testing::ShellHarness {
 protected:
  void SetUp() override {
    ShellHarness::SetUp();
    help::helpHistory().clear();
    writeHomeConfig("[Language]\r\nTextfile=" + kShippedTexts + "\r\nHelpfile=#QUILLBOX_DATA!/QUILLBOX.HLP\r\n");
    dir.write("doc.tex", "\\section{Intro}\n\\includegraphics{figure}\n");
    prepare = [this](ShellApp& app) {
      auto* standIn = new StandIn;
      standIn->mouseDialog = mouseDialog;
      app.insert(standIn);
    };
  }
  // Runs a shell that answers every command itself.
  void run(bool restart) { runShell(restart, 0, {ui::cmQuit}); }
  // The topics of the help history, newest first, up to the first 0.
  static std::vector<int> backChain() {
    std::vector<int> topics;
    for (int i = 0; i < help::HelpHistory::kEntries; ++i) {
      const int topic = help::helpHistory().entry(i).Topic;
      topics.push_back(topic);
      if (topic == help::kNoTopic) break;
    }
    return topics;
  }

  test_support::EnvironmentGuard data_{"QUILLBOX_DATA", kShippedData.c_str()};
  bool mouseDialog = false;
};

TEST_F(ShellHelpTest, HelpKeyShowsTheTopicOfThePlace) {
  struct Case {
    const char* where;
    const char* tail;
    bool mouseDialog;
    std::vector<ui::KeyCode> keys;
    std::uint16_t topic;
  } cases[] = {
      {"the empty desktop", "-N", false, {ui::kbEsc, ui::kbF1}, config::hcDesktop},
      {"the About box", "-N", false, {ui::kbF1, ui::kbEsc, ui::kbEsc}, config::hcAbout},
      {"the File menu's title", "-N", false, {ui::kbEsc, ui::kbF10, ui::kbF1}, config::hcMenuFile},
      {"File, Open", "-N", false, {ui::kbEsc, ui::kbAltF, ui::kbF1}, config::hcOpenSource},
      {"Window, its last entry", "-N", false, {ui::kbEsc, ui::kbAltW, ui::kbEnd, ui::kbF1}, config::hcWindowList},
      {"the help window itself", "-N", false, {ui::kbEsc, ui::kbF1, ui::kbF1}, help::hcHelpWindow},
      {"the help index key", "-N", false, {ui::kbEsc, ui::kbShiftF1}, help::hcHelpIndex},
      {"the editor", "-E doc", false, {ui::kbF1}, editor::kHelpEditWindow},
      // Help runs above the dialog; Esc closes it, then the dialog.
      {"the mouse dialog", "-N", true, {ui::kbF1, ui::kbEsc, ui::kbEsc}, config::hcMouse},
      {"the help index key in a dialog", "-N", true, {ui::kbShiftF1, ui::kbEsc, ui::kbEsc}, help::hcHelpIndex},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    help::helpHistory().clear();
    backend.screens.clear();
    link.tail = c.tail;
    mouseDialog = c.mouseDialog;
    for (ui::KeyCode k : c.keys) backend.pushKey(k);
    run(false);
    EXPECT_EQ(help::helpHistory().entry(0).Topic, c.topic);
    EXPECT_TRUE(backend.showed(ShippedLine(c.topic, 1))) << backend.screens.back();
  }
}

TEST_F(ShellHelpTest, HelpOnTheControlWordAtTheEditorsCursor) {
  const std::uint16_t section = IndexEntry("\\section");
  const std::uint16_t graphics = IndexEntry("\\includegraphics");
  struct Case {
    const char* how;
    std::vector<ui::Event> events;
    std::vector<int> chain;  // the help history afterwards
  } cases[] = {
      {"Ctrl-F1 at the start of the text", {ui::Event::keyDown(ui::kbCtrlF1, 0)}, {section, 1000, 0}},
      {"Ctrl-F1 on the second line",
       {ui::Event::keyDown(ui::kbDown, 0), ui::Event::keyDown(ui::kbRight, 0), ui::Event::keyDown(ui::kbCtrlF1, 0)},
       {graphics, 1000, 0}},
      // The editor fills the desktop: its text starts at column 1, row 2.
      {"the right mouse button",
       {ui::Event::mouseEvent(ui::evMouseDown, {5, 3}, ui::mbRightButton),
        ui::Event::mouseEvent(ui::evMouseUp, {5, 3}, 0)},
       {graphics, 1000, 0}},
      {"a word the index does not list: the index", {}, {1000, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    help::helpHistory().clear();
    link.tail = "-E doc";
    std::vector<ui::Event> events = c.events;
    if (events.empty()) {
      // On "Intro", after "\section{".
      events.assign(9, ui::Event::keyDown(ui::kbRight, 0));
      events.push_back(ui::Event::keyDown(ui::kbCtrlF1, 0));
    }
    for (const ui::Event& e : events) backend.push(e);
    run(false);
    EXPECT_EQ(backChain(), c.chain);
    EXPECT_TRUE(backend.showed(ShippedLine(static_cast<std::uint16_t>(c.chain.front()), 3)));
  }
}

TEST_F(ShellHelpTest, HelpWindowComesBackAfterAProgramRun) {
  // The index, Tab to its second entry and Enter; the shell ends for a
  // program run and starts again.
  link.tail = "-N";
  for (ui::KeyCode k : {ui::kbEsc, ui::kbShiftF1, ui::kbTab, ui::kbEnter}) backend.pushKey(k);
  run(false);
  const std::uint16_t section = IndexEntryAt(2);
  ASSERT_EQ(backChain(), (std::vector<int>{section, 1000, 0}));

  help::helpHistory().clear();
  backend.screens.clear();
  // Back in the restored window: Alt-F1 returns to the index.
  backend.pushKey(ui::kbAltF1);
  run(true);
  ASSERT_FALSE(backend.screens.empty());
  const std::string& restored = backend.screens.front();
  EXPECT_NE(restored.find(ShippedLine(section, 3)), std::string::npos) << restored;
  EXPECT_EQ(help::helpHistory().entry(0).Topic, help::hcHelpIndex);
  EXPECT_TRUE(backend.showed(ShippedLine(help::hcHelpIndex, 3)));
}

TEST_F(ShellHelpTest, MissingHelpFileIsReportedOnce) {
  writeHomeConfig("[Language]\r\nTextfile=" + kShippedTexts + "\r\nHelpfile=#QUILLBOX_DATA!/NOHELP.HLP\r\n");
  test_support::EnvironmentGuard data("QUILLBOX_DATA", dir.path().c_str());
  const std::string message = "Cannot open the file";
  const std::string name = dir.file("NOHELP.HLP");
  struct Case {
    const char* how;
    const char* tail;
    std::vector<ui::KeyCode> keys;
  } cases[] = {
      {"F1", "-N", {ui::kbEsc, ui::kbF1}},
      {"Shift-F1", "-N", {ui::kbEsc, ui::kbShiftF1}},
      {"Ctrl-F1 in the editor", "-E doc", {ui::kbCtrlF1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    backend.screens.clear();
    link.tail = c.tail;
    for (ui::KeyCode k : c.keys) backend.pushKey(k);
    backend.pushKey(ui::kbEnter);  // the error box
    run(false);
    ASSERT_GE(backend.screens.size(), 2u);
    // The box, with the expanded name; once Enter closed it, no other box.
    const std::string& box = backend.screens[backend.screens.size() - 2];
    EXPECT_NE(box.find(message), std::string::npos) << box;
    EXPECT_NE(box.find(name), std::string::npos) << box;
    EXPECT_EQ(backend.screens.back().find(message), std::string::npos) << backend.screens.back();
  }
}

}  // namespace
}  // namespace shell

/*
 * Opens help on a topic or a word and supplies the help index's words for completion. ShowHelp
 * either runs a separate modal window, switches the viewer that CurrentHelpViewer names, or
 * inserts a new window; CreateHelpWindow first checks the file's name and existence and reports a
 * failure itself. A word lookup acts on the current viewer, so it needs the index shown there
 * first.
 */
#include "help/show_help.h"

#include <algorithm>
#include <memory>

#include "config/message_box.h"
#include "config/settings.h"
#include "editor/window_services.h"
#include "help/help_file.h"
#include "help/help_format.h"
#include "help/help_history.h"
#include "help/help_numbers.h"
#include "help/help_viewer.h"
#include "help/help_window.h"
#include "platform/file_info.h"
#include "ui/application.h"
#include "ui/desktop.h"

namespace help {

namespace {

const ui::Rect kHelpWindowBounds(10, 2, 70, 22);

// The help window's place on the desktop: moved up and left, and cut, where
// the terminal is too small to hold it, so that no part lies off the screen
// (where its frame could not be reached, and from where each change of the
// terminal's size would carry it further).
ui::Rect HelpWindowBounds() {
  ui::Application* app = ui::Application::instance();
  if (!app || !app->desktop) return kHelpWindowBounds;
  const ui::Rect area = app->desktop->getExtent();
  ui::Rect r = kHelpWindowBounds;
  // On a 50 by 15 desktop the 60 by 20 window moves by -20 and -7 to (-10, -5, 50, 15), and the
  // intersection cuts it to (0, 0, 50, 15).
  r.move(std::min(0, area.b.x - r.b.x), std::min(0, area.b.y - r.b.y));
  return r.intersect(area);
}

std::function<std::string(const std::string&)>& expander() {
  static std::function<std::string(const std::string&)> expand;
  return expand;
}

}  // namespace

void SetHelpFileNameExpander(std::function<std::string(const std::string&)> expand) {
  expander() = std::move(expand);
}

std::string HelpFileName() {
  const std::string setting(config::settings().Helpfile.view());
  return expander() ? expander()(setting) : setting;
}

HelpWindow* CreateHelpWindow(std::uint16_t topic, int number) {
  const std::string name = HelpFileName();
  if (name.size() > kMaxHelpFileName) {
    config::ShowNameTooLong(name);
    return nullptr;
  }
  if (!platform::FileExists(name)) {
    config::ShowMessageBox(kTextCannotOpen, {name}, config::kErrorBox);
    return nullptr;
  }
  auto* window = new HelpWindow(HelpWindowBounds(), std::make_unique<HelpFile>(name), topic, number);
  ui::Application* app = ui::Application::instance();
  ui::View* valid = app ? app->validView(window) : window;
  if (!valid) return nullptr;
  // Pushed only for an accepted window, as the viewer's constructor leaves the history alone.
  helpHistory().push(topic, 1);
  return window;
}

void ShowHelp(std::uint16_t topic, bool modal) {
  ui::Application* app = ui::Application::instance();
  if (!app || !app->desktop) return;
  if (modal && IsHelpWindow(ui::modalGroup())) modal = false;

  if (modal) {
    // Taken before the window is made, since a new HelpViewer makes itself current and its
    // destructor then leaves nullptr; without the restore, later requests would lose the window
    // open before.
    HelpViewer* previous = CurrentHelpViewer();
    HelpWindow* window = CreateHelpWindow(topic, ui::wnNoNumber);
    if (window) app->executeDialog(window);
    SetCurrentHelpViewer(previous);
    return;
  }
  if (HelpViewer* viewer = CurrentHelpViewer()) {
    viewer->switchToTopic(topic, 0);
    if (viewer->owner) viewer->owner->select();
    return;
  }
  if (HelpWindow* window = CreateHelpWindow(topic, editor::NextFreeWindowNumber())) app->desktop->insert(window);
}

void ShowHelpOnWord(std::string_view word) {
  ShowHelp(hcHelpIndex, false);
  FindHelpWord(word);
}

std::vector<editor::HelpIndexWord> HelpIndexWords() {
  std::vector<editor::HelpIndexWord> words;
  HelpFile file(HelpFileName());
  std::unique_ptr<HelpTopic> index = file.getTopic(hcHelpIndex);
  if (!index) return words;
  for (int i = 1; i <= index->numRefs(); ++i) {
    std::string word = index->refText(i);
    if (word.empty()) continue;
    const std::string rest = index->refLineRest(i);
    // The first test that fits decides: \section is a control word whatever follows it, tabular
    // followed by "environment" is an environment even if "package" stands there too, and a
    // reference with none of these marks is left out.
    if (word.front() == '\\') {
      words.push_back({word, editor::CompletionKind::kControlWord});
    } else if (rest.find("environment") != std::string::npos) {
      words.push_back({word, editor::CompletionKind::kEnvironment});
    } else if (rest.find("package") != std::string::npos) {
      words.push_back({word, editor::CompletionKind::kPackage});
    }
  }
  return words;
}

void FindHelpWord(std::string_view word) {
  if (HelpViewer* viewer = CurrentHelpViewer()) viewer->findRef(word);
}

}  // namespace help

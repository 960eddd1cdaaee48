#include "shell/view_log_dialog.h"

#include <utility>
#include <vector>

#include "config/command_numbers.h"
#include "config/help_contexts.h"
#include "config/message_box.h"
#include "config/message_texts.h"
#include "config/settings.h"
#include "config/text_numbers.h"
#include "files/file_names.h"
#include "launch/placeholders.h"
#include "launch/run_entry.h"
#include "platform/file_info.h"
#include "platform/current_directory.h"
#include "platform/paths.h"
#include "setup/dialog_controls.h"
#include "setup/linked_controls.h"
#include "ui/application.h"
#include "ui/desktop.h"

namespace shell {

namespace {

using ui::Rect;

using config::kHelpViewLog;
using config::kTextLogFileOf;
using config::kTextOtherFile;
using config::kTextViewLog;

constexpr int kNameLength = config::kPathLineLength;

// The prepared log names, one per button but the last: TeX (or the big
// TeX), BibTeX, the indexer, METAFONT, the previewer, the printer.
constexpr const char* kLogNames[] = {"%ntl", "%nbl", "%nil", "%nml", "%nvl", "%npl"};
constexpr const char* kBigTeXLogName = "%ngl";
// The slots of the buttons after TeX's.
constexpr int kLogSlots[] = {config::kSlotBibTeX, config::kSlotIndexer, config::kSlotMFjob, config::kSlotPreviewer};
// Button numbers follow the order of the labels: 0 is TeX, 1 to 4 are kLogSlots, 5 is the current
// printer. Button 6 has no entry in kLogNames, so a new log name must go before it and shift both
// constants.
constexpr int kPrinterButton = 5;
constexpr int kOtherFileButton = 6;

// A function-local static is built on first use, so a viewer can be registered even during static
// initialization.
LogViewer& Viewer() {
  static LogViewer viewer;
  return viewer;
}

std::uint16_t g_lastRun = 0;

// A missing entry gives an empty label instead of none, which keeps later buttons at their
// numbers.
std::string NameOf(const config::ProgramEntry* entry) { return entry ? entry->Name.str() : std::string(); }

// The button chosen first: the program of the last run.
int ButtonOfRun(std::uint16_t command) {
  int slot = command - config::cmFirstFinished;
  if (slot == config::kSlotTeXprg || slot == config::kSlotBigTeXprg) return 0;
  for (int i = 0; i < 4; ++i)
    if (slot == kLogSlots[i]) return i + 1;
  // The range is half open and every printer in it maps to the same button.
  if (command >= config::cmFirstPrinterFinished && command < config::cmFirstToolFinished) return kPrinterButton;
  return kOtherFileButton;
}

}  // namespace

void SetLogViewer(LogViewer viewer) { Viewer() = std::move(viewer); }

void RememberLastRun(std::uint16_t command) { g_lastRun = command; }
std::uint16_t LastRun() { return g_lastRun; }

void ViewLogDialog(const config::Settings& s) {
  ui::Application* app = ui::Application::instance();
  if (!app || !app->desktop) return;
  launch::PlaceholderContext context = launch::placeholderContext();
  context.settings = &s;

  std::vector<std::string> prepared;
  for (const char* name : kLogNames)
    prepared.push_back(launch::ExpandPlaceholders(name == kLogNames[0] && (s.UseBigTeX & 1) ? kBigTeXLogName : name,
                                                  context));
  std::vector<std::string> programs{NameOf(s.ProgramSlots.at(config::kSlotTeXprg + (s.UseBigTeX & 1)))};
  for (int slot : kLogSlots) programs.push_back(NameOf(s.ProgramSlots.at(slot)));
  programs.push_back(NameOf(s.PrinterList.at(s.CurrentPrinter)));
  programs.push_back(config::GetText(kTextOtherFile));

  const config::ProgramEntry* ran = launch::EntryOfFinishedCommand(g_lastRun, s);
  std::string ownText = ran ? launch::ExpandPlaceholders(ran->Logfile.view(), context) : std::string();
  // Cut, the name would be another file's: the line starts empty then.
  if (ownText.size() > static_cast<std::size_t>(kNameLength)) ownText.clear();

  ui::Dialog d(Rect(20, 2, 58, 18), config::GetText(kTextViewLog));
  d.helpCtx = kHelpViewLog;
  const std::string texLog = prepared[0];
  auto* line = new setup::LinkedInputLine(Rect(2, 11, 36, 12), kNameLength, std::move(prepared));
  auto* choice = new setup::LinkedRadioButtons(Rect(2, 3, 36, 10), std::move(programs), line);
  d.insert(choice);
  d.insert(new ui::Label(Rect(2, 2, 20, 3), config::GetText(kTextLogFileOf), choice));
  d.insert(line);
  setup::InsertOKButton(d, Rect(4, 13, 16, 15));
  setup::InsertCancelButton(d, Rect(22, 13, 34, 15));
  line->setData(ownText.c_str());
  // The choice has the focus, unless it is the free name: then the line
  // takes it (setting the choice moves it there), so that what is typed
  // goes into the name rather than to the buttons' hot letters.
  choice->select();
  std::uint16_t button = static_cast<std::uint16_t>(ButtonOfRun(g_lastRun));
  // With no run to follow, the main document's log is what the user wants
  // to see, when TeX has written one.
  const bool texLogThere = !texLog.empty() && platform::FileExists(platform::FullPath(texLog));
  if (button == kOtherFileButton && ownText.empty() && texLogThere) button = 0;
  choice->setData(&button);
  if (app->desktop->execView(&d) == ui::cmCancel) return;

  // The prepared names are expanded already; a name the user typed is not.
  std::string chosen = line->showsOwnText() ? launch::ExpandPlaceholders(line->text(), context) : line->text();
  std::string name = files::ResolveTypedName(chosen, platform::CurrentDirectory());
  if (!config::NameFitsOrSay(name)) return;
  if (!platform::FileExists(name)) {
    config::ShowMessageBox(config::kTextCannotOpen, {name}, config::kErrorBox);
    return;
  }
  if (Viewer()) Viewer()(name);
}

}  // namespace shell

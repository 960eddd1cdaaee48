/*
 * Edits the list of environments, each a name and a text of variables, one per line. The list
 * dialog works on the settings' own list and opens an entry dialog for a single environment. The
 * variables are typed in a memo that is larger than the stored field, so the same tidying is
 * applied twice: when OK is checked, to measure the text, and when the entry is stored. The list
 * dialog can also serve as a chooser that returns the focused entry.
 */
#include "launch/environments_dialog.h"

#include <string_view>

#include "config/help_contexts.h"
#include "config/message_box.h"
#include "config/text_numbers.h"
#include "editor/memo_field.h"
#include "launch/data_dialog.h"
#include "launch/list_edit_dialog.h"
#include "launch/settings_change.h"
#include "setup/checked_input_line.h"
#include "setup/dialog_controls.h"

namespace launch {

namespace {

using ui::Rect;

using config::kTextEnvironments;
using config::kTextEnvironmentList;
using config::kTextEnvironmentEntry;
using config::kTextEnvironmentName;
using config::kTextVariables;
using config::hcEnvironments;
using config::kHelpEnvironmentEntry;
using config::kHelpEnvironmentName;
using config::kHelpVariables;
using config::kTextVariablesTooLong;

constexpr int kNameLength = 15;
// Limit for the tidied text with its CR LF pairs counted, not for what the memo holds.
constexpr int kTextLength = 255;
// The memo holds more than the stored text so that its undo has room and
// line ends typed as LF alone (stored as CR LF) are checked at OK.
constexpr int kMemoCapacity = 4 * kTextLength;

// The variables of an entry: a memo field whose text must fit the entry
// once it is tidied.
class VariablesField : public editor::MemoField {
 public:
  VariablesField(const Rect& bounds, ui::ScrollBar* hBar, ui::ScrollBar* vBar)
      : MemoField(bounds, hBar, vBar, nullptr, kMemoCapacity) {}

  bool valid(std::uint16_t command) override {
    if (!MemoField::valid(command)) return false;
    // Measures the tidied form, because tidying can lengthen a text: 128 lines of one character
    // joined by LF are 255 characters, but 128 + 2 * 127 = 382 once stored with CR LF. Commands
    // other than OK pass, so an overlong text never blocks cancelling.
    if (command != ui::cmOK || TidyEnvironmentText(text()).size() <= kTextLength) return true;
    // Puts the user back in the field at fault before the message appears; returning false then
    // keeps OK from being accepted.
    focus();
    config::ShowMessageBox(kTextVariablesTooLong, {kTextLength}, config::kErrorBoxOK);
    return false;
  }
};

constexpr ListEditLayout kEnvironmentsLayout{kTextEnvironments, kAllListButtons, 17, kTextEnvironmentList,
                                             hcEnvironments, 0};

void MarkEnvironmentsChanged(config::Settings& s) { s.ChangedSections |= config::kChangedEnvironments; }

ui::Command EnvironmentEntryDialog(config::Settings& s, int mode, config::EnvironmentEntry& entry) {
  DataDialog d(ui::Point{39, 18}, EntryDialogTitle(mode, kTextEnvironmentEntry));
  d.helpCtx = kHelpEnvironmentEntry;
  auto* name =
      setup::InsertLabelled(d, new setup::CheckedInputLine(Rect(13, 2, 31, 3), kNameLength, setup::CheckEntryName),
                            kHelpEnvironmentName, kTextEnvironmentName, Rect(2, 2, 13, 3));
  auto* vBar = new ui::ScrollBar(Rect(36, 5, 37, 13));
  auto* hBar = new ui::ScrollBar(Rect(2, 13, 36, 14));
  d.insert(vBar);
  d.insert(hBar);
  auto* text = setup::InsertLabelled(d, new VariablesField(Rect(2, 5, 36, 13), hBar, vBar),
                                     kHelpVariables, kTextVariables, Rect(2, 4, 36, 5));
  setup::InsertOKResetCancel(d, Rect(1, 15, 13, 17), Rect(13, 15, 25, 17), Rect(25, 15, 37, 17));
  name->select();
  d.bindText(name, entry.Name);
  // Bound by hand instead of with bindText, since the store has to tidy the text. It runs only
  // after OK, when valid has made sure that the result fits.
  d.bind([text, &entry] { text->setText(entry.Text.str()); },
         [text, &entry] { entry.Text = TidyEnvironmentText(text->text()); });
  ui::Command result = ExecDataDialog(d);
  if (result == ui::cmOK) MarkEnvironmentsChanged(s);
  return result;
}

}  // namespace

// Drops empty lines and joins the rest with CR LF, with none at the end: "A=1\n\nB=2\r\n" becomes
// "A=1\r\nB=2". An empty text, or one of line ends only, gives an empty result.
std::string TidyEnvironmentText(const std::string& text) {
  std::string tidy;
  std::string_view rest = text;
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // Removes the CR of a CR LF pair, so both kinds of line end give the same line and a lone CR
    // LF counts as empty.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) {
      // Added before each line but the first, which is why no line end is left over at the end.
      if (!tidy.empty()) tidy += "\r\n";
      tidy += line;
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return tidy;
}

int EnvironmentsDialog(config::Settings& s, int focus) {
  ListEditDialog<config::EnvironmentEntry> d(
      kEnvironmentsLayout, s.EnvironmentList,
      [&s](int mode, config::EnvironmentEntry& entry) { return EnvironmentEntryDialog(s, mode, entry); },
      [](const config::EnvironmentEntry& entry) { return !entry.Name.empty(); },
      [&s] { MarkEnvironmentsChanged(s); });
  if (focus >= 0) d.focusIndex(focus);
  int chosen = -1;
  // Nothing to load; the store runs only when the dialog ends with OK, so chosen stays -1 after
  // cancelling, and also when no entry is focused.
  d.bind([] {}, [&] { chosen = d.focusedEntry() ? d.focusedIndex() : -1; });
  ExecDataDialog(d);
  return chosen;
}

// Passes -1 to set no focus of its own, and drops the chosen index, since here only the change
// counts.
bool RunEnvironmentsDialog(config::Settings& settings) {
  return SettingsChangedBy(settings, [&] { EnvironmentsDialog(settings, -1); });
}

}  // namespace launch

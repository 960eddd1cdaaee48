#include "shell/editor_options_dialog.h"

#include <string>
#include <vector>

#include "config/help_contexts.h"
#include "config/message_texts.h"
#include "config/text_numbers.h"
#include "launch/data_dialog.h"
#include "launch/program_slot_button.h"
#include "launch/settings_change.h"
#include "setup/dialog_controls.h"
#include "ui/cluster.h"

namespace shell {

namespace {

using ui::Rect;

using config::hcEditorOptions;
using config::kHelpEditorFlags;
using config::kHelpEditorSlot;
using config::kHelpTeXcadSlot;
using config::kHelpUseInternalEditor;
using config::kTextEditor;
using config::kTextEditorOptions;
using config::kTextMacro;
using config::kTextTeXcad;
using config::kTextUseInternalEditor;
// The check boxes of EditorFlags, bit 0 first.
constexpr int kEditorFlagTexts[] = {119, 120, 121, 122, 123, 124, 125, 352, 353, 354, 389, 390, 397};

constexpr int kMacroLength = config::kPathLineLength;

void RunEditorOptionsDialog(config::Settings& s) {
  launch::DataDialog d(ui::Point{66, 22}, config::GetText(kTextEditorOptions));
  d.helpCtx = hcEditorOptions;
  ui::InputLine* first = nullptr;
  for (int i = 0; i < config::kEditorMacroCount; ++i) {
    // Macro i sits on row i + 2, so macro 3 is on row 5; its label shares that row.
    auto* macro = new ui::InputLine(Rect(11, i + 2, 29, i + 3), kMacroLength);
    d.insert(macro);
    d.insert(new ui::Label(Rect(1, i + 2, 11, i + 3), config::GetText(kTextMacro) + std::to_string(i), macro));
    d.bindText(macro, s.EditorMacros[i]);
    if (!first) first = macro;
  }
  std::vector<std::string> flagItems;
  for (int text : kEditorFlagTexts) flagItems.push_back(config::GetText(text));
  // The box is 13 rows high, one for each flag text. An item's position is its bit: the third
  // text, 121, stands for value 4, so a new text belongs at the end.
  auto* flags = new ui::CheckBoxes(Rect(31, 2, 64, 15), std::move(flagItems));
  flags->helpCtx = kHelpEditorFlags;
  d.insert(flags);
  d.bindNumber(flags, s.EditorFlags);
  launch::InsertProgramSlotButton(d, Rect(15, 15, 44, 16), Rect(1, 15, 15, 17), kTextEditor, config::kSlotEditor,
                                  kHelpEditorSlot, s);
  auto* internal = new ui::CheckBoxes(Rect(31, 16, 64, 17), {config::GetText(kTextUseInternalEditor)});
  internal->helpCtx = kHelpUseInternalEditor;
  d.insert(internal);
  d.bindNumber(internal, s.UseInternalEditor);
  launch::InsertProgramSlotButton(d, Rect(15, 17, 44, 18), Rect(1, 17, 15, 19), kTextTeXcad, config::kSlotTeXcad,
                                  kHelpTeXcadSlot, s);
  setup::InsertOKResetCancel(d, Rect(24, 19, 36, 21), Rect(38, 19, 50, 21), Rect(52, 19, 64, 21));
  first->select();
  // OK marks the editor section even when no field was edited.
  if (launch::ExecDataDialog(d) == ui::cmOK) s.ChangedSections |= config::kChangedEditor;
}

}  // namespace

bool EditorOptionsDialog(config::Settings& settings) {
  return launch::SettingsChangedBy(settings, [&] { RunEditorOptionsDialog(settings); });
}

}  // namespace shell

/*
 * Runs the save command from the file dialog to the written file. The chosen name decides the
 * path: one ending in QUILLBOX.CFG takes the full masks, while any other goes through
 * ChooseSaveGroups and its one or two check-box dialogs. A mask pair with nothing to write, which
 * is also what a cancel gives, ends the command before WriteConfigFile is called.
 */
#include "shell/save_config_command.h"

#include <span>
#include <vector>

#include "config/config_commands.h"
#include "config/config_writer.h"
#include "config/help_contexts.h"
#include "config/message_box.h"
#include "config/message_texts.h"
#include "config/text_numbers.h"
#include "files/file_dialog.h"
#include "launch/data_dialog.h"
#include "launch/placeholders.h"
#include "platform/upcase.h"
#include "setup/dialog_controls.h"
#include "ui/cluster.h"

namespace shell {

namespace {

using ui::Rect;

constexpr std::string_view kBaseConfigName = "QUILLBOX.CFG";
constexpr std::string_view kProposedNameTemplate = "%PBp.CFG";
constexpr const char* kConfigMasks = "*.CFG;*.DSK;";

using config::hcSaveConfig;
using config::kHelpSaveGroups;
using config::kTextConfigName;
using config::kTextGroups;
using config::kTextHelp;
using config::kTextPrograms;
using config::kTextSaveConfig;
using config::kTextSaveGroups;

constexpr std::uint16_t kSaveFileFlags =
    files::fdOKButton | files::fdReplaceButton | files::fdHelpButton | files::fdConfirmOverwrite;

// Everything a QUILLBOX.CFG holds.
constexpr SaveMasks kEverything{0x01FF, config::kAllPrograms};
// The groups whose low byte decides whether anything is to be written.
constexpr std::uint16_t kWrittenGroups = 0x00FF;

// The boxes of a group dialog, box i standing for bit i of the mask.
constexpr int kSectionBoxes[] = {231, 233, 232, 234, 235, 236, 237, 238, 239};
// The position decides the bit, so a changed order would tie a label to another program kind; the
// ten entries match the 0x03FF in ChooseSaveGroups.
constexpr int kProgramBoxes[] = {116, 118, 89, 90, 91, 92, 101, 98, 289, 100};

// One of the two check-box dialogs of the groups; false, and mask 0, when
// it was cancelled.
bool GroupDialog(int labelText, std::span<const int> boxes, std::uint16_t& mask) {
  const int n = static_cast<int>(boxes.size());
  // The height follows the number of boxes: nine give a dialog of 14 rows, with the boxes in rows
  // 3 to 11.
  launch::DataDialog d(ui::Point{38, n + 5}, config::GetText(kTextSaveGroups));
  d.helpCtx = kHelpSaveGroups;
  std::vector<std::string> items;
  for (int text : boxes) items.push_back(config::GetText(text));
  auto* cluster = new ui::CheckBoxes(Rect(2, 3, 23, n + 3), std::move(items));
  d.insert(cluster);
  d.insert(new ui::Label(Rect(2, 2, 23, 3), config::GetText(labelText), cluster));
  setup::InsertOKButton(d, Rect(24, 3, 36, 5));
  setup::InsertResetButton(d, Rect(24, 5, 36, 7));
  setup::InsertButton(d, Rect(24, 9, 36, 11), kTextHelp, ui::cmHelp);
  setup::InsertCancelButton(d, Rect(24, 7, 36, 9));
  cluster->select();
  // mask is both the preset and the result, so the caller must fill it before the dialog runs.
  d.bindNumber(cluster, mask);
  if (launch::ExecDataDialog(d) == ui::cmOK) return true;
  mask = 0;
  return false;
}

}  // namespace

std::string ProposedConfigName(const config::Settings& settings) {
  // A copy, so pointing it at these settings leaves the shared context unchanged.
  launch::PlaceholderContext context = launch::placeholderContext();
  context.settings = &settings;
  std::string name = launch::ExpandPlaceholders(kProposedNameTemplate, context);
  return name.starts_with(".") ? "*" + name : name;
}

bool IsBaseConfigName(std::string_view name) {
  // The length test comes first because a shorter name would make the unsigned subtraction wrap
  // and substr throw.
  return name.size() >= kBaseConfigName.size() &&
         platform::UpCaseString(name.substr(name.size() - kBaseConfigName.size())) == kBaseConfigName;
}

SaveMasks ChooseSaveGroups(const config::Settings& settings) {
  SaveMasks masks{static_cast<std::uint16_t>(settings.ChangedSections & 0x01FF), 0};
  if (!GroupDialog(kTextGroups, kSectionBoxes, masks.sections)) return {};
  // Without the programs group the second dialog is skipped and the programs mask stays 0.
  if (!(masks.sections & config::kChangedPrograms)) return masks;
  masks.programs = settings.ChangedPrograms & 0x03FF;
  if (!GroupDialog(kTextPrograms, kProgramBoxes, masks.programs)) return {};
  return masks;
}

void SaveConfigCommand(config::Settings& settings) {
  std::string maskText = kConfigMasks;
  std::optional<std::string> chosen =
      files::RunFileDialog({ProposedConfigName(settings), kTextSaveConfig, kTextConfigName, kSaveFileFlags,
                            config::kConfigHistory, hcSaveConfig},
                           maskText);
  if (!chosen || chosen->empty()) return;
  const bool base = IsBaseConfigName(*chosen);
  SaveMasks masks = base ? kEverything : ChooseSaveGroups(settings);
  // Bit 8 alone does not count: sections 0x0100 with programs 0 ends here, while 0x0100 with one
  // program bit goes on to the write.
  if (!(masks.sections & kWrittenGroups) && masks.programs == 0) return;
  // The tools group brings the tool programs with it, even when the programs dialog was not shown.
  if (masks.sections & config::kChangedTools) masks.programs |= config::kKindTool;
  platform::Outcome written = config::WriteConfigFile(*chosen, masks.sections, masks.programs, settings);
  if (!written) {
    config::ShowMessageBox(config::kTextCannotWrite, {*chosen, written.reason()}, config::kErrorBox);
    return;
  }
  // The settings now are those of the base configuration; a file that
  // could not be written leaves them marked as changed.
  if (base) {
    settings.ChangedSections = 0;
    settings.ChangedPrograms = 0;
  }
}

}  // namespace shell

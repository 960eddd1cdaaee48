#pragma once
// Saving the settings into a configuration file the user names: all of
// them into a file named QUILLBOX.CFG, the groups the user chooses into
// any other.

#include <cstdint>
#include <string>
#include <string_view>

#include "config/settings.h"

namespace shell {

// What a save writes: ChangedSection bits and program Kind bits.
struct SaveMasks {
  std::uint16_t sections = 0;
  std::uint16_t programs = 0;
  friend bool operator==(const SaveMasks&, const SaveMasks&) = default;
};

// The name the file dialog proposes: the main document's directory and
// base name with the extension .CFG, "*.CFG" without a document.
std::string ProposedConfigName(const config::Settings& settings);

// Whether name ends in QUILLBOX.CFG, in any letter case.
bool IsBaseConfigName(std::string_view name);

// Asks which groups to save, preset from ChangedSections, and with the
// programs group which programs, preset from ChangedPrograms. Both masks
// are 0 when the user cancels either dialog.
SaveMasks ChooseSaveGroups(const config::Settings& settings);

// The command: the file dialog, the groups, and the file written. A file
// that cannot be written is reported with the system's reason, and an
// existing file keeps its contents.
void SaveConfigCommand(config::Settings& settings);

}  // namespace shell

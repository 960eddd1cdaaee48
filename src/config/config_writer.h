#pragma once
// Writes settings as a configuration file, group by group, in the form the
// reader reads back.

#include <cstdint>
#include <ostream>
#include <string>

#include "config/settings.h"
#include "platform/outcome.h"

namespace config {

// Writes the groups of sectionMask (ChangedSection bits; kWriteDesktopLine
// ends the text with "[Desktop]") and the programs of programMask (Kind
// bits) to out. The desktop file uses kAllSections and kAllPrograms.
void WriteConfig(std::ostream& out, std::uint16_t sectionMask, std::uint16_t programMask,
                 const Settings& source = settings());

// The same text as a string.
std::string ConfigText(std::uint16_t sectionMask, std::uint16_t programMask,
                       const Settings& source = settings());

// Whether text, written from source for these masks, reads back over
// source without an error and leaves settings that write the same text
// again: 0 when it does, else the line (from 1) where reading fails or the
// texts part.
int ConfigReadBackFault(const std::string& text, std::uint16_t sectionMask, std::uint16_t programMask,
                        const Settings& source);

// Writes a configuration file: the text goes to a new file next to name,
// which then replaces name, keeping its permission bits. A text that would
// not read back to the same settings (ConfigReadBackFault) is refused. On
// failure name is left as it was and the result says why.
platform::Outcome WriteConfigFile(const std::string& name, std::uint16_t sectionMask,
                     std::uint16_t programMask, const Settings& source = settings());

}  // namespace config

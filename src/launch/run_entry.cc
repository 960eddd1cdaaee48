/*
 * Maps a finished-command to its entry through ascending range starts; 1046, for example, is
 * printer index 2.
 */
#include "launch/run_entry.h"

#include "config/command_numbers.h"

namespace launch {

const config::ProgramEntry* EntryOfFinishedCommand(int number, const config::Settings& settings) {
  // Tested first: with bit 15 set, 1035 becomes 33803 and would otherwise count as a tool.
  if (number & config::kMetafontJobBit) return settings.ProgramSlots.at(config::kSlotMFjob);
  if (number < config::cmFirstFinished) return nullptr;
  if (number < config::cmFirstPrinterFinished) return settings.ProgramSlots.at(number - config::cmFirstFinished);
  if (number < config::cmFirstToolFinished) return settings.PrinterList.at(number - config::cmFirstPrinterFinished);
  return settings.ToolList.at(number - config::cmFirstToolFinished);
}

}  // namespace launch

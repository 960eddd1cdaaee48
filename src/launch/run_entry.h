#pragma once
// Which program entry a finished-command stands for: a program slot, a
// printer or a tool, or the METAFONT job run on behalf of one of them.

#include "config/settings.h"

namespace launch {

// The entry of finished-command number: 1035-1043 a program slot,
// 1044-1099 a printer, from 1100 a tool, and any number with the METAFONT
// job bit the MFjob slot. nullptr for other numbers and for an index with
// no entry.
const config::ProgramEntry* EntryOfFinishedCommand(int number, const config::Settings& settings);

}  // namespace launch

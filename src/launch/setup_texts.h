#pragma once
// Message texts that several setup dialogs of program launching show.

#include "config/text_numbers.h"

namespace launch {

// "(none)": an empty program slot.
using config::kTextNoTools;
// An entry that fails its list's or slot's check, formatted with its name.
using config::kTextInvalidEntry;

}  // namespace launch

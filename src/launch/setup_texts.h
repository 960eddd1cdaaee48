#pragma once
// Message texts that several setup dialogs of program launching show.

namespace launch {

// "(none)": an empty program slot.
constexpr int kTextNone = 27;
// An entry that fails its list's or slot's check, formatted with its name.
constexpr int kTextInvalidEntry = 396;

}  // namespace launch

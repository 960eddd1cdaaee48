#pragma once
// The commands only the editor's key tables produce and the editor answers.
// Numbers shared with the shell (save, find, go to line, message stepping,
// block files, help on a word, the window broadcasts) are in
// config/command_numbers.h.

#include <cstdint>

#include "config/command_numbers.h"
#include "config/help_contexts.h"

namespace editor {

using namespace ::config::commands;

enum EditorCommand : std::uint16_t {
  cmCursorBack = 500,
  cmCursorForward = 501,
  cmWordBack = 502,
  cmWordForward = 503,
  cmToLineStart = 504,
  cmToLineEnd = 505,
  cmCursorUp = 506,
  cmCursorDown = 507,
  cmScreenUp = 508,
  cmScreenDown = 509,
  cmToTextStart = 510,
  cmToTextEnd = 511,
  cmBreakLine = 512,
  cmRubOut = 513,
  cmDeleteChar = 514,
  cmDeleteWord = 515,
  cmDeleteToLineStart = 516,
  cmDeleteToLineEnd = 517,
  cmDeleteLine = 518,
  cmToggleOverwrite = 519,
  cmBeginBlock = 520,
  cmHideBlock = 521,
  cmToggleIndent = 522,
  cmSetBookmark0 = 524,   // ... cmSetBookmark0 + 9
  cmGotoBookmark0 = 534,  // ... cmGotoBookmark0 + 9
  cmMatchForward = 544,
  cmMatchBackward = 545,
  cmInsertMacro0 = 546,   // ... cmInsertMacro0 + 9
  cmLiteralKey = 557,
  cmToggleWrap = 559,
  cmSetMargin = 560,
  cmToWindowTop = 561,
  cmToWindowBottom = 562,
  cmToggleColouring = 563,
};

// The info of the help command the editor sends for a word: the help
// window's index topic.
using config::hcHelpIndex;

}  // namespace editor

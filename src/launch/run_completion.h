#pragma once
// What the end of a run means (FinishRun): a METAFONT job chained when the
// program asks for one, the program's output screen, the TeX log scanned
// and the editor opened at the error the user chose to edit at TeX's error
// prompt, or a failed run reported. And the start of the internal or the
// external editor on the current file or the main document (StartEditor).

#include <cstdint>
#include <functional>

#include "config/settings.h"

namespace ui {
class Application;
}

namespace launch {

// Flags bits of a ProgramEntry that the run completion reads: show the
// terminal's output after the run until a key is pressed; run the METAFONT
// job (program slot MFjob) when the program ends with exit code 8, and the
// program again when the job succeeded.
constexpr std::uint16_t kShowOutputScreen = 0x0001;
constexpr std::uint16_t kChainMetafontJob = 0x0004;

// The exit code with which a program asks for its METAFONT job.
constexpr int kMetafontJobWanted = 8;

// The entry a finished-command stands for (bit 15, a METAFONT job run on
// its behalf, removed): a program slot from 1035, a printer from 1044, a
// tool from 1100; nullptr for an empty place or another number.
const config::ProgramEntry* FinishedEntry(int number);

// Carries out the end of the run of finished-command number, which ended
// with exitCode. Returns early when it hands a further run to the launcher
// (the shell then ends for it).
void FinishRun(ui::Application& app, int number, int exitCode);

// The file letters of StartEditor.
constexpr char kCurrentFileLetter = 'e';
constexpr char kMainFileLetter = 'p';

// Runs program slot `slot` for finished-command `number`; true when the run
// was handed to the launcher (the shell ends for it).
using SlotRunner = std::function<bool(int slot, int number)>;

// Runs the program slot through RunProgram.
bool RunSlot(int slot, int number);

// Opens the current file (letter e) or the main document (letter p) in the
// internal editor (nothing when there is no such file), or runs the
// external editor (program slot Editor, through runSlot) on it, which
// reaches the file through the placeholder %sc. True when that run was
// handed to the launcher (the shell ends for it).
bool StartEditor(char fileLetter, bool internal, const SlotRunner& runSlot = RunSlot);

// Installs what the log analysis needs of the shell: the placeholder
// expansion, the wait window and the history of file names for the log
// scanner, and the message stepping for the editor's next-message and
// previous-message commands. Called once at start-up.
void InstallLogAnalysisHooks();

}  // namespace launch

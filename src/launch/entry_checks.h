#pragma once
// The checks the setup dialogs apply to program entries, program and file
// names and directory lists before they let the user confirm them. Each
// check that a checked input line runs tells where the fault is; the
// boolean forms answer only whether the text is valid.

#include <string>
#include <string_view>

#include "config/settings.h"
#include "launch/placeholders.h"
#include "setup/checked_input_line.h"

namespace launch {

// The context of the expansions a check makes: the given settings, and
// every query answered with nothing, so that a check never asks the user.
PlaceholderContext CheckContext(const config::Settings& settings);

// Whether an entry with these Flags may name no program: its command line
// alone is run by the command interpreter.
bool RunsWithoutProgram(std::uint16_t flags);

// The program of an entry, found as the launcher will run it: blanks at
// both ends are removed from text itself, the rest is expanded; a name
// with '/' must be an executable file (relative to the current directory),
// a bare name is looked up along PATH. An empty text is a fault.
setup::CheckResult CheckProgramFile(std::string& text, const config::Settings& settings);
bool ValidProgramFile(std::string& text, const config::Settings& settings);

// A file that must exist (the message and help files): blanks at both ends
// removed, expanded, and then the name of something that is no directory.
setup::CheckResult CheckExistingFile(std::string& text, const config::Settings& settings);

// Empty, or the name of an entry of the environment list.
setup::CheckResult CheckEnvironmentName(std::string& text, const config::Settings& settings);

// A list of directories separated by ";". A text holding "@", "{", "}",
// "," or "$" is taken as it is (TeX expands such lists itself). Otherwise
// each element is expanded, and every directory of the expansion (which may
// itself be a list, separated by ";" or ":" as in TEXINPUTS) is tested:
// without blanks at both ends, up to two trailing "!" and a leading "!!",
// an absolute name must be an existing directory; empty and relative names
// are not tested. The fault is the first character of the element whose
// expansion failed.
setup::CheckResult CheckDirList(std::string_view text, const config::Settings& settings);
bool ValidDirList(std::string_view text, const config::Settings& settings);

// The temporary directory is one directory, used as it stands: empty (the
// default place), or a name whose expansion, made a full path, is an
// existing directory. Nothing is stripped and no list is split, so "!!",
// a ";" list or a leading blank name no directory that is there.
setup::CheckResult CheckTempDir(std::string_view text, const config::Settings& settings);
bool ValidTempDir(std::string_view text, const config::Settings& settings);

// An entry whose fields are all empty (Flags 0) is valid; any other needs
// a Name, a program that CheckProgramFile finds (or none, when
// RunsWithoutProgram), and an Environment that is empty or names an entry.
bool ValidEntry(const config::ProgramEntry& entry, const config::Settings& settings);

}  // namespace launch

#pragma once
// On-line help in the shell: the help file named through the placeholders,
// help windows kept in the desktop file, and the editor's help on the
// control word at the cursor.

namespace shell {

// Connects the help module to the shell: the Helpfile setting is expanded
// as a command line is, the help window's stream types are registered, and
// the editor's help on a word looks the word up in the help index it has
// just asked for. Calling it again changes nothing.
void InstallHelp();

}  // namespace shell

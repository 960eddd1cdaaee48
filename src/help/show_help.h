#pragma once
// Showing help: the entry points the application and the editor call.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/completion_sources.h"

namespace help {

class HelpWindow;

// Set by the shell: turns the Helpfile setting (a template) into the name
// of the file. Without one the setting is taken as it stands.
void SetHelpFileNameExpander(std::function<std::string(const std::string&)> expander);

// The help file the Helpfile setting names, expanded.
std::string HelpFileName();

// A new help window for topic with window number `number`, its topic in
// the history; nullptr after telling the user that the help file is
// missing (or its name too long to be kept).
HelpWindow* CreateHelpWindow(std::uint16_t topic, int number);

// Shows topic. With modal set (the user asked for help while a dialog
// runs) a help window of its own runs above the dialog until it is closed,
// and the help window open before stays the one help requests address.
// Otherwise the open help window switches to the topic and comes to the
// front, or a new one opens. A help window that is itself running modally
// counts as the open one.
void ShowHelp(std::uint16_t topic, bool modal);

// Help on a word such as a control word: shows the help index and looks
// the word up among its references; a reference that is the word is
// followed.
void ShowHelpOnWord(std::string_view word);

// Looks word up among the references of the topic the open help window
// shows, as ShowHelpOnWord does once the index is shown. For a caller that
// has asked for the index itself (the editor's help on the word at the
// cursor): nothing happens when no help window is open, so a missing help
// file is reported once.
void FindHelpWord(std::string_view word);

// The control words, environments and packages the help index lists, for
// the editor's completion; empty when the help file cannot be read.
std::vector<editor::HelpIndexWord> HelpIndexWords();

}  // namespace help

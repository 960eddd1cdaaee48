#include "shell/shell_help.h"

#include <string>

#include "editor/completion_sources.h"
#include "editor/editor_hooks.h"
#include "help/help_streams.h"
#include "help/show_help.h"
#include "launch/placeholders.h"

namespace shell {

void InstallHelp() {
  help::SetHelpFileNameExpander([](const std::string& name) { return launch::ExpandPlaceholders(name); });
  help::RegisterHelpStreamTypes();
  // The editor has sent the request for the help index before it calls
  // this: the word is looked up in that topic, not shown a second time.
  editor::SetHelpWordHook([](const std::string& word) { help::FindHelpWord(word); });
  editor::SetHelpIndexWordsHook([] { return help::HelpIndexWords(); });
}

}  // namespace shell

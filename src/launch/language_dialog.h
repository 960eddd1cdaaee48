#pragma once
// The language dialog: the message file every visible word comes from, and
// the help file.

#include "config/settings.h"

namespace launch {

// Runs the dialog on the settings; unless cancelled the message file is
// loaded again (a failure is reported). True when it changed anything; the
// shell then rebuilds its menus from the new texts.
bool LanguageDialog(config::Settings& settings);

}  // namespace launch

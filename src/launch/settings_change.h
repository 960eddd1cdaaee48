#pragma once
// Whether a setup dialog changed anything: the settings before and after it.

#include <functional>

#include "config/settings.h"

namespace launch {

// Runs dialog and answers whether the settings differ afterwards (values,
// lists or change masks), so the shell knows whether to refresh.
bool SettingsChangedBy(config::Settings& settings, const std::function<void()>& dialog);

}  // namespace launch

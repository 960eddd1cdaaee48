/*
 * Compares the settings after the dialog with a copy taken before it.
 */
#include "launch/settings_change.h"

namespace launch {

bool SettingsChangedBy(config::Settings& settings, const std::function<void()>& dialog) {
  const config::Settings before = settings;
  dialog();
  return !(settings == before);
}

}  // namespace launch

/*
 * Resolves the chosen name to a full path, lets its ending decide the flag given to ReadConfig,
 * and shows an error box when that call returns true.
 */
#include "config/config_commands.h"

#include <string_view>

#include "config/config_reader.h"
#include "config/message_box.h"
#include "config/message_texts.h"
#include "platform/paths.h"
#include "platform/upcase.h"

namespace config {

namespace {
constexpr std::string_view kBaseConfig = "QUILLBOX.CFG";

bool IsBaseConfig(const std::string& name) {
  // On a shorter name the unsigned subtraction below would wrap and substr would throw.
  if (name.size() < kBaseConfig.size()) return false;
  return platform::UpCaseString(name.substr(name.size() - kBaseConfig.size())) == kBaseConfig;
}
}  // namespace

void LoadChosenConfig(const std::string& name) {
  std::string full = platform::FullPath(name);
  if (ReadConfig(full, !IsBaseConfig(full)))
    ShowMessageBox(kTextCannotOpen, {full}, kErrorBox);
}

}  // namespace config

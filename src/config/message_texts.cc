// Temporary stand-in: built-in texts only. Replaced by the real loader.
#include "config/message_texts.h"

namespace config {

std::string GetText(int number) {
  switch (number) {
    case 41: return "Bad option file header.";
    case 47: return "%s\r\nLine %d:%s";
    case 57: return "Can't find text file.";
    default: return "";
  }
}
const std::string* TextAddress(int) { return nullptr; }
int LoadTextFile(const std::string&) { return 57; }
std::string FormatString(const std::string& format, const std::vector<MessageArg>&) { return format; }
std::string FormatText(int number, const std::vector<MessageArg>& args) {
  return FormatString(GetText(number), args);
}
void SetTextFileNameExpander(std::function<std::string(const std::string&)>) {}
void SetTextFileLoadedHook(std::function<void()>) {}

}  // namespace config

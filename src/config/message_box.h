#pragma once
// Message boxes built from numbered texts: a title, a formatted text and
// up to four buttons chosen by flag bits.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/message_texts.h"
#include "ui/geometry.h"

namespace config {

// Flag bits: the title is text 10 + (flags & 3); each button bit adds a
// button with its text and command.
enum MessageBoxFlag : std::uint16_t {
  mfTitleMask = 0x0003,
  mfYesButton = 0x0100,     // text 0, command yes (12)
  mfNoButton = 0x0200,      // text 1, command no (13)
  mfOKButton = 0x0400,      // text 2, command OK (10)
  mfCancelButton = 0x0800,  // text 3, command cancel (11)
};

// The usual flag words.
constexpr std::uint16_t kErrorBox = 0x0801;
constexpr std::uint16_t kErrorBoxOK = 0x0401;
constexpr std::uint16_t kNoticeBox = 0x0400;
constexpr std::uint16_t kQuestionBox = 0x0B02;

// Shows text n formatted with args in a 40 x 9 box centred on the desktop
// and returns the command that closed it (cancel without a desktop).
std::uint16_t ShowMessageBox(int textNumber, const std::vector<MessageArg>& args, std::uint16_t flags);
std::uint16_t ShowMessageBoxIn(const ui::Rect& bounds, int textNumber, const std::vector<MessageArg>& args,
                               std::uint16_t flags);
// The same for a text that is already formatted.
std::uint16_t ShowMessageTextIn(const ui::Rect& bounds, const std::string& text, std::uint16_t flags);

// Tells the user that name is longer than any file or directory name may
// be (an error box with the limit and the name).
std::uint16_t ShowNameTooLong(std::string_view name);
// True when name fits the limit; otherwise says so and gives false.
bool NameFitsOrSay(std::string_view name);

}  // namespace config

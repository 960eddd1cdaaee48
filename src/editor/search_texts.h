#pragma once
// The message texts, help contexts and history lists of the editor's
// search: its dialogs, the replace question and what the user is told.

#include <cstdint>

namespace editor {

// The dialogs' titles and labels.
constexpr int kTextFindTitle = 66;
constexpr int kTextReplaceTitle = 68;
constexpr int kTextGoToLineTitle = 70;
constexpr int kTextTextToFind = 67;
constexpr int kTextNewText = 69;
constexpr int kTextLine = 71;

// The option check boxes, in the order of their bits.
constexpr int kTextCaseSensitive = 62;
constexpr int kTextWholeWords = 63;
constexpr int kTextRegularExpression = 355;
constexpr int kTextPromptOnReplace = 64;
constexpr int kTextReplaceAll = 65;

// "Replace this occurrence?" and its buttons.
constexpr int kTextReplacePrompt = 54;
constexpr int kTextYes = 0;
constexpr int kTextNo = 1;
constexpr int kTextAll = 56;

// "Search string not found." (request 8).
constexpr int kTextNotFound = 23;
// The search text is not a valid regular expression (request 14).
constexpr int kTextBadPattern = 55;

constexpr std::uint16_t kHelpFindDialog = 158;
constexpr std::uint16_t kHelpReplaceDialog = 162;

// The history lists of the search texts and of the replacements, shared
// by every find and replace dialog.
constexpr std::uint8_t kHistoryFindText = 10;
constexpr std::uint8_t kHistoryReplaceText = 11;

}  // namespace editor

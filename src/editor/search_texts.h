#pragma once
// The message texts, help contexts and history lists of the editor's
// search: its dialogs, the replace question and what the user is told.

#include <cstdint>

#include "config/help_contexts.h"
#include "config/text_numbers.h"

namespace editor {

// The dialogs' titles and labels.
using config::kTextFindTitle;
using config::kTextReplaceTitle;
using config::kTextGoToLineTitle;
using config::kTextTextToFind;
using config::kTextNewText;
using config::kTextLine;

// The option check boxes, in the order of their bits.
using config::kTextCaseSensitive;
using config::kTextWholeWords;
using config::kTextRegularExpression;
using config::kTextPromptOnReplace;
using config::kTextReplaceAll;

// "Replace this occurrence?" and its buttons.
using config::kTextReplacePrompt;
using config::kTextYes;
using config::kTextNo;
using config::kTextAll;

// "Search string not found." (request 8).
using config::kTextNotFound;
// The search text is not a valid regular expression (request 14).
using config::kTextBadPattern;

using config::kHelpFindDialog;
using config::kHelpReplaceDialog;

// The history lists of the search texts and of the replacements, shared
// by every find and replace dialog.
constexpr std::uint8_t kHistoryFindText = 10;
constexpr std::uint8_t kHistoryReplaceText = 11;

}  // namespace editor

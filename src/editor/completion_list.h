#pragma once
// The completion list: a small list at the editor's cursor of the names
// that fit what is typed there (labels, citation keys, environments,
// packages, control words). Typing goes on into the text and narrows the
// list, Backspace widens it again, Enter or Tab puts the chosen name in
// place of what was typed, Esc closes the list.

#include <chrono>
#include <string>
#include <vector>

#include "editor/completion_sources.h"

namespace editor {

class EditorView;

// Opens the list for the editor's cursor. asked: the user asked (the key
// or the menu), and is told when nothing fits; otherwise the list opens
// only for a name in braces that has candidates. True when it opened.
bool StartCompletion(EditorView& editor, bool asked);

// The name that replaces the typed prefix: for an environment or a single
// name in braces the closing brace follows unless the text has one there.
std::string CompletionInsertion(const CompletionItem& item, CompletionKind kind, char nextChar);

// A pause after an opening brace offers the list: the editor notes the
// brace, and the program's idle time asks whether the pause is long enough.
void NoteBraceTyped(EditorView& editor, std::chrono::steady_clock::time_point when);
// Opens the list when the noted brace's editor is the current one of the
// desktop's current window, its cursor still right after the brace and the
// pause at least kCompletionPause long.
void OfferCompletionOnPause(std::chrono::steady_clock::time_point now);

inline constexpr std::chrono::milliseconds kCompletionPause{600};

}  // namespace editor

#pragma once
// The stream type numbers of the editor's views in the desktop file, and
// their registration.

#include <cstdint>

#include "ui/object_stream.h"

namespace editor {

// Part of the desktop file's format: never change or reuse a number.
enum EditorStreamType : std::uint16_t {
  kStreamEditorView = 70,
  kStreamMemoField = 71,
  kStreamFileEditor = 72,
  kStreamEditIndicator = 73,
  kStreamEditWindow = 74,  // registered by the editor windows
};

// Registers EditorView, MemoField, FileEditor and EditIndicator. Calling it
// again changes nothing.
void RegisterEditorStreamTypes(ui::StreamRegistry& registry = ui::streamRegistry());

}  // namespace editor

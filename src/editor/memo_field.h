#pragma once
// A MemoField is an EditorView used as a multi-line field of a dialog: it
// exchanges its text with the dialog's data record and lets Tab through to
// the dialog.

#include "editor/editor_view.h"

namespace editor {

// The most bytes a memo field holds: its records give the length 16 bits.
inline constexpr TextPos kMaxMemoSize = 0xFFFF;

class MemoField : public EditorView {
 public:
  MemoField();  // for object streams
  MemoField(const ui::Rect& bounds, ui::ScrollBar* hScrollBar, ui::ScrollBar* vScrollBar,
            EditIndicator* indicator, TextPos capacity);  // at most kMaxMemoSize

  // The record is a 16-bit text length, the text, and zeros up to
  // capacity() + 2 bytes.
  std::size_t dataSize() override;
  void getData(void* rec) override;
  void setData(const void* rec) override;
  const ui::Palette& getPalette() const override;
  void handleEvent(ui::Event& event) override;

  // The editor's record, then the text as a 16-bit length and its bytes.
  std::uint16_t streamTypeId() const override;
  void write(ui::ObjectWriter& out) const override;
  bool read(ui::ObjectReader& in) override;
};

}  // namespace editor

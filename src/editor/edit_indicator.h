#pragma once
// An EditIndicator sits in the bottom frame line of an editor window and
// shows the cursor's line and column, a mark for a changed text and the
// letters of the automatic-indentation and word-wrap modes.

#include "ui/view.h"

namespace editor {

class EditIndicator : public ui::View {
 public:
  EditIndicator();  // for object streams
  explicit EditIndicator(const ui::Rect& bounds);

  void draw(ui::DrawContext& dc) override;
  bool opaque() const override { return true; }
  const ui::Palette& getPalette() const override;
  void setState(std::uint16_t aState, bool enable) override;

  // location is the cursor's column and line, 0-based. Redraws only when
  // something changed.
  void setValue(ui::Point location, bool modified, bool autoIndent, bool wordWrap);

  ui::Point location;
  bool modified = false;
  bool autoIndent = false;
  bool wordWrap = false;

  // The cell the ":" between line and column is drawn in.
  static constexpr int kColonCell = 9;

  // The view record only: the values come from the editor again.
  std::uint16_t streamTypeId() const override;
};

}  // namespace editor

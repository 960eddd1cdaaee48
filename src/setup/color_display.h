#pragma once
// The sample of the colour dialog: "Text " repeated in the attribute being
// edited. It holds a pointer to that palette byte (in the dialog's copy of
// the palette) and changes it as the grids announce new colours.

#include <cstdint>

#include "ui/view.h"

namespace setup {

class ColorDisplay : public ui::View {
 public:
  explicit ColorDisplay(const ui::Rect& bounds);
  void draw(ui::DrawContext& dc) override;
  void handleEvent(ui::Event& event) override;

  // Shows and edits *color from now on (nullptr: nothing) and tells the
  // dialog of its attribute.
  void setColor(std::uint8_t* color);
  const std::uint8_t* color() const { return color_; }

 private:
  std::uint8_t* color_ = nullptr;
};

}  // namespace setup

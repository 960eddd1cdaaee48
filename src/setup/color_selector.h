#pragma once
// The controls that choose a colour in the colour dialog: a grid of the 16
// foreground or 8 background colours, and on monochrome screens the four
// attributes such a screen can show.

#include <cstdint>

#include "ui/cluster.h"
#include "ui/view.h"

namespace setup {

class ColorSelector : public ui::View {
 public:
  enum class Kind : std::uint8_t { kBackground = 0, kForeground = 1 };

  ColorSelector(const ui::Rect& bounds, Kind kind);
  void draw(ui::DrawContext& dc) override;
  void handleEvent(ui::Event& event) override;

  // The highest colour of the grid: 15 or 7.
  int maxColor() const { return kind == Kind::kForeground ? 15 : 7; }

  std::uint8_t color = 0;  // the colour shown as selected
  const Kind kind;

 private:
  // Tells the dialog of the selected colour.
  void announce();
  // The colour a cursor key leads to from the selected one.
  int colorAfterKey(ui::KeyCode key) const;
};

// The monochrome choices and their attributes.
class MonoSelector : public ui::RadioButtons {
 public:
  explicit MonoSelector(const ui::Rect& bounds);
  void handleEvent(ui::Event& event) override;
  // value is an attribute byte here, not the index of a choice.
  bool mark(int item) const override;
  void press(int item) override;
  void setData(const void* rec) override;

  static constexpr std::uint8_t kMonoAttributes[] = {0x07, 0x0F, 0x01, 0x70};

 private:
  void showAttribute(std::uint8_t attribute);
};

}  // namespace setup

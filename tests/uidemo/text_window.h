#pragma once
// A TextWindow shows a list of text lines in a scroller with a vertical and
// a horizontal scroll bar.

#include <string>
#include <vector>

#include "ui/scroll_bar.h"
#include "ui/window.h"

namespace uidemo {

// A TextView is the scrolling interior of a TextWindow.
class TextView : public ui::Scroller {
 public:
  TextView(const ui::Rect& bounds, ui::ScrollBar* h, ui::ScrollBar* v, std::vector<std::string> lines);
  void draw(ui::DrawContext& dc) override;
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

class TextWindow : public ui::Window {
 public:
  TextWindow(const ui::Rect& bounds, std::string title, int number, std::vector<std::string> lines);
  TextView* view = nullptr;
};

// Lines of made-up text to scroll through: numbered, some longer than a
// window is wide.
std::vector<std::string> generatedText(int count, int seed);

}  // namespace uidemo

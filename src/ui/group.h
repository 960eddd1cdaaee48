#pragma once
// A Group is a view made of subviews: it owns them, keeps them in Z-order,
// tracks the focused one and routes events to them.

#include <functional>
#include <vector>

#include "ui/view.h"

namespace ui {

enum class Phase : std::uint8_t { kFocused, kPreProcess, kPostProcess };

// How setCurrent moves the focus: normally, redrawing the group, or to a
// view about to be executed modally, which draws itself.
enum class SelectMode : std::uint8_t { kNormal, kEnterModal };

class Group : public View {
 public:
  explicit Group(const Rect& bounds);
  ~Group() override;

  // Takes ownership of p and puts it in front of all others (or in front of
  // target with insertBefore). Returns p.
  View* insert(View* p);
  View* insertBefore(View* p, View* target);  // p goes right in front of target's place
  // Removes p from the group without disposing it.
  void remove(View* p);
  // Removes and disposes p.
  void destroy(View* p);

  // Subviews, back to front (the last one is in front).
  const std::vector<View*>& subviews() const { return subviews_; }
  View* first() const { return subviews_.empty() ? nullptr : subviews_.back(); }  // front-most
  View* current = nullptr;
  Phase phase = Phase::kFocused;

  void setCurrent(View* p, SelectMode mode = SelectMode::kNormal);
  void selectNext(bool forwards);   // next selectable subview
  bool focusNext(bool forwards);
  View* firstThat(const std::function<bool(View*)>& test) const;  // front to back
  void forEach(const std::function<void(View*)>& action) const;   // back to front

  void draw(DrawContext& dc) override;
  // Opaque when one of its opaque subviews covers it (a window's frame).
  bool opaque() const override;
  void paintSubviews(ScreenBuffer& screen, const Rect& clip);
  // Whether v, one of the subviews, paints every cell of the group.
  bool coveredBy(const View* v) const;
  void handleEvent(Event& event) override;
  void changeBounds(const Rect& bounds) override;
  void setState(std::uint16_t aState, bool enable) override;
  bool valid(std::uint16_t command) override;
  std::uint16_t getHelpCtx() override;
  void awaken() override;

  std::uint16_t execute() override;
  std::uint16_t execView(View* p);
  void endModal(std::uint16_t command) override;
  std::uint16_t endState = 0;

  std::size_t dataSize() override;
  void getData(void* rec) override;
  void setData(const void* rec) override;

  // Subviews in tab order (the order they were inserted: back to front).
  void eventError(Event& event);

  // The view record, then the subviews back to front and which is current.
  std::uint16_t streamTypeId() const override { return kStreamGroup; }
  void write(ObjectWriter& out) const override;
  // Replaces the subviews (those a constructor made among them) by the
  // stored ones.
  bool read(ObjectReader& in) override;

 protected:
  void dispatch(View* p, Event& event);
  // The references of this group's own record to its subviews, stored after
  // them inside their object group: a derived group that keeps pointers to
  // some of its subviews stores them here, after its base's.
  virtual void writeSubviewRefs(ObjectWriter& out) const;
  virtual void readSubviewRefs(ObjectReader& in);

 private:
  void disposeSubviews();
  std::vector<View*> subviews_;
};

// Whether views hidden behind opaque ones are left unpainted (the normal
// case); off, every view is painted whole, back to front, for comparing
// the two in tests.
void setSkipHiddenCells(bool skip);

// The innermost group executing modally (the application while no dialog
// runs), or nullptr.
Group* modalGroup();

}  // namespace ui

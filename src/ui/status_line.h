#pragma once
// The status line: the bottom line of the screen, with entries that depend
// on the help context of the focused view and keys bound to commands.

#include <string>
#include <vector>

#include "ui/view.h"

namespace ui {

struct StatusItem {
  std::string text;      // "~"-marked; empty = the entry only binds its key
  KeyCode keyCode = 0;
  Command command = 0;
  // Not shown at all while its command is disabled (rather than shown
  // dimmed), for a key that would only mislead then.
  bool hiddenWhenDisabled = false;
};

// The entries shown while the help context is within [min, max].
struct StatusDef {
  std::uint16_t min = 0;
  std::uint16_t max = 0xFFFF;
  std::vector<StatusItem> items;
};

class StatusLine : public View {
 public:
  StatusLine(const Rect& bounds, std::vector<StatusDef> defs);
  void draw(DrawContext& dc) override;
  bool opaque() const override { return true; }
  void handleEvent(Event& event) override;
  const Palette& getPalette() const override;
  // A hint shown after the entries for the help context; none by default.
  virtual std::string hint(std::uint16_t helpCtx);
  // Follows the help context of the focused view (called when idle).
  void update();
  void setDefs(std::vector<StatusDef> defs);
  const std::vector<StatusDef>& defs() const { return defs_; }

 private:
  const StatusDef* findDef() const;
  // Whether the entry takes a place in the line now.
  bool shown(const StatusItem& item) const;
  std::vector<StatusDef> defs_;
  const StatusDef* current_ = nullptr;
  std::uint16_t lastCtx_ = 0xFFFF;
};

}  // namespace ui

#pragma once
// The colour dialog: the user picks a group and an item, then the item's
// foreground and background on two grids (or one of four attributes on a
// monochrome screen) and watches a sample. It edits a copy of the palette;
// the caller takes the copy over when the dialog ends with OK.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "config/settings.h"
#include "setup/color_display.h"
#include "setup/color_groups.h"
#include "setup/color_lists.h"
#include "setup/color_selector.h"
#include "ui/dialog.h"

namespace setup {

class ColorDialog : public ui::Dialog {
 public:
  // The dialog owns the groups; resetPalette is what the reset button
  // brings back.
  ColorDialog(std::vector<std::uint8_t> resetPalette, std::vector<ColorGroup> groups);

  void handleEvent(ui::Event& event) override;

  // The palette copy: entry k at index k - 1, at most 255 entries.
  const std::vector<std::uint8_t>& palette() const { return pal_; }
  void setPalette(const std::vector<std::uint8_t>& palette);

  // The record is the palette as a string: a length byte and the entries.
  std::size_t dataSize() override { return 256; }
  void getData(void* rec) override;
  void setData(const void* rec) override;

  ColorDisplay* display = nullptr;
  ColorGroupList* groups = nullptr;
  ColorItemList* items = nullptr;
  ui::Label* forLabel = nullptr;
  ColorSelector* forSel = nullptr;
  ui::Label* bakLabel = nullptr;
  ColorSelector* bakSel = nullptr;
  ui::Label* monoLabel = nullptr;
  MonoSelector* monoSel = nullptr;

 private:
  // Palette entry index (1-based) in the copy, or nullptr beyond its end.
  std::uint8_t* entry(int index);
  std::vector<std::uint8_t> pal_;
  std::vector<std::uint8_t> resetPalette_;
};

// The colour setup on the settings' Colors: unless cancelled, Colors
// becomes the edited palette and the video group is marked changed. True
// when anything changed; the shell then refreshes the display.
bool RunColorDialog(config::Settings& settings);

}  // namespace setup

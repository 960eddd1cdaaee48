#pragma once
// Input histories: earlier entries of input lines, kept per history
// identifier in one block of 2048 bytes, and the drop-down that offers them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/list_viewer.h"
#include "ui/window.h"

namespace ui {

class InputLine;

// The history block. Records are (identifier byte, length byte, text),
// oldest first; adding drops the oldest records when the block is full.
// Identifier 0 marks the end of the records, so nothing is added under it.
// An entry too long for a length byte (a long file name) is kept whole in
// a short list of its own, after the block's entries of its identifier; it
// is not part of the raw block and so is not stored with it.
class HistoryBlock {
 public:
  static constexpr std::size_t kSize = 2048;
  // The longest entry of the raw block, and the longest entry kept at all.
  static constexpr std::size_t kMaxRawEntry = 255;
  static constexpr std::size_t kMaxEntry = 4095;
  // How many long entries are kept, over all identifiers.
  static constexpr std::size_t kLongEntries = 16;

  void add(std::uint8_t id, const std::string& text);
  int count(std::uint8_t id) const;
  // Entry index of identifier id, 0 = oldest; empty when out of range.
  std::string entry(std::uint8_t id, int index) const;
  void clear();

  // The raw block, for storing it as it is.
  const std::array<std::uint8_t, kSize>& raw() const { return data_; }
  std::size_t used() const { return used_; }
  // Takes a stored block. A damaged block is kept up to its last sound
  // record; returns false when something had to be dropped.
  bool setRaw(const std::uint8_t* data, std::size_t size);

 private:
  struct LongEntry {
    std::uint8_t id;
    std::string text;
  };
  std::array<std::uint8_t, kSize> data_{};
  std::size_t used_ = 0;
  std::vector<LongEntry> long_;  // oldest first
  void removeAt(std::size_t offset);
  int rawCount(std::uint8_t id) const;
};

// The process-wide history block.
HistoryBlock& historyBlock();

// The icon next to an input line that opens its history list.
class History : public View {
 public:
  History(const Rect& bounds, InputLine* link, std::uint8_t historyId);
  void draw(DrawContext& dc) override;
  void handleEvent(Event& event) override;
  const Palette& getPalette() const override;
  void recordHistory(const std::string& s);

  InputLine* link;
  std::uint8_t historyId;

  // The view record, a reference to the input line (another view of the
  // same owner) and the history identifier.
  std::uint16_t streamTypeId() const override { return kStreamHistory; }
  void write(ObjectWriter& out) const override;
  bool read(ObjectReader& in) override;
};

class HistoryViewer : public ListViewer {
 public:
  HistoryViewer(const Rect& bounds, ScrollBar* h, ScrollBar* v, std::uint8_t historyId);
  std::string getText(int item, int maxLen) override;
  void handleEvent(Event& event) override;
  const Palette& getPalette() const override;
  std::uint8_t historyId;

  // The list viewer record and the history identifier.
  std::uint16_t streamTypeId() const override { return kStreamHistoryViewer; }
  void write(ObjectWriter& out) const override;
  bool read(ObjectReader& in) override;
};

class HistoryWindow : public Window {
 public:
  HistoryWindow(const Rect& bounds, std::uint8_t historyId);
  const Palette& getPalette() const override;
  std::string selection();
  HistoryViewer* viewer;

  // Stored as a window whose subviews include the viewer.
  std::uint16_t streamTypeId() const override { return kStreamHistoryWindow; }
  // Refuses a window without its viewer.
  bool read(ObjectReader& in) override;

 protected:
  void writeSubviewRefs(ObjectWriter& out) const override;
  void readSubviewRefs(ObjectReader& in) override;
};

}  // namespace ui

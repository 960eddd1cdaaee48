#pragma once
// Check lists: a list of items of which some are switched on, kept as one
// text in which the character after each item records its state (";"
// checked, "," not checked), e.g. "*.BAT,*.CMD,*.COM;*.EXE;". The whole
// choice lives in one configuration value and survives in the file.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace files {

inline constexpr char kCheckedSeparator = ';';
inline constexpr char kUncheckedSeparator = ',';

// A CheckCollection holds the items parsed from a list text, one check
// mark per item, and where in that text each item's separator lies, so
// that the marks can be written back in place. It refers to the text it
// was parsed from: the text must outlive it.
class CheckCollection {
 public:
  // At most this many items; a list text of 255 characters holds 128.
  static constexpr int kMaxItems = 16380;
  static constexpr std::size_t kNoSeparator = static_cast<std::size_t>(-1);

  explicit CheckCollection(std::string* text) : text_(text) {}

  int count() const { return static_cast<int>(items_.size()); }
  // Item i, or an empty text outside the collection.
  const std::string& item(int i) const;

  // Adds an item; separator is the offset of its separator in the text, or
  // kNoSeparator when the item ended the text. False (nothing added) when
  // the collection is full.
  bool add(std::string item, bool checked, std::size_t separator);

  // Flips the mark of item i. False, and nothing changes, for an index at
  // or beyond the count.
  bool toggle(int i);
  // The mark of item i; an index outside the collection counts as not
  // checked.
  bool isChecked(int i) const;

  std::string* text() const { return text_; }
  std::size_t separator(int i) const { return valid(i) ? separators_[i] : kNoSeparator; }

 private:
  bool valid(int i) const { return i >= 0 && i < count(); }

  std::string* text_;
  std::vector<std::string> items_;
  // One bit per item: bit i is bit (i mod 8) of byte i / 8.
  std::vector<std::uint8_t> bits_;
  std::vector<std::size_t> separators_;
};

// What an item goes through before it is taken (placeholder expansion);
// empty: items are taken as written.
using ItemExpander = std::function<std::string(const std::string&)>;

// Parses a list text. Empty items (two separators in a row, a separator at
// the start) are skipped, and so is an item the expander turns into
// nothing. An item that ends the text has no separator: it is not checked
// and its state is never written back.
std::unique_ptr<CheckCollection> ParseCheckList(std::string& text, const ItemExpander& expand = {});

// Writes each item's state into its separator in the text; nothing else of
// the text changes. A separator that is no longer where the collection
// found it (the text was changed meanwhile) is left alone.
void StoreCheckList(const CheckCollection& list);

// "," followed by the item, for every checked item in order, cut to 255
// characters: the checked masks appended to a mask list.
std::string CheckedItemsText(const CheckCollection& list);

}  // namespace files

/*
 * Turns a text of items, each followed by a character that tells whether it is checked, into a
 * collection that can be toggled, and writes the states back. ParseCheckList records where each
 * item's separator stands, and StoreCheckList overwrites just those characters, so the text keeps
 * its length and its items. The collection keeps a pointer to the caller's text, which must
 * therefore outlive it and not be shifted in between.
 */
#include "files/check_list.h"

#include <algorithm>

namespace files {

namespace {

constexpr std::size_t kMaxCheckedText = 255;
// Joins the checked items, as masks are joined in a mask list.
constexpr char kItemJoiner = ',';

bool IsSeparator(char c) { return c == kCheckedSeparator || c == kUncheckedSeparator; }

}  // namespace

const std::string& CheckCollection::item(int i) const {
  // The result is a reference, so an invalid index needs an empty string that outlives the call.
  static const std::string kNone;
  return valid(i) ? items_[i] : kNone;
}

bool CheckCollection::add(std::string text, bool checked, std::size_t separator) {
  if (count() >= kMaxItems) return false;
  const int i = count();
  items_.push_back(std::move(text));
  separators_.push_back(separator);
  // Eight items share a byte. Item 8 is the first to need a second one (8 / 8 + 1 = 2), and item
  // 10 is bit 2 of byte 1. Items, separators and bits have to grow together, as one index serves
  // all three.
  if (bits_.size() < static_cast<std::size_t>(i / 8 + 1)) bits_.push_back(0);
  if (checked) bits_[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
  return true;
}

bool CheckCollection::toggle(int i) {
  if (!valid(i)) return false;
  bits_[i / 8] ^= static_cast<std::uint8_t>(1u << (i % 8));
  return true;
}

bool CheckCollection::isChecked(int i) const {
  return valid(i) && (bits_[i / 8] & (1u << (i % 8))) != 0;
}

std::unique_ptr<CheckCollection> ParseCheckList(std::string& text, const ItemExpander& expand) {
  auto list = std::make_unique<CheckCollection>(&text);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && !IsSeparator(text[end])) ++end;
    const bool hasSeparator = end < text.size();
    std::string item = text.substr(start, end - start);
    // Steps over the separator. After a last item without one, start lies past the end of the text
    // and the loop stops; such an item is entered as unchecked.
    start = end + 1;
    if (item.empty()) continue;
    // Expansion changes only the collection's copy, so the recorded offsets still fit the text. An
    // item that expands to nothing is left out, and its separator is never rewritten.
    if (expand) item = expand(item);
    if (item.empty()) continue;
    const bool checked = hasSeparator && text[end] == kCheckedSeparator;
    if (!list->add(std::move(item), checked, hasSeparator ? end : CheckCollection::kNoSeparator)) break;
  }
  return list;
}

void StoreCheckList(const CheckCollection& list) {
  std::string* text = list.text();
  if (!text) return;
  for (int i = 0; i < list.count(); ++i) {
    const std::size_t at = list.separator(i);
    // An offset outside the text or no longer on a separator is skipped, so that no character of
    // an item is overwritten.
    if (at >= text->size() || !IsSeparator((*text)[at])) continue;
    (*text)[at] = list.isChecked(i) ? kCheckedSeparator : kUncheckedSeparator;
  }
}

std::string CheckedItemsText(const CheckCollection& list) {
  std::string result;
  for (int i = 0; i < list.count() && result.size() < kMaxCheckedText; ++i) {
    if (!list.isChecked(i)) continue;
    result += kItemJoiner;
    result += list.item(i);
  }
  // The loop checks the length only before each item, so the last one can overshoot: 250 bytes
  // plus the joiner and a 10-byte item make 261, cut here to 255, in the middle of that item.
  if (result.size() > kMaxCheckedText) result.resize(kMaxCheckedText);
  return result;
}

}  // namespace files

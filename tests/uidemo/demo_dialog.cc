/*
 * Builds the demonstration dialog and turns the record of its values into text lines. The
 * controls, DemoRecord and describeRecord depend on each other: the order of insertion follows the
 * record's fields, the input lines take their lengths from it, and the name tables label the
 * buttons as well as the report. A change to one of them has to be carried through to the others.
 */
#include "uidemo/demo_dialog.h"

#include <cstddef>
#include <cstring>

#include "ui/cluster.h"
#include "ui/history.h"
#include "ui/input_line.h"
#include "ui/scroll_bar.h"
#include "uidemo/demo_commands.h"

namespace uidemo {

namespace {

// The position in these lists is the value in the record: a style's index is its bit number, a
// size's index is the number stored.
const std::vector<std::string> kStyleNames = {"~B~old", "~I~talic", "~U~nderline"};
const std::vector<std::string> kSizeNames = {"S~m~all", "M~e~dium", "~L~arge"};

// An item's text without its hot letter marks.
std::string Plain(const std::string& s) {
  std::string out;
  for (char c : s)
    if (c != '~') out += c;
  return out;
}

// The text of a fixed-width field up to its NUL.
std::string Field(const char* p, std::size_t width) { return std::string(p, strnlen(p, width)); }

}  // namespace

// The list is static because records keep a pointer to it; it has to stay alive as long as any of
// them is used.
std::vector<std::string>& fruitList() {
  static std::vector<std::string> fruits = {
      "Apple",  "Apricot", "Banana",    "Cherry", "Date",  "Fig",   "Grape",
      "Guava",  "Kiwi",    "Lemon",     "Lime",   "Mango", "Melon", "Orange",
      "Papaya", "Peach",   "Pear",      "Plum",   "Quince", "Raspberry"};
  return fruits;
}

// Controls that carry data are inserted in the order of DemoRecord's fields: name, city, style,
// size, fruit. Swapping two of them would break the match between dialog and record. Each control
// is created before its label, which needs the pointer.
ui::Dialog* makeDemoDialog() {
  using ui::Rect;
  auto* d = new ui::Dialog(Rect(0, 0, 60, 17), "Demo dialog");
  d->options |= ui::ofCentered;
  d->helpCtx = hcDemoDialog;
  d->insert(new ui::StaticText(Rect(2, 1, 58, 3),
                               "\x03Quillbox user interface demo\r\nFill in the fields, then press OK."));

  // One less than the field's size leaves room for the NUL: 30 characters here and 20 for the
  // city.
  auto* name = new ui::InputLine(Rect(9, 4, 38, 5), sizeof(DemoRecord::name) - 1);
  d->insert(new ui::Label(Rect(2, 4, 9, 5), "~N~ame", name));
  d->insert(name);
  d->insert(new ui::History(Rect(38, 4, 41, 5), name, kNameHistory));

  auto* city = new ui::InputLine(Rect(9, 6, 38, 7), sizeof(DemoRecord::city) - 1);
  d->insert(new ui::Label(Rect(2, 6, 9, 7), "~C~ity", city));
  d->insert(city);
  d->insert(new ui::History(Rect(38, 6, 41, 7), city, kCityHistory));

  auto* style = new ui::CheckBoxes(Rect(3, 9, 22, 12), kStyleNames);
  d->insert(new ui::Label(Rect(2, 8, 20, 9), "~S~tyle", style));
  d->insert(style);

  auto* size = new ui::RadioButtons(Rect(24, 9, 41, 12), kSizeNames);
  d->insert(new ui::Label(Rect(23, 8, 40, 9), "Si~z~e", size));
  d->insert(size);

  auto* bar = new ui::ScrollBar(Rect(56, 5, 57, 13));
  auto* fruit = new ui::ListBox(Rect(44, 5, 56, 13), 1, bar);
  d->insert(new ui::Label(Rect(43, 4, 56, 5), "~F~ruit", fruit));
  d->insert(bar);
  d->insert(fruit);

  d->insert(new ui::Button(Rect(14, 14, 26, 16), "~O~K", ui::cmOK, ui::bfDefault));
  d->insert(new ui::Button(Rect(32, 14, 44, 16), "Cancel", ui::cmCancel, ui::bfNormal));
  return d;
}

std::vector<std::string> describeRecord(const DemoRecord& record) {
  std::string styles;
  // Tests one bit per name and puts commas only between names: style 5 has bits 0 and 2 set and
  // gives "Bold,Underline".
  for (std::size_t i = 0; i < kStyleNames.size(); ++i)
    if (record.style & (1u << i)) styles += (styles.empty() ? "" : ",") + Plain(kStyleNames[i]);
  ui::ListBoxRecord fruit;
  // The record is packed: the list box's part may sit at any address.
  std::memcpy(&fruit, reinterpret_cast<const char*>(&record) + offsetof(DemoRecord, fruit), sizeof fruit);
  std::string fruitName;
  // A missing list or a selection past its end leaves the name empty, while a size out of range is
  // reported as "?".
  if (fruit.items && fruit.selection < fruit.items->size()) fruitName = (*fruit.items)[fruit.selection];
  return {
      "name=" + Field(record.name, sizeof record.name),
      "city=" + Field(record.city, sizeof record.city),
      "style=" + styles,
      "size=" + (record.size < kSizeNames.size() ? Plain(kSizeNames[record.size]) : std::string("?")),
      "fruit=" + fruitName,
  };
}

}  // namespace uidemo

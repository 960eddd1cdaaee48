#pragma once
// The demonstration dialog: one control of every kind, and the record its
// data exchange fills.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/dialog.h"
#include "ui/list_viewer.h"

namespace uidemo {

// History lists of the dialog's two input lines.
enum : std::uint8_t { kNameHistory = 1, kCityHistory = 2 };

// The data record, laid out as the dialog's controls follow each other:
// two input lines, check boxes, radio buttons, the list box.
#pragma pack(push, 1)
struct DemoRecord {
  char name[31] = {};
  char city[21] = {};
  std::uint16_t style = 0;  // check boxes: bit 0 bold, 1 italic, 2 underline
  std::uint16_t size = 1;   // radio buttons: small, medium, large
  ui::ListBoxRecord fruit;
};
#pragma pack(pop)

// The list the dialog's list box shows.
std::vector<std::string>& fruitList();

// The dialog, with its help context in the dialog range of the status line.
ui::Dialog* makeDemoDialog();

// The record as lines "key=value", the way the end-to-end test reads it.
std::vector<std::string> describeRecord(const DemoRecord& record);

}  // namespace uidemo

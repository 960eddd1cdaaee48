#include "setup/color_groups.h"

#include "config/message_texts.h"

namespace setup {

namespace {

// Consecutive item texts that edit consecutive palette entries.
struct ItemRun {
  int firstText;
  int lastText;
  std::uint8_t firstIndex;
};

struct GroupRow {
  int text;
  std::vector<ItemRun> runs;
};

// Palette entries 15, 23, 32 and 63 are reserved and not offered. Entry 62
// (the disabled cluster) is listed between the items of 60 and 61.
const std::vector<GroupRow>& GroupTable() {
  static const std::vector<GroupRow> table = {
      {136, {{137, 137, 1}}},
      {138, {{139, 144, 2}}},
      {145, {{146, 152, 8}}},
      {153, {{154, 160, 16}}},
      {161, {{162, 169, 24}}},
      {170, {{171, 198, 33}, {364, 364, 62}, {199, 199, 61}}},
      {365, {{366, 387, 64}}},
  };
  return table;
}

}  // namespace

std::vector<ColorGroup> ShellColorGroups() {
  std::vector<ColorGroup> groups;
  for (const GroupRow& row : GroupTable()) {
    ColorGroup group{config::GetText(row.text), {}};
    for (const ItemRun& run : row.runs)
      for (int text = run.firstText; text <= run.lastText; ++text)
        group.items.push_back(
            {config::GetText(text), static_cast<std::uint8_t>(run.firstIndex + text - run.firstText)});
    groups.push_back(std::move(group));
  }
  return groups;
}

}  // namespace setup

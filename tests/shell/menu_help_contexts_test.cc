// Every help context of the shell's menus is listed in data/help/CONTEXTS.md,
// the list from which the help tests check that the shipped help file has
// a topic for each context.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "config/message_texts.h"
#include "shell/shell_menus.h"
#include "ui/menu.h"

namespace shell {
namespace {

std::set<int> ListedContexts() {
  std::ifstream list(std::string(QB_SOURCE_DIR) + "/data/help/CONTEXTS.md");
  std::set<int> contexts;
  std::string line;
  while (std::getline(list, line))
    if (line.starts_with("| ") && line.size() > 2 && std::isdigit(static_cast<unsigned char>(line[2])))
      contexts.insert(std::stoi(line.substr(2)));
  return contexts;
}

void CollectContexts(const ui::Menu& menu, const std::string& path, std::set<std::pair<int, std::string>>& out) {
  for (const auto& item : menu.items) {
    if (item->isSeparator()) continue;
    const std::string where = path + "/" + item->name;
    if (item->helpCtx != ui::hcNoContext) out.insert({item->helpCtx, where});
    if (item->subMenu) CollectContexts(*item->subMenu, where, out);
  }
}

TEST(MenuHelpContextsTest, EveryContextOfTheMenusIsListed) {
  ASSERT_EQ(config::LoadTextFile(std::string(QB_SOURCE_DIR) + "/data/QUILLBOX.TXT"), 0);
  std::unique_ptr<ui::MenuBar> bar(BuildMenuBar(ui::Rect(0, 0, 80, 25)));
  std::set<std::pair<int, std::string>> used;
  CollectContexts(*bar->menu, "", used);
  ForgetToolsSubmenu();
  config::UnloadTextFile();
  const std::set<int> listed = ListedContexts();
  EXPECT_GT(used.size(), 40u);
  for (const auto& [context, where] : used) EXPECT_TRUE(listed.contains(context)) << where << " has context " << context;
  // The context of the status line while a window is moved, and the help window's.
  EXPECT_TRUE(listed.contains(ui::hcDragging));
  EXPECT_TRUE(listed.contains(5));
}

}  // namespace
}  // namespace shell

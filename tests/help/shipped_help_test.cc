// The help file the build makes from the shipped sources: named as the
// shipped configuration names it, its index sorted, its references sound.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "config/message_texts.h"
#include "help/help_file.h"
#include "help/help_numbers.h"
#include "help_test_support.h"

namespace help {
namespace {

const std::string kShippedHelp = std::string(QB_BINARY_DIR) + "/bin/data/QUILLBOX.HLP";

struct ShippedHelpTest : ::testing::Test {
  void SetUp() override { testing::LoadShippedTexts(); }
  void TearDown() override { config::UnloadTextFile(); }
  HelpFile file{kShippedHelp};

  bool exists(int topic) {
    std::unique_ptr<HelpTopic> t = file.GetTopic(topic);
    t->SetWidth(58);
    return t->GetLine(1) != config::GetText(kTextNoHelp);
  }
};

TEST_F(ShippedHelpTest, ConfigurationNamesTheBuiltFile) {
  std::ifstream config(std::string(QB_SOURCE_DIR) + "/data/QUILLBOX.CFG");
  std::string line, helpfile;
  while (std::getline(config, line))
    if (line.starts_with("Helpfile=")) helpfile = line.substr(9);
  EXPECT_EQ(helpfile, "#QUILLBOX_DATA!/QUILLBOX.HLP");
  EXPECT_FALSE(file.Modified());
  EXPECT_TRUE(exists(kHelpIndexTopic));
  EXPECT_TRUE(exists(hcHelpWindow));
}

TEST_F(ShippedHelpTest, EveryReferenceLeadsToATopic) {
  for (int n = 0; n < file.Index().Count(); ++n) {
    if (file.Index().Position(n) <= 0) continue;
    std::unique_ptr<HelpTopic> topic = file.GetTopic(n);
    topic->SetWidth(58);
    for (int i = 1; i <= topic->NumRefs(); ++i) {
      SCOPED_TRACE("topic " + std::to_string(n) + ", reference " + std::to_string(i));
      EXPECT_TRUE(exists(topic->GetCrossRef(i).Topic));
    }
  }
}

TEST_F(ShippedHelpTest, IndexFindsControlWordsInOrder) {
  std::unique_ptr<HelpTopic> index = file.GetTopic(kHelpIndexTopic);
  index->SetWidth(58);
  std::vector<std::string> shown;
  for (int i = 1; i <= index->NumRefs(); ++i) {
    const CrossRefPlace place = index->GetCrossRef(i);
    shown.push_back(index->GetLine(place.Line).substr(static_cast<std::size_t>(place.Column),
                                                      static_cast<std::size_t>(place.Length)));
  }
  // In the order the index sorter gives, whatever the source's order.
  EXPECT_EQ(shown, (std::vector<std::string>{"\\includegraphics", "\\section", "\\subsection", "Using help"}));
  for (const char* word : {"\\section", "\\includegraphics"}) {
    SCOPED_TRACE(word);
    const RefMatch match = index->FindRef(word);
    ASSERT_TRUE(match.Exact);
    std::unique_ptr<HelpTopic> entry = file.GetTopic(index->GetCrossRef(match.Index).Topic);
    entry->SetWidth(58);
    EXPECT_EQ(entry->GetLine(1), word);
  }
}

}  // namespace
}  // namespace help

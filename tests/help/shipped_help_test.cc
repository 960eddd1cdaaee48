// The help file the build makes from the shipped sources: named as the
// shipped configuration names it, its index sorted, its references sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "config/message_texts.h"
#include "config/text_numbers.h"
#include "help/help_file.h"
#include "help/help_numbers.h"
#include "help/show_help.h"
#include "help_test_support.h"

namespace help {
namespace {

const std::string kShippedHelp = std::string(QB_BINARY_DIR) + "/bin/data/QUILLBOX.HLP";

struct ShippedHelpTest : ::testing::Test {
  void SetUp() override { testing::LoadShippedTexts(); }
  void TearDown() override { config::UnloadTextFile(); }
  HelpFile file{kShippedHelp};

  // The texts the references of a topic show, in topic order.
  static std::vector<std::string> shownTexts(HelpTopic& topic) {
    std::vector<std::string> shown;
    for (int i = 1; i <= topic.numRefs(); ++i) {
      const CrossRefPlace place = topic.getCrossRef(i);
      shown.push_back(topic.getLine(place.line).substr(static_cast<std::size_t>(place.column),
                                                       static_cast<std::size_t>(place.length)));
    }
    return shown;
  }

  bool exists(int topic) {
    std::unique_ptr<HelpTopic> t = file.getTopic(topic);
    t->setWidth(58);
    return t->getLine(1) != config::GetText(kTextNoHelp);
  }
};

TEST_F(ShippedHelpTest, ConfigurationNamesTheBuiltFile) {
  std::ifstream config(std::string(QB_SOURCE_DIR) + "/data/QUILLBOX.CFG");
  std::string line, helpfile;
  while (std::getline(config, line))
    if (line.starts_with("Helpfile=")) helpfile = line.substr(9);
  EXPECT_EQ(helpfile, "#QUILLBOX_DATA!/QUILLBOX.HLP");
  EXPECT_FALSE(file.modified());
  EXPECT_TRUE(exists(hcHelpIndex));
  EXPECT_TRUE(exists(hcHelpWindow));
}

TEST_F(ShippedHelpTest, EveryReferenceLeadsToATopic) {
  for (int n = 0; n < file.index().count(); ++n) {
    if (file.index().position(n) <= 0) continue;
    std::unique_ptr<HelpTopic> topic = file.getTopic(n);
    topic->setWidth(58);
    for (int i = 1; i <= topic->numRefs(); ++i) {
      SCOPED_TRACE("topic " + std::to_string(n) + ", reference " + std::to_string(i));
      EXPECT_TRUE(exists(topic->getCrossRef(i).topic));
    }
  }
}

TEST_F(ShippedHelpTest, IndexFindsControlWordsInOrder) {
  std::unique_ptr<HelpTopic> index = file.getTopic(hcHelpIndex);
  index->setWidth(58);
  std::vector<std::string> shown = shownTexts(*index);
  // In the order the index sorter gives, whatever the source's order:
  // without regard to case or a leading backslash.
  auto at = [&](const std::string& text) { return std::find(shown.begin(), shown.end(), text) - shown.begin(); };
  EXPECT_LT(at("\\includegraphics"), at("\\section"));
  EXPECT_LT(at("\\section"), at("\\subsection"));
  EXPECT_LT(at("\\subsection"), at("Using help"));
  EXPECT_LT(at("Using help"), at("vantord"));
  for (const char* word : {"\\section", "\\includegraphics", "itemize", "\\\\"}) {
    SCOPED_TRACE(word);
    const RefMatch match = index->findRef(word);
    ASSERT_TRUE(match.exact);
    std::unique_ptr<HelpTopic> entry = file.getTopic(index->getCrossRef(match.index).topic);
    entry->setWidth(58);
    EXPECT_EQ(entry->getLine(1), word);
  }
}

// Ctrl-F1 looks the word up with findRef: every entry of the index must be
// found by its own text, so no entry may hide behind a longer one.
TEST_F(ShippedHelpTest, EveryIndexEntryIsFoundByItsText) {
  std::unique_ptr<HelpTopic> index = file.getTopic(hcHelpIndex);
  index->setWidth(58);
  const std::vector<std::string> shown = shownTexts(*index);
  ASSERT_GT(shown.size(), 500u);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(shown[i]);
    const RefMatch match = index->findRef(shown[i]);
    EXPECT_TRUE(match.exact);
    EXPECT_EQ(match.index, static_cast<int>(i) + 1);
  }
}

// Every name of a topic of the LaTeX command reference is an entry of the
// index, so that Ctrl-F1 on it in the editor opens the topic.
TEST_F(ShippedHelpTest, EveryLaTeXTopicNameIsInTheIndex) {
  std::unique_ptr<HelpTopic> index = file.getTopic(hcHelpIndex);
  index->setWidth(58);
  const std::vector<std::string> shown = shownTexts(*index);
  const std::set<std::string> entries(shown.begin(), shown.end());
  int names = 0;
  for (const auto& source : std::filesystem::directory_iterator(std::string(QB_SOURCE_DIR) + "/data/help")) {
    const std::string file = source.path().filename().string();
    if (!file.starts_with("latex") || source.path().extension() != ".txt") continue;
    std::ifstream in(source.path());
    std::string line;
    while (std::getline(in, line)) {
      if (!line.starts_with(".topic ")) continue;
      std::string name = line.substr(7);
      while (!name.empty() && (name.back() == ' ' || name.back() == '\r')) name.pop_back();
      if (name.find('=') != std::string::npos) continue;  // a numbered topic names a place of the shell
      SCOPED_TRACE(file + ": " + name);
      EXPECT_TRUE(entries.contains(name));
      ++names;
    }
  }
  EXPECT_GE(names, 200);
}

// Topics that once taught something wrong: each shows what is true (the
// hint markers as the message file has them, among others) and no longer
// what was not.
TEST_F(ShippedHelpTest, TopicsTeachWhatIsTrue) {
  std::unique_ptr<HelpTopic> index = file.getTopic(hcHelpIndex);
  index->setWidth(58);
  // The lines of the topic the index lists under entry, or none.
  const auto linesOf = [&](const std::string& entry) {
    std::vector<std::string> lines;
    const RefMatch match = index->findRef(entry);
    if (!match.exact) return lines;
    std::unique_ptr<HelpTopic> topic = file.getTopic(index->getCrossRef(match.index).topic);
    topic->setWidth(250);  // a paragraph on one line, so that no text is split
    for (int i = 1; i <= topic->numLines(); ++i) lines.push_back(topic->getLine(i));
    return lines;
  };
  struct Case {
    const char* name;
    std::string entry, text;
    bool shown;
  } cases[] = {
      {"the format marker", "Hint lines", config::GetText(config::kTextFormatHint), true},
      {"the configuration marker", "Hint lines", config::GetText(config::kTextConfigHint), true},
      {"no old format marker", "Hint lines", "%Format", false},
      {"no old configuration marker", "Hint lines", "%Config:", false},
      {"\\begin: the optional argument first", "\\begin", "\\begin{name}[optional]{argument}", true},
      {"\\begin: no optional argument last", "\\begin", "{argument}[optional]", false},
      {"\\includegraphics* clips", "\\includegraphics*", "starred form clips", true},
      {"\\vdots in text too", "\\vdots", "\\vdots gives vertical dots, in text and in math", true},
      {"the math unit", "Lengths and units", "  mu  math unit", true},
      {"the pixel", "Lengths and units", "  px  pixel", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.text.empty());
    const std::vector<std::string> lines = linesOf(c.entry);
    ASSERT_FALSE(lines.empty()) << "the index has no entry " << c.entry;
    const bool shown = std::any_of(lines.begin(), lines.end(),
                                   [&](const std::string& line) { return line.find(c.text) != std::string::npos; });
    EXPECT_EQ(shown, c.shown);
  }
}

// CONTEXTS.md lists every help context of the shell; each needs a topic.
TEST_F(ShippedHelpTest, EveryHelpContextHasATopic) {
  std::ifstream list(std::string(QB_SOURCE_DIR) + "/data/help/CONTEXTS.md");
  ASSERT_TRUE(list.good());
  std::string line;
  int contexts = 0;
  while (std::getline(list, line)) {
    if (!line.starts_with("| ") || line.size() < 3 || !std::isdigit(static_cast<unsigned char>(line[2]))) continue;
    const int context = std::stoi(line.substr(2));
    SCOPED_TRACE("help context " + std::to_string(context));
    EXPECT_TRUE(exists(context));
    ++contexts;
  }
  EXPECT_GT(contexts, 100);
}

// The contexts of the dialogs and views are named in config/help_contexts.h
// (and nowhere else): each of them needs its row in CONTEXTS.md and a topic,
// or F1 in that place shows the invalid-topic text.
TEST_F(ShippedHelpTest, EveryNamedHelpContextIsListedAndHasATopic) {
  std::ifstream header(std::string(QB_SOURCE_DIR) + "/src/config/help_contexts.h");
  std::ifstream list(std::string(QB_SOURCE_DIR) + "/data/help/CONTEXTS.md");
  ASSERT_TRUE(header.good());
  ASSERT_TRUE(list.good());
  std::set<int> listed;
  std::string line;
  while (std::getline(list, line))
    if (line.starts_with("| ") && line.size() > 2 && std::isdigit(static_cast<unsigned char>(line[2])))
      listed.insert(std::stoi(line.substr(2)));
  // Enumerator lines: "  hcName = 12," or "  kHelpName = 145,  // ...".
  int named = 0;
  while (std::getline(header, line)) {
    const std::size_t start = line.find_first_not_of(' ');
    const std::size_t equals = line.find(" = ");
    if (start == std::string::npos || equals == std::string::npos) continue;
    const std::string name = line.substr(start, equals - start);
    if (!name.starts_with("hc") && !name.starts_with("kHelp")) continue;
    const int context = std::stoi(line.substr(equals + 3));
    SCOPED_TRACE(name + " = " + std::to_string(context));
    if (context != hcHelpIndex) {
      EXPECT_TRUE(listed.contains(context));
    }
    EXPECT_TRUE(exists(context));
    ++named;
  }
  EXPECT_GT(named, 90);
}

// The completion takes the help index's control words, environments and
// packages, each by what the index marks it as; the shell's own entries
// are none of them.
TEST_F(ShippedHelpTest, TheIndexGivesTheCompletionItsWords) {
  SetHelpFileNameExpander([](const std::string&) { return kShippedHelp; });
  const std::vector<editor::HelpIndexWord> words = HelpIndexWords();
  SetHelpFileNameExpander(nullptr);
  auto kindOf = [&words](const std::string& word) {
    for (const editor::HelpIndexWord& w : words)
      if (w.word == word) return w.kind;
    return editor::CompletionKind::kNone;
  };
  struct Case {
    const char* word;
    editor::CompletionKind kind;
  } cases[] = {
      {"\\section", editor::CompletionKind::kControlWord},
      {"itemize", editor::CompletionKind::kEnvironment},
      {"minipage", editor::CompletionKind::kEnvironment},
      {"amsthm", editor::CompletionKind::kPackage},
      {"Cascade", editor::CompletionKind::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(kindOf(c.word), c.kind);
  }
}

}  // namespace
}  // namespace help

/*
 * Checks the building blocks of the configuration: a length-limited string, owning entry lists
 * with lookup and replacement, copying and comparing whole settings, and picking the selected
 * printer or format. These tests work on local objects. The reset test instead changes the shared
 * config::settings() object and then calls ResetSettings(), so it also leaves the defaults behind.
 */
#include "config/settings.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using config::EntryList;
using config::ProgramEntry;

std::unique_ptr<ProgramEntry> Entry(const char* name, const char* program = "") {
  auto entry = std::make_unique<ProgramEntry>();
  entry->Name = name;
  entry->Program = program;
  return entry;
}

TEST(BoundedStringTest, CutsAtItsWidthAndKeepsTheStoredForm) {
  platform::BoundedString<5> s = "abcdefgh";
  EXPECT_EQ(s, "abcde");
  EXPECT_FALSE(s.assign("123456"));
  EXPECT_TRUE(s.assign("12"));
  auto stored = s.storedForm();
  EXPECT_EQ(stored[0], 2);
  EXPECT_EQ(stored[1], '1');
  // The string held five characters before "12", so a zero here shows that the byte after the text
  // is cleared, not left over.
  EXPECT_EQ(stored[3], 0);
  stored[0] = 200;  // a damaged length byte
  // A length of 200 cannot fit the width of 5, so loading limits it to 5 instead of trusting the
  // byte.
  s.loadStoredForm(stored);
  EXPECT_EQ(s.size(), 5u);
}

TEST(EntryListTest, FindEntryMatchesExactlyFromTheEnd) {
  EntryList<ProgramEntry> list;
  list.append(Entry("TeX", "first"));
  list.append(Entry("tex"));
  list.append(Entry("TeX", "last"));
  // Both index 0 and index 2 match; searching from the end finds 2.
  EXPECT_EQ(config::FindEntry(list, "TeX"), 2);
  EXPECT_EQ(config::FindEntry(list, "tex"), 1);
  EXPECT_EQ(config::FindEntry(list, "TEX"), -1);
  EXPECT_EQ(config::FindEntry(list, ""), -1);
}

TEST(EntryListTest, InsertOrReplaceKeepsPositionOfTheOldEntry) {
  EntryList<ProgramEntry> list;
  EXPECT_EQ(config::InsertOrReplace(list, Entry("A", "1")), 0);
  EXPECT_EQ(config::InsertOrReplace(list, Entry("B")), 1);
  EXPECT_EQ(config::InsertOrReplace(list, Entry("A", "2")), 0);
  ASSERT_EQ(list.size(), 2);
  EXPECT_EQ(list.at(0)->Program, "2");
  EXPECT_EQ(list.at(1)->Name, "B");
  // One past the end and negative indexes both give null, so callers need no range check of their
  // own.
  EXPECT_EQ(list.at(2), nullptr);
  EXPECT_EQ(list.at(-1), nullptr);
}

TEST(EntryListTest, CopiesAreDeepAndCompareByValue) {
  config::Settings a;
  a.ToolList.append(Entry("T", "x"));
  a.ProgramSlots.set(config::kSlotShell, Entry("Sh"));
  config::Settings b = a;
  EXPECT_EQ(a, b);
  EXPECT_NE(a.ToolList.at(0), b.ToolList.at(0));
  b.ToolList.at(0)->Program = "y";
  EXPECT_NE(a, b);
  // Makes the two equal again, so that the emptied slot alone accounts for the next difference.
  b = a;
  b.ProgramSlots.set(config::kSlotShell, nullptr);
  EXPECT_NE(a, b);
}

TEST(SettingsTest, SelectedEntriesOfEmptyOrShortListsAreNone) {
  config::Settings s;
  s.CurrentPrinter = 0;
  EXPECT_EQ(config::CurrentPrinterEntry(s), nullptr);
  EXPECT_EQ(config::CurrentFormatEntry(s), nullptr);
  s.PrinterList.append(Entry("P"));
  EXPECT_NE(config::CurrentPrinterEntry(s), nullptr);
  s.CurrentPrinter = 1;
  EXPECT_EQ(config::CurrentPrinterEntry(s), nullptr);
  s.CurrentPrinter = -1;
  EXPECT_EQ(config::CurrentPrinterEntry(s), nullptr);
}

TEST(SettingsTest, ResetRestoresDefaults) {
  config::settings().TeXDir = "/opt/tex";
  config::settings().ToolList.append(Entry("T"));
  config::ResetSettings();
  EXPECT_EQ(config::settings(), config::Settings());
  EXPECT_EQ(config::settings().MFjobFile, "%PBp.mfj");
  EXPECT_EQ(config::settings().EditorFlags, 0x0201);
  EXPECT_EQ(config::settings().CharClassTable['%'], config::kClassComment);
  EXPECT_EQ(config::settings().CharClassTable[225], config::kClassLetter);
  EXPECT_EQ(config::settings().CharClassTable[0], config::kClassOther);
  EXPECT_EQ(config::settings().CharClassTable['\t'], config::kClassBlank);
}

}  // namespace

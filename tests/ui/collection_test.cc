/*
 * Fills owning and non-owning collections, plain and sorted, with Counted entries and compares
 * their order, the indexes returned and the number of entries alive. That number is one static
 * counter: SetUp sets it to zero and TearDown expects zero again, so a leaked entry fails its test
 * even when the body does not look. Names flattens a collection for comparison, and nameOf
 * supplies the key for sorted ones.
 */
#include "ui/collection.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace ui {
namespace {

// An entry that counts how many of its kind are alive, so a test sees
// exactly when a collection disposes one.
struct Counted {
  static inline int alive = 0;
  explicit Counted(std::string n) : name(std::move(n)) { ++alive; }
  ~Counted() { --alive; }
  // Without copies, each change of alive is a real creation or disposal.
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
  std::string name;
};

class CollectionTest : public ::testing::Test {
 protected:
  void SetUp() override { Counted::alive = 0; }
  void TearDown() override { EXPECT_EQ(Counted::alive, 0); }
};

std::vector<std::string> Names(const auto& collection) {
  std::vector<std::string> result;
  for (const Counted* item : collection) result.push_back(item ? item->name : "(null)");
  return result;
}

// The view points into the entry's own name, so it holds only while the entry lives.
auto nameOf = [](const Counted& c) { return std::string_view(c.name); };

TEST_F(CollectionTest, OwningCollectionDisposesExactlyWhenFreedReplacedOrDestroyed) {
  {
    Collection<Counted> list;
    EXPECT_EQ(list.insert(std::make_unique<Counted>("a")), 0);
    EXPECT_EQ(list.insert(std::make_unique<Counted>("c")), 1);
    // Inserting at 1 moves c up to index 2.
    EXPECT_EQ(list.insertAt(1, std::make_unique<Counted>("b")), 1);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Counted::alive, 3);

    // Remove hands the entry over; it lives until the caller drops it.
    Counted* b = list.at(1);
    std::unique_ptr<Counted> taken = list.remove(b);
    EXPECT_EQ(taken.get(), b);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(Counted::alive, 3);
    taken.reset();
    EXPECT_EQ(Counted::alive, 2);

    // Free disposes at once; so does replacing.
    list.free(list.at(0));
    EXPECT_EQ(Counted::alive, 1);
    // d comes and c goes, so the count stays at 1.
    EXPECT_TRUE(list.replaceAt(0, std::make_unique<Counted>("d")));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"d"}));
    EXPECT_EQ(Counted::alive, 1);
    // d and e are still in the list at the closing brace, so its destructor must dispose both.
    list.insert(std::make_unique<Counted>("e"));
  }
  EXPECT_EQ(Counted::alive, 0);
}

TEST_F(CollectionTest, RefusedInsertionLeavesTheEntryWithTheCaller) {
  Collection<Counted> list;
  auto entry = std::make_unique<Counted>("x");
  // std::move only offers the entry; a refused call must not take it, which is why one entry
  // serves all these calls. Index 1 lies past the end of an empty list.
  EXPECT_EQ(list.insertAt(1, std::move(entry)), -1);
  EXPECT_EQ(list.insertAt(-1, std::move(entry)), -1);
  EXPECT_FALSE(list.replaceAt(0, std::move(entry)));
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->name, "x");

  SortedCollection<Counted, std::string_view> sorted(nameOf);
  sorted.insert(std::make_unique<Counted>("x"));
  // Duplicates are refused by default, and an equal x is already there.
  EXPECT_EQ(sorted.insert(std::move(entry)), -1);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(sorted.insert(nullptr), -1);
}

TEST_F(CollectionTest, NonOwningCollectionNeverDisposes) {
  Counted a("a"), b("b");
  {
    PointerCollection<Counted> view;
    view.insert(&a);
    view.insert(&b);
    view.insert(nullptr);  // an empty slot is allowed
    EXPECT_EQ(view.remove(&a), &a);
    EXPECT_EQ(Names(view), (std::vector<std::string>{"b", "(null)"}));
    view.removeAll();
    EXPECT_TRUE(view.empty());
    // Something must be left in view when it is destroyed, to show that its destructor disposes
    // nothing.
    view.insert(&a);
  }
  EXPECT_EQ(Counted::alive, 2);

  // A non-owning sorted view over entries another collection owns.
  Collection<Counted> owner;
  for (const char* n : {"m", "b", "x"}) owner.insert(std::make_unique<Counted>(n));
  {
    SortedPointerCollection<Counted, std::string_view> byName(nameOf);
    owner.forEach([&](Counted& c) { byName.insert(&c); });
    EXPECT_EQ(Names(byName), (std::vector<std::string>{"b", "m", "x"}));
  }
  // The three in owner plus a and b on the stack.
  EXPECT_EQ(Counted::alive, 5);
}

TEST_F(CollectionTest, LookupOutsideTheCollectionIsHarmless) {
  Collection<Counted> list;
  list.insert(std::make_unique<Counted>("a"));
  Counted stranger("s");
  EXPECT_EQ(list.at(-1), nullptr);
  EXPECT_EQ(list.at(1), nullptr);
  EXPECT_EQ(list.indexOf(&stranger), -1);
  EXPECT_EQ(list.remove(&stranger), nullptr);
  // stranger lives on the stack, so deleting it would be invalid; an entry that is not in the list
  // must be ignored.
  list.free(&stranger);
  list.freeAt(7);
  EXPECT_EQ(list.count(), 1);
}

TEST_F(CollectionTest, FirstThatAndLastThat) {
  Collection<Counted> list;
  for (const char* n : {"ab", "b", "ac", "c"}) list.insert(std::make_unique<Counted>(n));
  // The list now has five slots, yet forEach below visits four.
  list.insertAt(1, nullptr);  // skipped by the walks
  auto startsWithA = [](const Counted& c) { return c.name[0] == 'a'; };
  EXPECT_EQ(list.firstThat(startsWithA)->name, "ab");
  EXPECT_EQ(list.lastThat(startsWithA)->name, "ac");
  EXPECT_EQ(list.firstThat([](const Counted& c) { return c.name == "z"; }), nullptr);
  int visited = 0;
  list.forEach([&](Counted&) { ++visited; });
  EXPECT_EQ(visited, 4);
}

TEST_F(CollectionTest, SortedInsertKeepsOrderAndHandlesDuplicates) {
  // In the refused case the second b and the second f give -1. When allowed, the second b goes
  // behind the first at index 1, and the last f lands at 5, behind the other f.
  struct Case {
    Duplicates duplicates;
    std::vector<std::string> inserted;
    std::vector<std::string> expectedOrder;
    std::vector<int> expectedIndex;  // result of each insert
  };
  const Case cases[] = {
      {Duplicates::kRefused, {"d", "b", "f", "b", "a", "f"}, {"a", "b", "d", "f"}, {0, 0, 2, -1, 0, -1}},
      {Duplicates::kAllowed, {"d", "b", "f", "b", "a", "f"}, {"a", "b", "b", "d", "f", "f"}, {0, 0, 2, 1, 0, 5}},
      {Duplicates::kRefused, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SortedCollection<Counted, std::string_view> sorted(nameOf, c.duplicates);
    std::vector<int> indices;
    for (const std::string& n : c.inserted) indices.push_back(sorted.insert(std::make_unique<Counted>(n)));
    EXPECT_EQ(indices, c.expectedIndex);
    EXPECT_EQ(Names(sorted), c.expectedOrder);
  }
}

TEST_F(CollectionTest, EqualKeysKeepInsertionOrder) {
  // Entries with equal keys: the later one goes after the earlier ones.
  SortedCollection<Counted, char> byInitial([](const Counted& c) { return c.name[0]; },
                                            Duplicates::kAllowed);
  for (const char* n : {"b1", "a1", "b2", "a2", "b3"}) byInitial.insert(std::make_unique<Counted>(n));
  EXPECT_EQ(Names(byInitial), (std::vector<std::string>{"a1", "a2", "b1", "b2", "b3"}));
  // Among equal keys find gives the first.
  EXPECT_EQ(byInitial.find('b')->name, "b1");
}

TEST_F(CollectionTest, SearchFindsFirstEntryNotLessThanKey) {
  SortedCollection<Counted, std::string_view> sorted(nameOf, Duplicates::kAllowed);
  for (const char* n : {"BETA", "ALPHA", "GAMMA", "BETA"}) sorted.insert(std::make_unique<Counted>(n));
  // The entries lie as ALPHA, BETA, BETA, GAMMA. index is set even when nothing matches: B sorts
  // before BETA and gives 1, ZETA gives 4, the count.
  struct Case {
    std::string_view key;
    bool found;
    int index;
  };
  const Case cases[] = {
      {"ALPHA", true, 0}, {"BETA", true, 1},  {"B", false, 1}, {"A", false, 0},
      {"ZETA", false, 4}, {"GAMMA", true, 3}, {"", false, 0},
  };
  for (const Case& c : cases) {
    int index = -1;
    EXPECT_EQ(sorted.search(c.key, index), c.found) << c.key;
    EXPECT_EQ(index, c.index) << c.key;
  }
  int index = -1;
  EXPECT_FALSE(sorted.search("ALPHA", index, 1));  // only from entry 1 on
  EXPECT_EQ(index, 1);
}

TEST_F(CollectionTest, CustomCompareDecidesOrderAndEquality) {
  // Descending by length: names of one length count as equal.
  SortedCollection<Counted, std::string_view> byLength(
      nameOf, Duplicates::kRefused,
      [](std::string_view a, std::string_view b) { return b.size() <=> a.size(); });
  for (const char* n : {"aa", "b", "cccc", "dd", "eee"}) byLength.insert(std::make_unique<Counted>(n));
  // dd is missing because aa already has length 2, and xx finds aa for the same reason.
  EXPECT_EQ(Names(byLength), (std::vector<std::string>{"cccc", "eee", "aa", "b"}));
  EXPECT_EQ(byLength.find("xx")->name, "aa");
}

}  // namespace
}  // namespace ui

/*
 * Checks that object trees survive being written to bytes and read back, and that damaged or wrong
 * streams are refused without leaving objects behind. The test objects store themselves through
 * ObjectWriter and ObjectReader and describe themselves as text, so that trees can be compared as
 * strings, with references shown as sibling indexes. The fixture registers the two main types,
 * resets the count of living objects before each test and expects it to be zero after it.
 * Malformed input is put together by hand from primitive writes, since the writer refuses some of
 * it as objects.
 */
#include "ui/object_stream.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/scratch_directory.h"
#include "support/test_files.h"

namespace ui {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Members = std::vector<std::unique_ptr<struct Node>>;

// Test objects count how many are alive, so every test can check that a
// refused stream leaves nothing behind.
struct Node : Streamable {
  static inline int alive = 0;
  Node() { ++alive; }
  ~Node() override { --alive; }
  // A readable form of the object; references show as the index of the
  // sibling they point at, "#?" for a pointer to anything else.
  virtual std::string describe(const Members& siblings) const = 0;
};

// Compares addresses only and never looks through peer, so even a pointer to a destroyed object
// can be reported. Null members keep their index, so the numbers match the positions in the group.
std::string RefText(const Members& siblings, const Node* peer) {
  if (!peer) return "-";
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == peer) return "#" + std::to_string(i);
  return "#?";
}

// A leaf view: a number the record checks, a short text, a blob, a link to
// another leaf of its group (as a label is linked to its control), and an
// attachment object stored inside its record that is no member of the group
// (as a help viewer stores its help file).
struct Leaf : Node {
  static constexpr std::uint16_t kId = 901;
  // Applied only on reading; write() stores a longer text without complaint.
  static constexpr std::size_t kMaxText = 20;
  std::int16_t number = 0;
  std::string text;
  Bytes blob;
  Leaf* link = nullptr;
  std::unique_ptr<Leaf> attachment;

  Leaf() = default;
  Leaf(std::int16_t n, std::string t, Bytes b = {}) : number(n), text(std::move(t)), blob(std::move(b)) {}

  std::uint16_t streamTypeId() const override { return kId; }
  // The type id is not written here: writeObject() puts it before the record. The order of the
  // fields must match read() and the hand-made leafRecord below.
  void write(ObjectWriter& out) const override {
    out.writeI16(number);
    out.writeString(text);
    out.writeU16(static_cast<std::uint16_t>(blob.size()));
    out.writeBytes(blob);
    // The link must point to a member of the group that is open at this moment, or be null.
    out.writePeerRef(link);
    out.writeObject(attachment.get());
  }
  // Nothing is checked between the fields, since after a failure the reader gives zero values and
  // keeps its first status. The range check at the end is the record's own verdict: a number of
  // 5000 makes the whole stream bad data.
  bool read(ObjectReader& in) override {
    number = in.readI16();
    text = in.readString(kMaxText);
    blob = in.readBytes(in.readU16());
    // A link may point to a member that has not been read yet, so the reader gets the address of
    // the field to fill in later. The leaf must therefore stay where it is until the group ends.
    in.readPeerRef(&link);
    attachment = in.readObjectAs<Leaf>();
    return number >= -1000 && number <= 1000;
  }
  // An attachment is described without siblings, so a link inside it would show as "#?".
  std::string describe(const Members& siblings) const override {
    return "Leaf(" + std::to_string(number) + ",'" + text + "'," + std::to_string(blob.size()) +
           ",link=" + RefText(siblings, link) + (attachment ? "+" + attachment->describe({}) : "") + ")";
  }
};

// A window-like group: a title, owned members (null allowed) that may refer
// to each other, and a reference to one of its own members (as a window
// refers to its editor).
struct Box : Node {
  static constexpr std::uint16_t kId = 902;
  std::string title;
  Members members;
  // Points into members and owns nothing.
  Node* focus = nullptr;

  Box() = default;
  explicit Box(std::string t) : title(std::move(t)) {}
  template <class T>
  T* add(std::unique_ptr<T> member) {
    // The pointer stays good when members grows, because only the owning pointers move and not the
    // objects.
    T* raw = member.get();
    members.push_back(std::move(member));
    return raw;
  }

  std::uint16_t streamTypeId() const override { return kId; }
  // The group must be open while the members and focus are written, because their references are
  // stored as positions in its list.
  void write(ObjectWriter& out) const override {
    out.writeString(title);
    out.writeU16(static_cast<std::uint16_t>(members.size()));
    std::vector<const Streamable*> list;
    // Null members go into the list too; without them later members would get other positions than
    // they have on reading.
    for (const auto& m : members) list.push_back(m.get());
    out.beginGroup(list);
    for (const auto& m : members) out.writeObject(m.get());
    out.writePeerRef(focus);
    out.endGroup();
  }
  bool read(ObjectReader& in) override {
    title = in.readString();
    const std::uint16_t count = in.readU16();
    in.beginGroup();
    // Without the ok() test a damaged count of 0xFFFF would go on adding null members long after
    // the data has ended.
    for (std::uint16_t i = 0; i < count && in.ok(); ++i) members.push_back(in.readObjectAs<Node>());
    in.readPeerRef(&focus);
    // The references can only be settled once all members are there, so the result of endGroup()
    // decides whether the record is accepted.
    return in.endGroup();
  }
  std::string describe(const Members&) const override {
    std::string s = "Box('" + title + "'){";
    for (const auto& m : members) s += (m ? m->describe(members) : "null") + ";";
    return s + "}focus=" + RefText(members, focus);
  }
};

// The cast relies on the top object being a Node, as all the types registered in these tests are.
std::string DescribeTop(const Streamable* object) {
  return object ? static_cast<const Node*>(object)->describe({}) : "null";
}

// The small desktop every round trip uses: a window with leaves linking to
// each other across a null member, and a nested group with its own links.
std::unique_ptr<Box> SampleWindow() {
  auto window = std::make_unique<Box>("Main");
  Leaf* first = window->add(std::make_unique<Leaf>(1, "first"));
  first->attachment = std::make_unique<Leaf>(2, "attached");
  // The null takes index 1, so third is #2 and inner is #3.
  window->members.push_back(nullptr);
  Leaf* third = window->add(std::make_unique<Leaf>(-5, "third", Bytes{1, 2, 3}));
  Box* inner = window->add(std::make_unique<Box>("inner"));
  Leaf* x = inner->add(std::make_unique<Leaf>(7, "x"));
  Leaf* y = inner->add(std::make_unique<Leaf>(8, "y"));
  x->link = y;
  inner->focus = x;
  // These two links form a cycle, one pointing forward to #2 and one back to #0, so both
  // directions are tested.
  first->link = third;
  third->link = first;
  window->add(std::make_unique<Leaf>(9, ""))->link = third;
  window->focus = inner;
  return window;
}

class ObjectStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starts the count afresh, so that objects left by one failed test do not fail the next.
    Node::alive = 0;
    registry.registerType<Leaf>(Leaf::kId);
    registry.registerType<Box>(Box::kId);
  }
  // Runs after the locals of the test body are destroyed, so whatever still lives here has leaked.
  void TearDown() override { EXPECT_EQ(Node::alive, 0); }

  // Expects the writer to stay ok even for malformed streams: these consist of valid primitive
  // writes in a wrong arrangement, which only the reader can object to.
  static Bytes build(const std::function<void(ObjectWriter&)>& steps) {
    MemoryOutputStream out;
    ObjectWriter writer(out);
    steps(writer);
    EXPECT_TRUE(writer.ok());
    return out.bytes();
  }
  static Bytes store(const Streamable* object) {
    return build([&](ObjectWriter& w) { w.writeObject(object); });
  }

  // Reads one object from bytes; the status lands in status.
  std::unique_ptr<Streamable> load(const Bytes& bytes, StreamStatus& status) {
    // Both the input and the reader are gone when the object is returned, so the tree must not
    // depend on either.
    MemoryInputStream in(bytes);
    ObjectReader reader(in, registry);
    std::unique_ptr<Streamable> object = reader.readObject();
    status = reader.status();
    return object;
  }

  StreamRegistry registry;
};

TEST_F(ObjectStreamTest, PrimitivesAreLittleEndian) {
  struct Case {
    std::function<void(ObjectWriter&)> write;
    Bytes expected;
  };
  // Shows the classic layout: a string has one length byte, a fixed string is filled with zeros to
  // its full width, a position takes two bytes and a null object is the type id 0.
  const Case cases[] = {
      {[](ObjectWriter& w) { w.writeU8(0xAB); }, {0xAB}},
      {[](ObjectWriter& w) { w.writeU16(0x1234); }, {0x34, 0x12}},
      {[](ObjectWriter& w) { w.writeI16(-2); }, {0xFE, 0xFF}},
      {[](ObjectWriter& w) { w.writeU32(0x12345678); }, {0x78, 0x56, 0x34, 0x12}},
      {[](ObjectWriter& w) { w.writeI32(-1); }, {0xFF, 0xFF, 0xFF, 0xFF}},
      {[](ObjectWriter& w) { w.writeString("ab"); }, {2, 'a', 'b'}},
      {[](ObjectWriter& w) { w.writeFixedString("ab", 4); }, {2, 'a', 'b', 0, 0}},
      {[](ObjectWriter& w) { w.writeFixedString("abc", 3); }, {3, 'a', 'b', 'c'}},
      {[](ObjectWriter& w) { w.writePosition(0xFFFF); }, {0xFF, 0xFF}},
      {[](ObjectWriter& w) { w.writeObject(nullptr); }, {0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(build(c.write), c.expected);

  const Bytes bytes = build([](ObjectWriter& w) {
    w.writeU8(0xAB);
    w.writeU16(0xBEEF);
    w.writeI16(-300);
    w.writeU32(0xDEADBEEF);
    w.writeI32(-70000);
    w.writeString("text");
    w.writeFixedString("fixed", 79);
  });
  // The string takes 1 + 4 bytes and the fixed field 1 + 79, whatever the length of its text; the
  // total is 98.
  EXPECT_EQ(bytes.size(), 1u + 2 + 2 + 4 + 4 + 5 + 80);
  MemoryInputStream in(bytes);
  ObjectReader r(in, registry);
  EXPECT_EQ(r.readU8(), 0xAB);
  EXPECT_EQ(r.readU16(), 0xBEEF);
  EXPECT_EQ(r.readI16(), -300);
  EXPECT_EQ(r.readU32(), 0xDEADBEEFu);
  EXPECT_EQ(r.readI32(), -70000);
  EXPECT_EQ(r.readString(), "text");
  EXPECT_EQ(r.readFixedString(79), "fixed");
  EXPECT_TRUE(r.ok());
  // Reaching the end shows that the filling of the fixed field was skipped as well.
  EXPECT_EQ(in.position(), bytes.size());
}

// Runs each case in both forms. The classic form has to refuse what does not fit rather than
// shorten it. The long form has two length bytes, no filling and four bytes for a position, so
// "abcdef" in a field of 3 is stored whole as 6, 0 and its letters.
TEST_F(ObjectStreamTest, WhatTheClassicFormCannotHoldTakesTheLongFormAndIsNeverCut) {
  struct Case {
    const char* name;
    std::function<void(ObjectWriter&)> write;
    StreamStatus classic;  // how the classic form takes it
    StreamStatus longForm;
    Bytes longBytes;  // the long form's bytes, when they are checked
    std::function<bool(ObjectReader&)> readsBack;
  };
  const std::string longName(300, 'q');
  const std::string longestName(kMaxLongString, 'n');
  const Case cases[] = {
      {"short string", [](ObjectWriter& w) { w.writeString("ab"); }, StreamStatus::kOk, StreamStatus::kOk,
       {2, 0, 'a', 'b'}, [](ObjectReader& r) { return r.readString() == "ab"; }},
      {"short fixed field", [](ObjectWriter& w) { w.writeFixedString("ab", 79); }, StreamStatus::kOk,
       StreamStatus::kOk, {2, 0, 'a', 'b'}, [](ObjectReader& r) { return r.readFixedString(79) == "ab"; }},
      {"string of 300 bytes", [&](ObjectWriter& w) { w.writeString(longName); }, StreamStatus::kNeedsLongForm,
       StreamStatus::kOk, {}, [&](ObjectReader& r) { return r.readString() == longName; }},
      {"name beyond its field", [](ObjectWriter& w) { w.writeFixedString("abcdef", 3); },
       StreamStatus::kNeedsLongForm, StreamStatus::kOk, {6, 0, 'a', 'b', 'c', 'd', 'e', 'f'},
       [](ObjectReader& r) { return r.readFixedString(3) == "abcdef"; }},
      {"longest name", [&](ObjectWriter& w) { w.writeFixedString(longestName, 79); },
       StreamStatus::kNeedsLongForm, StreamStatus::kOk, {},
       [&](ObjectReader& r) { return r.readFixedString(79) == longestName; }},
      {"name beyond the longest", [&](ObjectWriter& w) { w.writeString(longestName + "x"); },
       StreamStatus::kTooLong, StreamStatus::kTooLong, {}, nullptr},
      {"position above 16 bits", [](ObjectWriter& w) { w.writePosition(0x12345678); },
       StreamStatus::kNeedsLongForm, StreamStatus::kOk, {0x78, 0x56, 0x34, 0x12},
       [](ObjectReader& r) { return r.readPosition() == 0x12345678; }},
      {"position beyond 31 bits", [](ObjectWriter& w) { w.writePosition(std::int64_t{1} << 31); },
       StreamStatus::kTooLong, StreamStatus::kTooLong, {}, nullptr},
      {"negative position", [](ObjectWriter& w) { w.writePosition(-1); }, StreamStatus::kBadData,
       StreamStatus::kBadData, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (RecordForm form : {RecordForm::kClassic, RecordForm::kLong}) {
      MemoryOutputStream out;
      ObjectWriter writer(out, form);
      c.write(writer);
      const bool longForm = form == RecordForm::kLong;
      EXPECT_EQ(writer.status(), longForm ? c.longForm : c.classic);
      // Must come before readsBack is called: the cases that fail in both forms have none, and
      // calling an empty std::function throws.
      if (!writer.ok()) continue;
      // An empty longBytes means that the bytes are not compared, as for the very long strings.
      if (longForm && !c.longBytes.empty()) {
        EXPECT_EQ(out.bytes(), c.longBytes);
      }
      MemoryInputStream in(out.bytes());
      ObjectReader reader(in, registry);
      // The reader has to be set to the form the writer used before it reads anything.
      reader.setForm(form);
      EXPECT_TRUE(c.readsBack(reader));
      EXPECT_TRUE(reader.ok());
      EXPECT_EQ(in.position(), out.bytes().size());
    }
  }
  // The long form's limits hold on reading too.
  const Bytes tooLong{0x00, 0x10};  // 4096
  MemoryInputStream in(tooLong);
  ObjectReader reader(in, registry);
  reader.setForm(RecordForm::kLong);
  // No text follows the length, yet the status is bad data and not an unexpected end: the length
  // is judged before the text is looked for.
  EXPECT_EQ(reader.readString(), "");
  EXPECT_EQ(reader.status(), StreamStatus::kBadData);
  // Little-endian 0x80000000, which is 2^31 and so the first position that no longer fits in 31
  // bits.
  const Bytes beyond{0x00, 0x00, 0x00, 0x80};
  MemoryInputStream positionIn(beyond);
  ObjectReader positionReader(positionIn, registry);
  positionReader.setForm(RecordForm::kLong);
  EXPECT_EQ(positionReader.readPosition(), 0);
  EXPECT_EQ(positionReader.status(), StreamStatus::kBadData);
}

TEST_F(ObjectStreamTest, FailureIsStickyAndGivesZeroValues) {
  const Bytes bytes{1, 2, 3};
  MemoryInputStream in(bytes);
  ObjectReader r(in, registry);
  // Four bytes are wanted and three are there; the value is 0 and not a part of the number.
  EXPECT_EQ(r.readU32(), 0u);
  EXPECT_EQ(r.status(), StreamStatus::kUnexpectedEnd);
  ASSERT_TRUE(in.seek(0));  // data is there again, but the reader stays failed
  EXPECT_EQ(r.readU8(), 0);
  EXPECT_EQ(r.readString(), "");
  EXPECT_EQ(r.readObject(), nullptr);
  r.fail(StreamStatus::kBadData);
  EXPECT_EQ(r.status(), StreamStatus::kUnexpectedEnd);  // the first cause is kept
}

TEST_F(ObjectStreamTest, TreeWithPeerReferencesRoundTrips) {
  const std::unique_ptr<Box> window = SampleWindow();
  const std::string expected = DescribeTop(window.get());
  // Checks the description against a literal first. If describe() lost the references, the
  // comparison of the copy with the original would pass without testing them.
  ASSERT_EQ(expected,
            "Box('Main'){Leaf(1,'first',0,link=#2+Leaf(2,'attached',0,link=-));null;Leaf(-5,'third',3,link=#0);"
            "Box('inner'){Leaf(7,'x',0,link=#1);Leaf(8,'y',0,link=-);}focus=#0;"
            "Leaf(9,'',0,link=#2);}focus=#3");
  StreamStatus status{};
  const std::unique_ptr<Streamable> copy = load(store(window.get()), status);
  EXPECT_EQ(status, StreamStatus::kOk);
  EXPECT_EQ(DescribeTop(copy.get()), expected);
}

TEST_F(ObjectStreamTest, DesktopSequenceEndsAtNullObject) {
  const auto a = SampleWindow();
  const Leaf b(3, "b");
  const Bytes bytes = build([&](ObjectWriter& w) {
    w.writeObject(a.get());
    w.writeObject(&b);
    w.writeObject(nullptr);
    w.writeU16(0x7777);  // what follows the windows
  });
  MemoryInputStream in(bytes);
  ObjectReader r(in, registry);
  std::vector<std::string> read;
  while (auto object = r.readObject()) read.push_back(DescribeTop(object.get()));
  // readObject() also gives null on failure, so only the status shows that the loop ended at the
  // stored null object.
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(read, (std::vector<std::string>{DescribeTop(a.get()), DescribeTop(&b)}));
  // The null object took just its two bytes, and the reader can go on with what follows.
  EXPECT_EQ(r.readU16(), 0x7777);
}

TEST_F(ObjectStreamTest, TruncationAtEveryByteIsRefused) {
  const auto window = SampleWindow();
  // The sample itself is alive during the loop, so a refused copy must bring the count back to
  // this number and not to zero.
  const int original = Node::alive;
  const Bytes bytes = store(window.get());
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    StreamStatus status{};
    EXPECT_EQ(load(cut, status), nullptr) << "length " << length;
    // A cut must not show as bad data, even if a record refuses the zero values it got after the
    // end, because the first cause is kept.
    EXPECT_EQ(status, StreamStatus::kUnexpectedEnd) << "length " << length;
    EXPECT_EQ(Node::alive, original) << "length " << length;
  }
}

TEST_F(ObjectStreamTest, CorruptionAnywhereNeverYieldsADanglingReference) {
  const auto window = SampleWindow();
  const int original = Node::alive;
  const Bytes bytes = store(window.get());
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    // The masks flip a low, a middle and the top bit, and then the whole byte.
    for (std::uint8_t mask : {0x01, 0x04, 0x80, 0xFF}) {
      Bytes corrupt = bytes;
      corrupt[at] ^= mask;
      StreamStatus status{};
      const std::unique_ptr<Streamable> object = load(corrupt, status);
      // Not every change can be noticed: a number turned from 1 into 5 is still valid, so an
      // accepted object is no failure here.
      if (status != StreamStatus::kOk) {
        EXPECT_EQ(object, nullptr);
      }
      // Whatever was accepted is a consistent tree: every reference points
      // at a sibling.
      EXPECT_EQ(DescribeTop(object.get()).find("#?"), std::string::npos) << at;
    }
    // Checked after the inner loop, when the objects read in it are destroyed.
    EXPECT_EQ(Node::alive, original) << at;
  }
}

TEST_F(ObjectStreamTest, MalformedStreamsAreRefused) {
  // Writes a complete leaf record field by field, so that link can be a number the writer would
  // never produce. Links count from 1, and 0 stands for none.
  auto leafRecord = [](ObjectWriter& w, std::uint16_t link) {
    w.writeU16(Leaf::kId);
    w.writeI16(1);
    w.writeString("t");
    w.writeU16(0);
    w.writeU16(link);
    w.writeObject(nullptr);
  };
  // Writes only the start of a box. The caller must add count members and then the number for
  // focus, or the stream ends early.
  auto boxHeader = [](ObjectWriter& w, std::uint16_t count) {
    w.writeU16(Box::kId);
    w.writeString("w");
    w.writeU16(count);
  };
  struct Case {
    const char* what;
    std::function<void(ObjectWriter&)> steps;
    StreamStatus expected;
  };
  const Case cases[] = {
      {"unregistered type", [](ObjectWriter& w) { w.writeU16(12345); }, StreamStatus::kUnregisteredType},
      {"unregistered member type",
       [&](ObjectWriter& w) {
         boxHeader(w, 2);
         // The first member is complete and already built when the second is refused, so it has to
         // be destroyed again.
         leafRecord(w, 0);
         w.writeU16(777);
       },
       StreamStatus::kUnregisteredType},
      {"peer index beyond the members",
       [&](ObjectWriter& w) {
         boxHeader(w, 1);
         // The box has one member, so 2 is the first number out of range.
         leafRecord(w, 2);
         w.writeU16(0);
       },
       StreamStatus::kBadData},
      {"peer index at a null member",
       [&](ObjectWriter& w) {
         boxHeader(w, 2);
         w.writeObject(nullptr);
         // Number 1 is the null member before this leaf.
         leafRecord(w, 1);
         w.writeU16(0);
       },
       StreamStatus::kBadData},
      {"peer of the wrong type",
       [&](ObjectWriter& w) {
         boxHeader(w, 2);
         // An empty box as the first member; a leaf can link only to another leaf, so number 1
         // exists but has the wrong type.
         boxHeader(w, 0);
         w.writeU16(0);  // the inner box's focus
         leafRecord(w, 1);
         w.writeU16(0);
       },
       StreamStatus::kBadData},
      {"reference from inside a member's record",
       [&](ObjectWriter& w) {
         boxHeader(w, 1);
         w.writeU16(Leaf::kId);
         w.writeI16(1);
         w.writeString("");
         w.writeU16(0);
         // The link of the member itself is none; the attachment's record follows it directly.
         w.writeU16(0);
         leafRecord(w, 1);  // the attachment, referring to the member
         w.writeU16(0);
       },
       StreamStatus::kBadData},
      {"peer reference outside any group", [&](ObjectWriter& w) { leafRecord(w, 1); }, StreamStatus::kBadData},
      {"own-member reference out of range",
       [&](ObjectWriter& w) {
         boxHeader(w, 1);
         leafRecord(w, 0);
         w.writeU16(0xFFFF);
       },
       StreamStatus::kBadData},
      {"string longer than its field",
       [](ObjectWriter& w) {
         w.writeU16(Leaf::kId);
         w.writeI16(1);
         // 21 characters, one more than read() allows. They are all in the stream, so the limit is
         // the reason for the refusal and not missing data.
         w.writeString(std::string(Leaf::kMaxText + 1, 'x'));
       },
       StreamStatus::kBadData},
      {"huge blob length",
       [](ObjectWriter& w) {
         w.writeU16(Leaf::kId);
         w.writeI16(1);
         w.writeString("");
         // Promises 65535 bytes where three follow.
         w.writeU16(0xFFFF);
         w.writeBytes(std::string_view("abc"));
       },
       StreamStatus::kUnexpectedEnd},
      {"huge member count", [&](ObjectWriter& w) { boxHeader(w, 0xFFFF); }, StreamStatus::kUnexpectedEnd},
      {"value the record refuses",
       [](ObjectWriter& w) {
         w.writeU16(Leaf::kId);
         // The other fields are well formed, so only the range check in read() can refuse this
         // record.
         w.writeI16(5000);
         w.writeString("");
         w.writeU16(0);
         w.writeU16(0);
         w.writeU16(0);
       },
       StreamStatus::kBadData},
      {"nesting deeper than allowed",
       [&](ObjectWriter& w) {
         // The expected status is bad data, so the nesting limit must stop the reader before it
         // reaches the end of these 10000 unfinished boxes.
         for (int i = 0; i < 10000; ++i) boxHeader(w, 1);
       },
       StreamStatus::kBadData},
  };
  for (const Case& c : cases) {
    StreamStatus status{};
    EXPECT_EQ(load(build(c.steps), status), nullptr) << c.what;
    EXPECT_EQ(status, c.expected) << c.what;
    EXPECT_EQ(Node::alive, 0) << c.what;
  }
}

TEST_F(ObjectStreamTest, WriterAndReaderAgreeOnTheNestingLimit) {
  // Takes the deepest tree allowed and one level more, so that a limit differing by one between
  // writer and reader shows up.
  for (const int depth : {kMaxObjectNesting, kMaxObjectNesting + 1}) {
    auto chain = std::make_unique<Box>("0");
    for (int i = 1; i < depth; ++i) {
      auto outer = std::make_unique<Box>(std::to_string(i));
      // Each turn puts the chain so far into a new outer box, so the finished chain has exactly
      // depth boxes.
      outer->add(std::move(chain));
      chain = std::move(outer);
    }
    MemoryOutputStream out;
    ObjectWriter writer(out);
    writer.writeObject(chain.get());
    const bool fits = depth <= kMaxObjectNesting;
    EXPECT_EQ(writer.ok(), fits) << depth;
    if (fits) {
      StreamStatus status{};
      EXPECT_NE(load(out.bytes(), status), nullptr);
      EXPECT_EQ(status, StreamStatus::kOk);
    }
  }
}

TEST_F(ObjectStreamTest, ReadBytesWithHugeCountFailsWithoutAllocatingIt) {
  const Bytes bytes(10, 7);
  MemoryInputStream in(bytes);
  ObjectReader r(in, registry);
  // The count is one byte short of 4 GiB, against ten bytes of data.
  EXPECT_TRUE(r.readBytes(0xFFFFFFFFu).empty());
  EXPECT_EQ(r.status(), StreamStatus::kUnexpectedEnd);
}

TEST_F(ObjectStreamTest, ReadObjectAsRefusesAnotherType) {
  const Leaf leaf(1, "a");
  const Bytes bytes = store(&leaf);
  MemoryInputStream in(bytes);
  ObjectReader r(in, registry);
  // The record itself is valid; only the type asked for differs. The leaf that was read must not
  // survive, which TearDown checks.
  EXPECT_EQ(r.readObjectAs<Box>(), nullptr);
  EXPECT_EQ(r.status(), StreamStatus::kBadData);
}

TEST_F(ObjectStreamTest, RegistrationKeepsTheFirstFactory) {
  // The id of Leaf is taken, 0 is kept for the null object, and a null factory must leave its id
  // unregistered. The round trip below shows that 901 still builds a Leaf.
  EXPECT_FALSE(registry.registerType<Box>(Leaf::kId));
  EXPECT_FALSE(registry.registerType<Leaf>(0));
  EXPECT_FALSE(registry.registerType(903, nullptr));
  EXPECT_FALSE(registry.isRegistered(903));
  const Leaf leaf(4, "kept");
  StreamStatus status{};
  const auto copy = load(store(&leaf), status);
  EXPECT_EQ(status, StreamStatus::kOk);
  EXPECT_EQ(DescribeTop(copy.get()), DescribeTop(&leaf));
}

TEST_F(ObjectStreamTest, FactoryOfAnotherTypeIsBadData) {
  ASSERT_TRUE(registry.registerType<Leaf>(903));  // builds a 901
  StreamStatus status{};
  // The bytes are 0x0387, which is 903. No record follows, so bad data instead of an unexpected
  // end shows that the type of the new object is compared before its record is read.
  EXPECT_EQ(load(Bytes{0x87, 0x03}, status), nullptr);
  EXPECT_EQ(status, StreamStatus::kBadData);
}

// An object that misuses the writer in one of several ways.
struct Misbehaving : Node {
  enum class Fault { kTypeZero, kForeignPeer, kUnclosedGroup };
  Fault fault;
  explicit Misbehaving(Fault f) : fault(f) {}
  // Type 0 would read back as a null object, so the writer must not accept it from a real one.
  std::uint16_t streamTypeId() const override { return fault == Fault::kTypeZero ? 0 : 904; }
  void write(ObjectWriter& out) const override {
    // No group is open here, so even a reference to the object itself has nothing to refer to.
    if (fault == Fault::kForeignPeer) out.writePeerRef(this);
    // The missing endGroup() can only be noticed after write() has returned.
    if (fault == Fault::kUnclosedGroup) out.beginGroup({this});
  }
  bool read(ObjectReader&) override { return true; }
  std::string describe(const Members&) const override { return "?"; }
};

// An output that takes a fixed number of bytes and then refuses.
struct FullOutput : OutputStream {
  std::size_t room = 3;
  bool write(std::span<const std::uint8_t> bytes) override {
    // A write that does not fit is refused whole and uses up no room.
    if (bytes.size() > room) return false;
    room -= bytes.size();
    return true;
  }
};

TEST_F(ObjectStreamTest, WriterReportsItsFaults) {
  for (auto fault : {Misbehaving::Fault::kTypeZero, Misbehaving::Fault::kForeignPeer,
                     Misbehaving::Fault::kUnclosedGroup}) {
    MemoryOutputStream out;
    ObjectWriter w(out);
    const Misbehaving object(fault);
    w.writeObject(&object);
    EXPECT_EQ(w.status(), StreamStatus::kBadData);
  }
  // An attachment is no member of the window: it may not refer into it.
  Box window("w");
  Leaf* member = window.add(std::make_unique<Leaf>(1, "m"));
  member->attachment = std::make_unique<Leaf>(2, "a");
  // The attachment is written while the window's group is open, but a reference from it must not
  // reach the members of that group.
  member->attachment->link = member;
  MemoryOutputStream out;
  ObjectWriter nested(out);
  nested.writeObject(&window);
  EXPECT_EQ(nested.status(), StreamStatus::kBadData);

  FullOutput full;
  ObjectWriter w(full);
  // The first number leaves one of the three bytes free, too few for the second.
  w.writeU16(1);
  EXPECT_TRUE(w.ok());
  w.writeU16(2);
  EXPECT_EQ(w.status(), StreamStatus::kWriteError);
}

TEST_F(ObjectStreamTest, FileInputReadsWhatWasStored) {
  test_support::ScratchDirectory dir("object_stream_test");
  const std::string file = dir.file("desk.bin");
  const auto window = SampleWindow();
  Bytes bytes = store(window.get());
  // A byte after the object shows that the reader stops exactly at the end of the record.
  bytes.push_back(0x42);
  test_support::WriteFile(file, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));

  FileInputStream in;
  ASSERT_TRUE(in.open(file));
  EXPECT_EQ(in.size(), bytes.size());
  ObjectReader r(in, registry);
  const auto copy = r.readObject();
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(DescribeTop(copy.get()), DescribeTop(window.get()));
  EXPECT_EQ(r.readU8(), 0x42);
  EXPECT_EQ(r.readU8(), 0);
  EXPECT_EQ(r.status(), StreamStatus::kUnexpectedEnd);

  // A fresh reader after a seek, as a reader of records by position does.
  ASSERT_TRUE(in.seek(bytes.size() - 1));
  // A refused seek must leave the position alone: the read below still finds the last byte.
  EXPECT_FALSE(in.seek(bytes.size() + 1));
  // The first reader has failed and stays so; the input itself can still be used through a new
  // one.
  ObjectReader again(in, registry);
  EXPECT_EQ(again.readU8(), 0x42);
  EXPECT_TRUE(again.ok());

  FileInputStream other;
  EXPECT_FALSE(other.open(dir.file("missing")));
  // A directory must be refused like a missing file.
  EXPECT_FALSE(other.open(dir.path()));
  EXPECT_FALSE(other.isOpen());
}

TEST_F(ObjectStreamTest, TextLinesThenObjectsFromOneStandardStream) {
  const Leaf leaf(2, "after text");
  const Bytes record = store(&leaf);
  std::string content = "[Header]\r\n[Desktop]\r\n";
  content.append(record.begin(), record.end());
  std::istringstream text(content);
  std::string line;
  std::getline(text, line);
  std::getline(text, line);
  // getline() removes only the line feed. The stream now stands right behind it, at offset 21,
  // where the record begins.
  ASSERT_EQ(line, "[Desktop]\r");

  StdInputStream in(text);
  // The size is that of the whole stream, including the text already read.
  EXPECT_EQ(in.size(), content.size());
  ObjectReader r(in, registry);
  const auto copy = r.readObject();
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(DescribeTop(copy.get()), DescribeTop(&leaf));
  EXPECT_EQ(r.readU8(), 0);
  EXPECT_EQ(r.status(), StreamStatus::kUnexpectedEnd);
  // The reader has failed at the end of the data, but the input must still be able to go back to
  // the start.
  EXPECT_TRUE(in.seek(0));
  EXPECT_EQ(in.position(), 0u);
}

}  // namespace
}  // namespace ui

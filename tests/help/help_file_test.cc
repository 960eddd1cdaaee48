// The help file loader: what the compiler writes reads back, and damaged
// files give the invalid topic instead of anything worse.
#include "help/help_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "config/message_texts.h"
#include "help/help_format.h"
#include "help_test_support.h"
#include "ui/object_stream.h"

namespace help {
namespace {

using testing::Bytes;

// IsInvalid compares the whole text, so this must match the invalid topic's paragraph word for
// word.
const std::string kNoHelp = "No help is available for this topic.";

// Loads the message texts before each test and unloads them afterwards, so no test depends on what
// another left loaded.
struct HelpFileTest : ::testing::Test {
  void SetUp() override { testing::LoadShippedTexts(); }
  void TearDown() override { config::UnloadTextFile(); }
};

// Checks the full shape of the invalid topic: a single unwrapped paragraph with exactly kNoHelp
// and no references. A half-read topic that kept some of its own text or references does not pass.
bool IsInvalid(const HelpTopic& topic) {
  return topic.paragraphs().size() == 1 && !topic.paragraphs()[0].Wrap && topic.paragraphs()[0].Text == kNoHelp &&
         topic.numRefs() == 0;
}

// Takes source text through compiler, loader and layout. "Other" has no number on its own label
// but gets 145 and 146 from the labels below it, and the reference to it resolves to 145.
TEST_F(HelpFileTest, CompiledTopicsReadBack) {
  const Bytes bytes = testing::CompiledHelp(
      ".topic Start=1\n"
      "First paragraph with a {reference|Other} that wraps\n"
      "across two source lines.\n"
      "\n"
      "  fixed {line|7}\n"
      ".topic Other\n"
      ".topic =145\n"
      ".topic =146\n"
      "Other topic.\n"
      ".topic Seven=7\n"
      "Seven.\n");
  std::unique_ptr<HelpFile> file = testing::HelpFileOver(bytes);
  // A file with a proper header opens unmodified, in contrast to one without a signature.
  EXPECT_FALSE(file->modified());

  std::unique_ptr<HelpTopic> start = file->getTopic(1);
  start->setWidth(30);
  EXPECT_EQ(testing::TopicText(*start),
            "First paragraph with a \n"
            "reference that wraps across \n"
            "two source lines.\n"
            "\n"
            "  fixed line\n");
  ASSERT_EQ(start->numRefs(), 2);
  const CrossRefPlace first = start->getCrossRef(1);
  EXPECT_EQ((std::vector<int>{first.column, first.line, first.length, first.topic}), (std::vector<int>{0, 2, 9, 145}));
  const CrossRefPlace second = start->getCrossRef(2);
  EXPECT_EQ((std::vector<int>{second.column, second.line, second.length, second.topic}),
            (std::vector<int>{8, 5, 4, 7}));

  // A topic under several numbers is one topic object.
  for (int n : {145, 146}) {
    SCOPED_TRACE(n);
    std::unique_ptr<HelpTopic> other = file->getTopic(n);
    other->setWidth(30);
    EXPECT_EQ(testing::TopicText(*other), "Other topic.\n");
  }
  // Both index entries hold the same position, so the topic is stored once however many numbers it
  // has.
  EXPECT_EQ(file->index().position(145), file->index().position(146));
}

// The index runs from 0 to the highest number, 3, which gives 4 entries. 0 and 2 are gaps inside
// it, while -1, 4 and 1000 lie outside; both kinds must end in the invalid topic.
TEST_F(HelpFileTest, NumbersWithoutATopicGiveTheInvalidTopic) {
  const Bytes bytes = testing::CompiledHelp(".topic One=1\nOne.\n.topic Three=3\nThree.\n");
  std::unique_ptr<HelpFile> file = testing::HelpFileOver(bytes);
  ASSERT_EQ(file->index().count(), 4);
  for (int n : {-1, 0, 2, 4, 1000}) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(IsInvalid(*file->getTopic(n)));
  }
  EXPECT_FALSE(IsInvalid(*file->getTopic(3)));
}

// The raw fields of a record, little-endian.
struct Record {
  // The calls below append to these bytes and return the record itself, so a layout can be written
  // as one chain in file order.
  Bytes bytes;
  // The cast keeps the low eight bits, which lets negative values pass through u16 and i32 as
  // two's complement.
  Record& u8(int v) { bytes.push_back(static_cast<std::uint8_t>(v)); return *this; }
  // Takes 0xFFFF as readily as 1, so the damaged cases can store a count that reads back as -1.
  Record& u16(int v) { return u8(v & 0xFF).u8((v >> 8) & 0xFF); }
  // The low half goes first: -12 becomes F4 FF FF FF.
  Record& i32(std::int32_t v) { return u16(v & 0xFFFF).u16((v >> 16) & 0xFFFF); }
  // Adds the characters alone, with neither length nor terminator; a caller that needs a length
  // writes it first.
  Record& text(std::string_view s) { bytes.insert(bytes.end(), s.begin(), s.end()); return *this; }
  // One paragraph: size, wrap byte, text.
  Record& paragraph(std::string_view s, int wrap = 0) { return u16(static_cast<int>(s.size())).u8(wrap).text(s); }
  // Five bytes: topic number, offset counted from 1 in the topic's text, and length.
  Record& ref(int topic, int offset, int length) { return u16(topic).u16(offset).u8(length); }
  Record& append(const Record& r) {
    bytes.insert(bytes.end(), r.bytes.begin(), r.bytes.end());
    return *this;
  }
};

// A help file whose topic 1 is the object `topic` (type number and
// record), followed by an index of two entries; the header and the index
// may be changed before the bytes are made.
struct FileLayout {
  // Starts with the type number, because the object reader picks the type by it; the damaged cases
  // swap it to put another object in this place.
  Record topic;
  // May be empty. It can move either position or fill the index itself, and it runs before the
  // default index is built, so a changed topicPos reaches that index too.
  std::function<void(Record& index, std::int32_t& topicPos, std::int32_t& indexPos)> change;
  Bytes bytes() const {
    // The header is 12 bytes: the signature and two 32-bit fields. The topic follows directly, and
    // with GoodTopic's 19 bytes the index starts at 31.
    std::int32_t topicPos = 12;
    std::int32_t indexPos = 12 + static_cast<std::int32_t>(topic.bytes.size());
    Record index;
    if (change) change(index, topicPos, indexPos);
    // The default index has entries for topics 0 and 1, and 0 has no topic. An index filled by the
    // change is left as it is.
    if (index.bytes.empty()) index.u16(kStreamHelpIndex).u16(2).i32(0).i32(topicPos);
    Record file;
    // Only the header field follows a changed indexPos; the index bytes themselves stay right
    // behind the topic.
    file.text("FBHF").i32(0).i32(indexPos);
    file.bytes.insert(file.bytes.end(), topic.bytes.begin(), topic.bytes.end());
    file.bytes.insert(file.bytes.end(), index.bytes.begin(), index.bytes.end());
    return file.bytes;
  }
};

// "Hello" with one reference of three characters from offset 2, which covers "ell".
Record GoodTopic() { return Record().u16(kStreamHelpTopic).u16(1).paragraph("Hello").u16(1).ref(1, 2, 3); }

// Shows that the hand-made layout is valid when nothing is changed, so the damaged cases below
// fail because of their damage and not because of the layout.
TEST_F(HelpFileTest, HandBuiltFileReads) {
  const Bytes bytes = FileLayout{GoodTopic(), nullptr}.bytes();
  // The HelpFile is a temporary that is gone after this statement, so the topic must stand on its
  // own from here on.
  std::unique_ptr<HelpTopic> topic = testing::HelpFileOver(bytes)->getTopic(1);
  topic->setWidth(20);
  EXPECT_EQ(testing::TopicText(*topic), "Hello\n");
  ASSERT_EQ(topic->numRefs(), 1);
  // Offset 2 counts from 1 and the column from 0, so the reference begins in column 1.
  EXPECT_EQ(topic->getCrossRef(1).column, 1);
}

// Each layout breaks one thing in the topic, the index or the header. For example, a reference at
// offset 4 with length 5 would cover characters 4 to 8, but "Hello" ends at 5.
TEST_F(HelpFileTest, DamagedTopicsGiveTheInvalidTopic) {
  // Puts the topic's type number in front, so the reader gets as far as the damaged record.
  auto topicWith = [](const Record& record) { return FileLayout{Record().u16(kStreamHelpTopic).append(record), nullptr}; };
  const struct Case {
    const char* name;
    FileLayout layout;
  } cases[] = {
      {"paragraph size beyond the end", topicWith(Record().u16(1).u16(500).u8(1).text("Hello").u16(0))},
      {"negative paragraph count", topicWith(Record().u16(0xFFFF).paragraph("Hello").u16(0))},
      {"negative reference count", topicWith(Record().u16(1).paragraph("Hello").u16(0xFFFE))},
      {"more references than stored", topicWith(Record().u16(1).paragraph("Hello").u16(3).ref(1, 1, 1))},
      {"references out of order", topicWith(Record().u16(1).paragraph("Hello").u16(2).ref(1, 4, 1).ref(1, 2, 1))},
      {"reference beyond the text", topicWith(Record().u16(1).paragraph("Hello").u16(1).ref(1, 9, 1))},
      {"reference running past the text", topicWith(Record().u16(1).paragraph("Hello").u16(1).ref(1, 4, 5))},
      {"reference at offset 0", topicWith(Record().u16(1).paragraph("Hello").u16(1).ref(1, 0, 1))},
      {"topic cut short", topicWith(Record().u16(2).paragraph("Hello"))},
      {"index object where a topic should be", FileLayout{Record().u16(kStreamHelpIndex).u16(0), nullptr}},
      {"help window object where a topic should be", FileLayout{Record().u16(kStreamHelpWindow).u16(0), nullptr}},
      {"topic position beyond the end",
       FileLayout{GoodTopic(), [](Record&, std::int32_t& topicPos, std::int32_t&) { topicPos = 1 << 20; }}},
      {"negative topic position",
       FileLayout{GoodTopic(), [](Record&, std::int32_t& topicPos, std::int32_t&) { topicPos = -12; }}},
      {"index position beyond the end",
       FileLayout{GoodTopic(), [](Record&, std::int32_t&, std::int32_t& indexPos) { indexPos = 1 << 20; }}},
      {"negative index position",
       FileLayout{GoodTopic(), [](Record&, std::int32_t&, std::int32_t& indexPos) { indexPos = -4; }}},
      {"index position at the topic",
       FileLayout{GoodTopic(), [](Record&, std::int32_t&, std::int32_t& indexPos) { indexPos = 12; }}},
      {"index count beyond the end",
       FileLayout{GoodTopic(), [](Record& index, std::int32_t& topicPos, std::int32_t&) {
                    // The count promises 50 positions of four bytes, 200 in all, but only 8 bytes
                    // follow.
                    index.u16(kStreamHelpIndex).u16(50).i32(0).i32(topicPos);
                  }}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes bytes = c.layout.bytes();
    std::unique_ptr<HelpTopic> topic = testing::HelpFileOver(bytes)->getTopic(1);
    EXPECT_TRUE(IsInvalid(*topic));
    topic->setWidth(40);
    // The invalid topic must also lay out and show like any other, since a viewer would display
    // it.
    EXPECT_EQ(testing::TopicText(*topic), kNoHelp + "\n");
  }
}

TEST_F(HelpFileTest, FilesWithoutSignatureHaveNoTopics) {
  const struct Case {
    const char* name;
    // A std::string, because one case holds zero bytes: it is built with an explicit length of 12,
    // as a plain literal would end at the first zero.
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"the signature alone", "FBHF"},
      {"another signature", std::string("HLPF\0\0\0\0\x0c\0\0\0", 12)},
      {"text", "This is no help file at all.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes bytes(c.bytes.begin(), c.bytes.end());
    std::unique_ptr<HelpFile> file = testing::HelpFileOver(bytes);
    // Without a usable header the loader starts an empty file: marked modified, with no entries,
    // and its index due right after the 12-byte header. The signature alone is not enough to count
    // as a header.
    EXPECT_TRUE(file->modified());
    EXPECT_EQ(file->index().count(), 0);
    EXPECT_EQ(file->indexPos(), 12);
    EXPECT_TRUE(IsInvalid(*file->getTopic(1)));
  }
}

// A file that can't be opened is no error for the constructor: the name is kept and each lookup
// falls back to the invalid topic.
TEST_F(HelpFileTest, MissingFileHasNoTopics) {
  HelpFile file("/nonexistent/QUILLBOX.HLP");
  EXPECT_EQ(file.fileName(), "/nonexistent/QUILLBOX.HLP");
  EXPECT_EQ(file.index().count(), 0);
  EXPECT_TRUE(IsInvalid(*file.getTopic(1000)));
}

// Writing a HelpFile stores its type number, one length byte and the name, and none of its topics.
// Reading it back therefore needs the same file to be there.
TEST_F(HelpFileTest, StoredFormIsTheNameAndReopensTheFile) {
  const std::string name = std::string(QB_BINARY_DIR) + "/bin/data/QUILLBOX.HLP";
  HelpFile original(name);
  // Makes sure the built help file was really loaded; otherwise two empty indexes would compare
  // equal at the end and prove nothing.
  ASSERT_GT(original.index().count(), 1000);
  ui::MemoryOutputStream out;
  ui::ObjectWriter writer(out);
  writer.writeObject(&original);
  Bytes expected = Record().u16(kStreamHelpFile).u8(static_cast<int>(name.size())).text(name).bytes;
  EXPECT_EQ(out.bytes(), expected);

  ui::StreamRegistry registry;
  // The reader turns the stored type number back into a HelpFile through this registration.
  registry.registerType<HelpFile>(kStreamHelpFile);
  ui::MemoryInputStream in(out.bytes());
  ui::ObjectReader reader(in, registry);
  std::unique_ptr<HelpFile> restored = reader.readObjectAs<HelpFile>();
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->fileName(), name);
  // The positions are not in the stored bytes, so equal ones show that the file was opened again
  // by its name.
  EXPECT_EQ(restored->index().positions(), original.index().positions());
}

}  // namespace
}  // namespace help

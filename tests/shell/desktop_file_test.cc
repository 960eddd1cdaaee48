// Reading the desktop file's second part into a desktop that already has
// windows.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "config/config_writer.h"
#include "config/settings.h"
#include "editor/edit_window.h"
#include "editor/file_viewer.h"
#include "editor/window_services.h"
#include "shell/desktop_file.h"
#include "shell_test_support.h"
#include "support/scratch_directory.h"
#include "support/test_files.h"
#include "ui/desktop.h"
#include "ui/history.h"
#include "ui/scroll_bar.h"
#include "ui/view_streams.h"
#include "ui/window.h"

namespace shell {
namespace {

// A window that refuses to close, as an editor with unsaved changes does
// when its user says so.
class KeptWindow : public ui::Window {
 public:
  KeptWindow() : Window(ui::Rect(2, 2, 30, 10), "Kept", 1) {}
  bool valid(std::uint16_t command) override { return command != ui::cmClose && Window::valid(command); }
};

TEST(DesktopFileRead, DesktopThatKeepsItsWindowsKeepsItsNamesAndMasks) {
  testing::ScratchDir dir;
  ui::RegisterFrameworkStreamTypes();
  config::ResetSettings();
  config::Settings& s = config::settings();
  const ui::Rect area(0, 1, 80, 24);
  s.CurrentFile = "/saved/chap.tex";
  s.ChangedSections = config::kChangedVideo;
  ui::Desktop saved(area);
  saved.insert(new ui::Window(ui::Rect(5, 5, 40, 15), "Saved", 2));
  const std::string path = dir.file(kDesktopFileName);
  ASSERT_TRUE(SaveDesktop(path, &saved));

  struct Case {
    bool refuses;
    std::string current;
    std::uint16_t sections;
    std::string front;
  } cases[] = {
      {true, "/now/open.tex", 0, "Kept"},
      {false, "/saved/chap.tex", config::kChangedVideo, "Saved"},
  };
  for (const Case& c : cases) {
    s.CurrentFile = "/now/open.tex";
    s.ChangedSections = 0;
    ui::Desktop desktop(area);
    desktop.insert(c.refuses ? new KeptWindow : new ui::Window(ui::Rect(2, 2, 30, 10), "Closes", 1));
    DesktopFileReader reader;
    ASSERT_EQ(reader.readConfigPart(path), DesktopFileReader::Status::kOk);
    EXPECT_EQ(reader.readRest(&desktop), DesktopFileReader::Status::kOk);
    // A window that agreed to close is disposed of after the event, as the
    // application's loop would; there is no loop here.
    ui::flushDeferredDeletes();
    EXPECT_FALSE(reader.isOpen());
    EXPECT_EQ(s.CurrentFile.view(), c.current) << c.refuses;
    EXPECT_EQ(s.ChangedSections, c.sections) << c.refuses;
    ASSERT_NE(desktop.topWindow(), nullptr);
    EXPECT_EQ(desktop.topWindow()->title, c.front) << c.refuses;
  }
}

TEST(DesktopFileRead, LongNamesComeBackWholeOrNotAtAll) {
  testing::ScratchDir dir;
  ui::RegisterFrameworkStreamTypes();
  config::ResetSettings();
  config::Settings& s = config::settings();
  // Settings of the configuration part keep any length; a work-file name
  // too long for its record is left out, never cut to another file's.
  const std::string longName = "/" + std::string(300, 'l') + "/main.tex";
  s.TeXInputDirs = longName;
  s.MainFile = longName;
  s.CurrentFile = "/short/chap.tex";
  const std::string path = dir.file(kDesktopFileName);
  ASSERT_TRUE(SaveDesktop(path, nullptr));
  config::ResetSettings();
  DesktopFileReader reader;
  ASSERT_EQ(reader.readConfigPart(path), DesktopFileReader::Status::kOk);
  EXPECT_EQ(reader.readRest(nullptr), DesktopFileReader::Status::kOk);
  EXPECT_EQ(s.TeXInputDirs.view(), longName);
  EXPECT_EQ(s.CurrentFile.view(), "/short/chap.tex");
  EXPECT_TRUE(s.MainFile.view() == longName || s.MainFile.empty()) << s.MainFile.view();
}

const ui::Rect kArea(0, 1, 80, 24);

// The desktop the classic fixture was written from: two work-file names, a
// change mask, an editor window on a file that does not exist (a new one)
// and a plain window with a scroll bar in front of it.
void FillSampleDesktop(ui::Desktop& desktop) {
  config::ResetSettings();
  ui::historyBlock().clear();
  config::Settings& s = config::settings();
  s.CurrentFile = "/home/ann/thesis/chap1.tex";
  s.MainFile = "/home/ann/thesis/book.tex";
  s.ChangedSections = config::kChangedVideo;
  desktop.insert(new editor::EditWindow(ui::Rect(0, 0, 60, 20), "/nonexistent-quillbox-dir/new.tex", 1));
  auto* notes = new ui::Window(ui::Rect(5, 5, 40, 15), "Notes", 2);
  notes->standardScrollBar(ui::sbVertical);
  desktop.insert(notes);
}

// What follows the configuration text.
std::string RecordsOf(const std::string& content) {
  const std::string marker = "[Desktop]\r\n";
  const std::size_t at = content.find(marker);
  return at == std::string::npos ? std::string() : content.substr(at + marker.size());
}

// Reads the desktop file at path into desktop; the second part's status.
DesktopFileReader::Status ReadDesktop(const std::string& path, ui::Desktop& desktop) {
  config::ResetSettings();
  ui::historyBlock().clear();
  DesktopFileReader reader;
  if (reader.readConfigPart(path) != DesktopFileReader::Status::kOk) return DesktopFileReader::Status::kDamaged;
  return reader.readRest(&desktop);
}

std::vector<std::string> TitlesOf(const ui::Desktop& desktop) {
  std::vector<std::string> titles;
  for (const ui::View* v : desktop.subviews())
    if (const auto* w = dynamic_cast<const ui::Window*>(v)) titles.push_back(w->title);
  return titles;
}

TEST(DesktopFileForm, ClassicFilesReadAndShortDesktopsAreStillWrittenSo) {
  ui::RegisterFrameworkStreamTypes();
  editor::RegisterWindowStreamTypes();
  test_support::ScratchDirectory dir("classic");
  const std::string fixture =
      test_support::ReadFile(std::string(QB_SOURCE_DIR) + "/tests/shell/fixtures/classic.dsk");
  ASSERT_FALSE(fixture.empty());
  const std::string path = dir.file(kDesktopFileName);
  test_support::WriteFile(path, fixture);
  ::chmod(path.c_str(), 0600);

  ui::Desktop restored(kArea);
  ASSERT_EQ(ReadDesktop(path, restored), DesktopFileReader::Status::kOk);
  EXPECT_EQ(config::settings().CurrentFile.view(), "/home/ann/thesis/chap1.tex");
  EXPECT_EQ(config::settings().MainFile.view(), "/home/ann/thesis/book.tex");
  EXPECT_EQ(config::settings().ChangedSections, config::kChangedVideo);
  ui::Desktop sample(kArea);
  FillSampleDesktop(sample);
  EXPECT_EQ(TitlesOf(restored), TitlesOf(sample));
  // Written again, the records are the fixture's, byte for byte; so are
  // those of the desktop it was made from.
  EXPECT_EQ(RecordsOf(DesktopFileContent(&restored)), RecordsOf(fixture));
  EXPECT_EQ(RecordsOf(DesktopFileContent(&sample)), RecordsOf(fixture));
}

TEST(DesktopFileForm, LongNamesAndBigPositionsTakeTheLongFormAndComeBackWhole) {
  ui::RegisterFrameworkStreamTypes();
  editor::RegisterWindowStreamTypes();
  test_support::ScratchDirectory dir("long");
  const std::string manyLines = dir.file("many.log");
  std::string lines;
  for (int i = 0; i < 70000; ++i) lines += "line " + std::to_string(i) + "\n";
  test_support::WriteFile(manyLines, lines);
  const std::string longTitle = "/" + std::string(300, 't');

  struct Case {
    const char* name;
    std::function<void(ui::Desktop&)> fill;
    bool longForm;
    std::function<void(const ui::Desktop&)> check;
  } cases[] = {
      {"short names and small positions", [](ui::Desktop& d) { FillSampleDesktop(d); }, false,
       [](const ui::Desktop& d) { EXPECT_EQ(TitlesOf(d).size(), 2u); }},
      {"window title of 301 bytes",
       [&](ui::Desktop& d) {
         config::ResetSettings();
         d.insert(new ui::Window(ui::Rect(5, 5, 40, 15), longTitle, 2));
       },
       true, [&](const ui::Desktop& d) { EXPECT_EQ(TitlesOf(d), std::vector<std::string>{longTitle}); }},
      {"viewer line above 16 bits",
       [&](ui::Desktop& d) {
         config::ResetSettings();
         auto* w = new editor::FileViewerWindow(ui::Rect(0, 0, 60, 20), manyLines, 1);
         w->viewer->goToLine(69998);
         d.insert(w);
       },
       true,
       [](const ui::Desktop& d) {
         const editor::FileViewerWindow* w = nullptr;
         for (const ui::View* v : d.subviews())
           if (const auto* f = dynamic_cast<const editor::FileViewerWindow*>(v)) w = f;
         ASSERT_NE(w, nullptr);
         EXPECT_EQ(w->viewer->currentLine, 69998);
       }},
  };
  const std::string path = dir.file(kDesktopFileName);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::Desktop saved(kArea);
    c.fill(saved);
    ASSERT_TRUE(SaveDesktop(path, &saved));
    const std::string written = test_support::ReadFile(path);
    EXPECT_EQ(RecordsOf(written).rfind("\xFFQL\x01", 0) == 0, c.longForm);
    ui::Desktop restored(kArea);
    ASSERT_EQ(ReadDesktop(path, restored), DesktopFileReader::Status::kOk);
    c.check(restored);
    // And it is written again as it was read.
    EXPECT_TRUE(DesktopFileContent(&restored) == written);
  }
}

// A work-file name beyond the classic field, in a record of the long form:
// it comes back whole where the settings hold it, and where they cannot,
// the file counts as damaged rather than the name being cut.
TEST(DesktopFileForm, ALongWorkFileNameIsReadWholeOrNotAtAll) {
  ui::RegisterFrameworkStreamTypes();
  test_support::ScratchDirectory dir("longname");
  const std::string longName = "/" + std::string(150, 'd') + "/chap.tex";
  ui::MemoryOutputStream records;
  ui::ObjectWriter w(records, ui::RecordForm::kLong);
  w.writeBytes(std::string_view("\xFFQL\x01"));
  w.writeFixedString(longName, 79);
  w.writeFixedString("", 79);
  w.writeFixedString("", 79);
  w.writeU16(0);
  w.writeU16(0);
  w.writeObject(nullptr);
  w.writeU16(0);
  const std::vector<std::uint8_t> history(ui::HistoryBlock::kSize, 0);
  w.writeBytes(history);
  for (std::size_t i = 0; i < config::PrintOptionsBlock().Fields.size(); ++i) w.writeFixedString("", 8);
  w.writeFixedString("", 39);
  ASSERT_TRUE(w.ok());
  config::ResetSettings();
  std::string content = config::ConfigText(config::kAllSections, config::kAllPrograms);
  content.append(reinterpret_cast<const char*>(records.bytes().data()), records.bytes().size());
  const std::string path = dir.file(kDesktopFileName);
  test_support::WriteFile(path, content);
  ::chmod(path.c_str(), 0600);

  ui::Desktop restored(kArea);
  const DesktopFileReader::Status status = ReadDesktop(path, restored);
  if (config::Path::kCapacity >= longName.size()) {
    EXPECT_EQ(status, DesktopFileReader::Status::kOk);
    EXPECT_EQ(config::settings().CurrentFile.view(), longName);
    EXPECT_TRUE(DesktopFileContent(&restored) == content);
  } else {
    EXPECT_EQ(status, DesktopFileReader::Status::kDamaged);
    EXPECT_TRUE(config::settings().CurrentFile.empty());
  }
}

// A record that throws while it is read, as damage that no check foresaw
// would.
class ThrowingView : public ui::View {
 public:
  static constexpr std::uint16_t kType = 0x7F00;
  ThrowingView() : View(ui::Rect(0, 0, 4, 2)) {}
  std::uint16_t streamTypeId() const override { return kType; }
  bool read(ui::ObjectReader&) override { throw std::out_of_range("damaged"); }
};

TEST(DesktopFileRead, DamageOfAnyKindIsReportedAsWhatItIs) {
  ui::RegisterFrameworkStreamTypes();
  if (!ui::streamRegistry().isRegistered(ThrowingView::kType)) ui::streamRegistry().registerType<ThrowingView>(ThrowingView::kType);
  test_support::ScratchDirectory dir("damage");
  const std::string path = dir.file(kDesktopFileName);
  config::ResetSettings();
  ui::Desktop saved(kArea);
  saved.insert(new ui::Window(ui::Rect(5, 5, 40, 15), "Before", 2));
  saved.insert(new ThrowingView);
  saved.insert(new ui::Window(ui::Rect(5, 5, 40, 15), "After", 3));
  ASSERT_TRUE(SaveDesktop(path, &saved));
  const std::string throwing = test_support::ReadFile(path);
  std::string configError = throwing;
  const std::size_t video = configError.find("[Video]\r\n");
  ASSERT_NE(video, std::string::npos);
  configError.insert(video + 9, "Shadow=x\r\n");
  const std::string errorLine =
      "Line " + std::to_string(2 + std::count(configError.begin(), configError.begin() + static_cast<std::ptrdiff_t>(video), '\n')) +
      ":Shadow=x";

  struct Case {
    const char* name;
    std::string content;
    DesktopFileReader::Status configPart;
    DesktopFileReader::Status rest;
    std::string error;  // the configuration error reported
  } cases[] = {
      {"a record that throws", throwing, DesktopFileReader::Status::kOk, DesktopFileReader::Status::kDamaged, ""},
      {"a bad number in the configuration part", configError, DesktopFileReader::Status::kDamaged,
       DesktopFileReader::Status::kMissing, errorLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::WriteFile(path, c.content);
    ::chmod(path.c_str(), 0600);
    config::ResetSettings();
    ui::Desktop restored(kArea);
    restored.insert(new ui::Window(ui::Rect(2, 2, 30, 10), "Open", 1));
    DesktopFileReader reader;
    ASSERT_EQ(reader.readConfigPart(path), c.configPart);
    EXPECT_NE(reader.configError().find(c.error), std::string::npos) << reader.configError();
    EXPECT_EQ(reader.configError().empty(), c.error.empty());
    EXPECT_EQ(reader.readRest(&restored), c.rest);
    ui::flushDeferredDeletes();
    // Whatever the damage, the program goes on: with an empty desktop
    // after a throw.
    if (c.rest == DesktopFileReader::Status::kDamaged) {
      EXPECT_EQ(restored.topWindow(), nullptr);
    }
  }
}

}  // namespace
}  // namespace shell

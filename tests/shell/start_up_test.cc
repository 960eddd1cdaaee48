// The shell's start-up paths: what the parameters, the configuration files
// and the desktop file leave behind, and which command a start posts.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <utility>

#include "config/settings.h"
#include "launcher/launcher_block.h"
#include "shell/block_launcher_link.h"
#include "shell/desktop_file.h"
#include "shell/shell_app.h"
#include "shell/shell_commands.h"
#include "shell_test_support.h"
#include "support/environment_guard.h"
#include "support/other_user.h"
#include "support/test_files.h"
#include "ui/headless_backend.h"
#include "ui/history.h"
#include "ui/palette.h"

namespace shell {
namespace {

using StartUpTest = testing::ShellHarness;

// Colors is read as pairs of hex digits, one pair for each palette entry: 1E2F gives 0x1E for
// entry 0 and 0x2F for entry 1. The first shell then changes entry 0 only, so the second must show
// the pair 0x4A, 0x2F.
TEST_F(StartUpTest, ConfiguredColoursReachThePalette) {
  // "Colors=" from the configuration file on a first start, and from the
  // desktop file's configuration part on a restart.
  writeHomeConfig("[Video]\r\nColors=1E2F\r\n");
  {
    StartState st;
    ASSERT_EQ(PrepareStart(link, false, 0, st, out), 0);
    ShellApp app(backend, link, st);
    EXPECT_EQ(app.appPalette(app.paletteKind()).entries()[0], 0x1E);
    EXPECT_EQ(app.appPalette(app.paletteKind()).entries()[1], 0x2F);
    // A colour changed in the running shell travels in the desktop file.
    config::settings().Colors[0] = 0x4A;
    // Shutting down writes the desktop file, which the restart below reads. The change to Colors
    // has to come before this call, or the file would still hold 1E2F. The block then ends, so the
    // first shell is gone before another is built on the same backend.
    app.shutDown();
  }
  // The settings are global and outlive the shell. Without the reset, 0x4A could simply be left
  // over in memory; after it, the value can only come from the desktop file, since QUILLBOX.CFG
  // still says 1E.
  config::ResetSettings();
  StartState st;
  ASSERT_EQ(PrepareStart(link, true, 0, st, out), 0) << out.str();
  ASSERT_TRUE(st.options.startMode & kRestoreDesktop);
  ShellApp app(backend, link, st);
  EXPECT_EQ(app.appPalette(app.paletteKind()).entries()[0], 0x4A);
  EXPECT_EQ(app.appPalette(app.paletteKind()).entries()[1], 0x2F);
}

TEST_F(StartUpTest, WithoutConfiguredColoursEveryTerminalKindKeepsItsPalette) {
  for (ui::PaletteKind kind : {ui::PaletteKind::kColor, ui::PaletteKind::kBlackWhite, ui::PaletteKind::kMonochrome}) {
    // Colours set by an earlier pass or test would hide the default palette of this kind, so each
    // pass begins with fresh settings.
    config::ResetSettings();
    backend.setPaletteKind(kind);
    link.tail = "-N";  // no desktop file of the terminal before
    StartState st;
    ASSERT_EQ(PrepareStart(link, false, 0, st, out), 0) << out.str();
    ShellApp app(backend, link, st);
    EXPECT_EQ(app.appPalette(kind).entries(), ui::defaultAppPalette(static_cast<int>(kind)).entries());
  }
}

TEST_F(StartUpTest, ExtraConfigurationIsReadWhereItsParameterStands) {
  // The two files set different things: a.cfg gives Shadow and TempDir, b.cfg only
  // MouseDoubleDelay. Each value read back therefore tells which file it came from.
  dir.write("a.cfg", "[Quillbox V2.7]\r\n[Video]\r\nShadow=2\r\n[Directories]\r\nTempDir=" + dir.file("tmp-a") + "\r\n");
  dir.write("b.cfg", "[Quillbox V2.7]\r\n[Video]\r\nMouseDoubleDelay=5\r\n");
  // Parameters take effect from left to right. With "-T/t1 -Ca.cfg" the TempDir of a.cfg replaces
  // /t1, while in the last case the later -T replaces the one from a.cfg. Where b.cfg is not named
  // the delay stays at 8. With two -C parameters both files are read, but extra holds the last one
  // named.
  struct Case {
    std::string tail;
    int shadow, delay;
    std::string tempDir, extra;
  } cases[] = {
      {"-Ca.cfg -Cb.cfg", 2, 5, dir.file("tmp-a"), dir.file("b.cfg")},
      {"-Cb.cfg -Ca.cfg", 2, 5, dir.file("tmp-a"), dir.file("a.cfg")},
      {"-T/t1 -Ca.cfg", 2, 8, dir.file("tmp-a"), dir.file("a.cfg")},
      {"-Ca.cfg -T" + dir.file("tmp-t"), 2, 8, dir.file("tmp-t"), dir.file("a.cfg")},
  };
  for (const Case& c : cases) {
    config::ResetSettings();
    link.tail = c.tail;
    StartState st;
    ASSERT_EQ(PrepareStart(link, false, 0, st, out), 0) << c.tail << out.str();
    const config::Settings& s = config::settings();
    EXPECT_EQ(s.Shadow, c.shadow) << c.tail;
    EXPECT_EQ(s.MouseDoubleDelay, c.delay) << c.tail;
    EXPECT_EQ(s.TempDir.view(), c.tempDir) << c.tail;
    // The parameter gives a bare name such as a.cfg; the setting holds its full path, found from
    // the current directory, which is the scratch directory.
    EXPECT_EQ(s.ExtraConfigFile.view(), c.extra) << c.tail;
    EXPECT_TRUE(s.ChangedSections & config::kChangedVideo) << c.tail;
  }
}

// The settings of a document named at the start are read after the command
// line; a TempDir given there stays, and the desktop file goes to it.
TEST_F(StartUpTest, TempDirOfTheCommandLineWinsOverFilesReadLater) {
  // This directory appears in no configuration file, so finding it in the settings shows that -T
  // won.
  const std::string given = dir.file("given");
  dir.write("x.cfg", testing::ConfigWith("[Video]\r\nShadow=2\r\n", dir.file("tmp-x")));
  // The two documents find their settings in different ways: book.tex through the file beside it
  // with the same stem, hinted.tex through the name in its first line. That hint is looked up in
  // the document's own directory, docs, and not in the current one.
  dir.write("docs/book.tex", "\\relax\n");
  dir.write("docs/book.CFG", testing::ConfigWith("", dir.file("tmp-book")));
  dir.write("docs/hinted.tex", "% !TEX config = hint.cfg\n");
  dir.write("docs/hint.cfg", testing::ConfigWith("", dir.file("tmp-hint")));
  // A document's own file or hint never displaces a TempDir from the command line, whether it came
  // from -T or from a -C file after it. In the fourth case tmp-x replaces given because its -C
  // stands later, and tmp-book still does not replace tmp-x. Only the last two cases, with neither
  // parameter, let the document decide.
  struct Case {
    const char* name;
    std::string tail, tempDir;
  } cases[] = {
      {"-C and a document", "-C" + dir.file("x.cfg") + " -T" + given + " " + dir.file("docs/book.tex"), given},
      {"the document's own file", "-T" + given + " " + dir.file("docs/book.tex"), given},
      {"a configuration hint line", "-T" + given + " " + dir.file("docs/hinted.tex"), given},
      {"-C after -T decides", "-T" + given + " -C" + dir.file("x.cfg") + " " + dir.file("docs/book.tex"),
       dir.file("tmp-x")},
      {"no -T: the document's file", dir.file("docs/book.tex"), dir.file("tmp-book")},
      {"no -T: the hint's file", dir.file("docs/hinted.tex"), dir.file("tmp-hint")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config::ResetSettings();
    writeHomeConfig("[Language]\r\nTextfile=" QB_SOURCE_DIR "/data/QUILLBOX.TXT\r\n[Formats]\r\nScanLines=5\r\n");
    link.tail = c.tail;
    // The check runs inside the shell, after its loop, because the document's settings are read
    // later than the command line. Looking right after PrepareStart could miss a file that
    // overrides the directory afterwards.
    inspect = [&](ShellApp&) { EXPECT_EQ(config::settings().TempDir.view(), c.tempDir); };
    runShell(false);
    EXPECT_TRUE(std::filesystem::exists(c.tempDir + "/" + kDesktopFileName));
  }
}

TEST_F(StartUpTest, PostsOnePendingCommand) {
  // A restart posts the pending command with the program's result as its info, so 1037 with result
  // 3 gives {1037, 3}; with no pending command the result is dropped. On a first start, -E in
  // either case together with a name posts cmEdit. Otherwise cmAbout is posted for a new user and
  // nothing for anyone else.
  struct Case {
    bool restart;
    const char* tail;
    std::uint16_t pending;
    int result;
    std::vector<std::pair<std::uint16_t, long>> posted;
    bool firstUse = true;  // the launcher has just made the configuration
  } cases[] = {
      {true, "", 1037, 3, {{1037, 3}}},
      {true, "", 1104, 0, {{1104, 0}}},
      {true, "", 0, 1, {}},
      {false, "-E doc", 0, 0, {{cmEdit, 0}}},
      {false, "-E", 0, 0, {{cmAbout, 0}}},
      {false, "doc", 0, 0, {{cmAbout, 0}}},
      {false, "-e main chap", 0, 0, {{cmEdit, 0}}},
      // Only a new user is greeted with the banner.
      {false, "doc", 0, 0, {}, false},
      {false, "", 0, 0, {}, false},
      {false, "-E doc", 0, 0, {{cmEdit, 0}}, false},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir.file("tmp/QUILLBOX.DSK"));  // the banner or edit rule, not a restore
    link.tail = c.tail;
    link.pending = c.pending;
    link.first = c.firstUse;
    // With no set given, the recorder takes every command but quit, so the posted command is noted
    // and not carried out. No dialog opens that would need keys of its own.
    EXPECT_EQ(runShell(c.restart, c.result), c.posted) << c.tail << " " << c.pending;
    // The pending command is used up by the start that posts it; left in the link, it would be
    // posted again by the next restart.
    EXPECT_EQ(link.pending, 0);
  }
}

TEST_F(StartUpTest, ProgramThatCouldNotStartIsReportedAndItsRunStillEnds) {
  // The test supplies its own message texts, so that it can look for exact words on the screen
  // without depending on the wording of the real message file.
  dir.write("texts.txt", testing::MessageFileWith({{30, "Cannot open %s"}}));
  writeHomeConfig("[Language]\r\nTextfile=" + dir.file("texts.txt") + "\r\n");
  launchError = "nosuchtex";
  link.pending = 1037;
  backend.pushKey(ui::kbEnter);  // the error box
  // The failed start is only reported: command 1037 is still posted, with 127 as its info, so that
  // whatever follows a finished run can take place.
  EXPECT_EQ(runShell(true, 127), (testing::PostedCommands{{1037, 127}}));
  EXPECT_TRUE(backend.showed("Cannot open nosuchtex"));
}

TEST_F(StartUpTest, DesktopOlderThanAConfigurationFileIsRestoredWithANotice) {
  dir.write("texts.txt", testing::MessageFileWith({{351, "Desktop is older"}}));
  writeHomeConfig("[Language]\r\nTextfile=" + dir.file("texts.txt") + "\r\n[Video]\r\nShadow=2\r\n");
  // The first run makes the desktop file that the cases restore. Its -N keeps it from restoring
  // one itself.
  link.tail = "-N doc";
  runShell(false);
  const std::string desktopFile = dir.file("tmp/QUILLBOX.DSK");
  const auto saved = std::filesystem::last_write_time(desktopFile);
  // Both places of QUILLBOX.CFG count, the home directory and the current one. The local file does
  // not exist until the third case, which creates it with the header alone.
  struct Case {
    const char* edited;  // the configuration file edited after the desktop was saved
    bool notice;
  } cases[] = {
      {nullptr, false},
      {"home/QUILLBOX.CFG", true},
      {"QUILLBOX.CFG", true},
  };
  for (const Case& c : cases) {
    if (c.edited) {
      if (!std::filesystem::exists(dir.file(c.edited))) dir.write(c.edited, "[Quillbox V2.7]\r\n");
      // The time is set outright to ten seconds after the desktop file's. Relying on the clock
      // would be uncertain, as files written in quick succession can carry the same time.
      std::filesystem::last_write_time(dir.file(c.edited), saved + std::chrono::seconds(10));
    }
    config::ResetSettings();
    backend.screens.clear();
    link.tail = "";
    // Enter is queued only where a notice is expected. The backend sends Esc and Alt-X to a shell
    // that waits too long, so a missing key would fail the test rather than hang it.
    if (c.notice) backend.pushKey(ui::kbEnter);
    runShell(false, 0);
    EXPECT_EQ(backend.showed("Desktop is older"), c.notice) << (c.edited ? c.edited : "none");
    // The desktop's settings are in use either way.
    EXPECT_EQ(config::settings().Shadow, 2);
    // The run that just ended saved the desktop again and gave it a new time. Putting back the old
    // one lets the next case compare with the same moment, and the edited file is moved ten
    // seconds before it so that it causes no second notice.
    std::filesystem::last_write_time(desktopFile, saved);
    if (c.edited) std::filesystem::last_write_time(dir.file(c.edited), saved - std::chrono::seconds(10));
  }
}

TEST_F(StartUpTest, NameTooLongForItsFieldIsRefusedNotCut) {
  dir.write("texts.txt", testing::MessageFileWith({{30, "Cannot open %s"}, {102, "Too long (%d): %s"}}));
  writeHomeConfig("[Language]\r\nTextfile=" + dir.file("texts.txt") + "\r\n");
  const std::string base = dir.path().string() + "/";
  // Builds a full path of exactly length characters, ending included, by filling the middle with
  // the letter a. The length must be at least that of base and ending together, or the unsigned
  // subtraction wraps round.
  auto named = [&](std::size_t length, const char* ending) {
    std::string end = ending;
    return base + std::string(length - base.size() - end.size(), 'a') + end;
  };
  const std::size_t limit = config::Path::kCapacity;
  // The limit is 4095 characters. The first name just fits and the second has 4096. The third has
  // 4092 and would fit as typed, but the .tex added to it makes 4096, so the length must be
  // checked after the ending is added.
  const std::string fits = named(limit, ".tex"), tooLong = named(limit + 1, ".tex"),
                    tooLongWithTex = named(limit - 3, "");
  // A refused name does not stop the ones after it: in the last case the long name is reported and
  // the one that fits still becomes the current file. The refused list holds names with their
  // ending, as the third case shows.
  struct Case {
    std::string tail;
    std::string main, current;
    std::vector<std::string> refused;
  } cases[] = {
      {fits, "", fits, {}},
      {tooLong, "", "", {tooLong}},
      {tooLongWithTex, "", "", {tooLongWithTex + ".tex"}},
      {tooLong + " " + fits, "", fits, {tooLong}},
  };
  for (const Case& c : cases) {
    config::ResetSettings();
    backend.screens.clear();
    link.tail = c.tail;
    StartState st;
    // PrepareStart is called here by itself to look at the settings and the refused names. The
    // runShell below starts again from the same tail to show what the user sees.
    ASSERT_EQ(PrepareStart(link, false, 0, st, out), 0) << out.str();
    EXPECT_EQ(config::settings().MainFile.view(), c.main);
    EXPECT_EQ(config::settings().CurrentFile.view(), c.current);
    EXPECT_EQ(st.refusedNames, c.refused);
    EXPECT_FALSE(st.options.startMode & kRestoreDesktop);
    // Each refused name has its own message box, so one Enter is queued for each.
    for (std::size_t k = 0; k < c.refused.size(); ++k) backend.pushKey(ui::kbEnter);
    runShell(false);
    EXPECT_EQ(backend.showed("Too long (4095): "), !c.refused.empty()) << c.tail;
    // A refused name must not be tried as a file as well, which would bring up message 30 after
    // the message about its length.
    EXPECT_FALSE(backend.showed("Cannot open")) << c.tail;
  }
}

TEST_F(StartUpTest, ATempDirOthersMayWriteIsRefusedForTheDefaultOne) {
  // The default directory is derived from XDG_RUNTIME_DIR, so the variable is pointed into the
  // scratch directory. Otherwise the fallback would be made in the real user's place.
  test_support::EnvironmentGuard runtime("XDG_RUNTIME_DIR", dir.file("runtime"));
  const std::string shared = dir.file("shared") + "/", fallback = dir.file("runtime") + "/quillbox/";
  std::filesystem::create_directories(shared);
  // The mode is set by a separate chmod because the umask would take write rights away from a
  // directory as it is created. 01777 is the usual mode of a shared directory like /tmp: the
  // sticky bit does not make it acceptable here.
  chmod(shared.c_str(), 01777);
  dir.write("texts.txt", testing::MessageFileWith({{33, "Refused %s\\\\using %s"}}));
  const std::string texts = "[Language]\r\nTextfile=" + dir.file("texts.txt") + "\r\n";
  // The source of the name makes no difference. In the second case the configuration names a
  // usable directory, tmp, but once -T is refused the shell goes to the default directory and not
  // back to tmp.
  struct Case {
    const char* label;
    std::string tempDir, tail;
  } cases[] = {
      {"configured", shared, ""},
      {"given with -T", dir.file("tmp"), "-T" + shared},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    config::ResetSettings();
    backend.screens.clear();
    dir.write("home/QUILLBOX.CFG", testing::ConfigWith(texts, c.tempDir));
    link.tail = c.tail;
    backend.pushKey(ui::kbEnter);  // the notice
    runShell(false);
    EXPECT_EQ(link.tempDirPath(), fallback);
    EXPECT_TRUE(backend.showed("Refused " + shared));
    EXPECT_TRUE(backend.showed("using " + fallback));
    EXPECT_TRUE(std::filesystem::exists(fallback + kDesktopFileName));
    EXPECT_FALSE(std::filesystem::exists(shared + kDesktopFileName));
  }
}

// A QUILLBOX.CFG in the current directory that others may write could name
// their program for F6 to run: it is not read, and the user is told.
TEST_F(StartUpTest, ALocalConfigurationOthersMayWriteIsNotRead) {
  const std::string texts = "[Language]\r\nTextfile=" QB_SOURCE_DIR "/data/QUILLBOX.TXT\r\n";
  // The delay tells whether the local file was read: 5 is its value, 8 the one in use without it.
  // Only the mode differs between the cases.
  struct Case {
    const char* name;
    unsigned mode;
    int delay;  // MouseDoubleDelay while the shell runs
    bool told;
  } cases[] = {
      {"the user's own", 0644, 5, false},
      {"others may write it", 0666, 8, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    config::ResetSettings();
    backend.screens.clear();
    writeHomeConfig(texts);
    // Nothing of an earlier case comes back from its desktop file.
    link.tail = "-N";
    test_support::WriteFile(dir.file("QUILLBOX.CFG"), "[Quillbox V2.7]\r\n[Video]\r\nMouseDoubleDelay=5\r\n", c.mode);
    if (c.told) backend.pushKey(ui::kbEnter);  // the notice
    int delay = 0;
    // The delay is copied out while the shell still exists and compared after the run.
    inspect = [&](ShellApp&) { delay = config::settings().MouseDoubleDelay; };
    runShell(false);
    EXPECT_EQ(delay, c.delay);
    EXPECT_EQ(backend.showed("is not read: it is not yours"), c.told);
  }

  // With no configuration of the user's own, the shell does not start.
  std::filesystem::remove(dir.file("home/QUILLBOX.CFG"));
  config::ResetSettings();
  StartState st;
  // The stream has gathered the output of the earlier starts. It is emptied so that the searches
  // below see only this attempt.
  out.str("");
  // The local file is still there with mode 0666 from the last case, so it is passed over and no
  // configuration remains. The start ends with 2 before there is a screen, which is why the
  // reasons go to the stream: first the file that was not read, then the one that is missing.
  EXPECT_EQ(PrepareStart(link, false, 0, st, out), 2);
  EXPECT_NE(out.str().find(dir.file("QUILLBOX.CFG")), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("is not read"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Can't find file QUILLBOX.CFG!"), std::string::npos) << out.str();
  std::filesystem::remove(dir.file("QUILLBOX.CFG"));
}

// The default place of the desktop file is the user's own; found open to
// others, it is made private again before the desktop file goes there.
TEST_F(StartUpTest, TheDefaultTempDirOpenedToOthersIsMadePrivate) {
  test_support::EnvironmentGuard runtime("XDG_RUNTIME_DIR", dir.file("runtime"));
  const std::string fallback = dir.file("runtime") + "/quillbox/";
  std::filesystem::create_directories(fallback);
  // Unlike a shared directory the user configured, which is refused, the default directory is
  // repaired: 0777 must become 0700 and the directory stay in use.
  chmod(fallback.c_str(), 0777);
  // No TempDir configured: the default place holds the desktop file.
  dir.write("home/QUILLBOX.CFG", testing::ConfigWith("", ""));
  runShell(false);
  EXPECT_EQ(link.tempDirPath(), fallback);
  EXPECT_EQ(test_support::FileModeBits(fallback), 0700u);
  EXPECT_TRUE(std::filesystem::exists(fallback + kDesktopFileName));
}

TEST_F(StartUpTest, ADesktopFileThatIsNotTheUsersAloneIsNotRead) {
  dir.write("texts.txt", testing::MessageFileWith({{34, "Not read: %s"}}));
  writeHomeConfig("[Language]\r\nTextfile=" + dir.file("texts.txt") + "\r\n");
  const std::string desktopFile = dir.file("tmp/") + kDesktopFileName;
  // Its programs would run as the user; a changed delay shows it was read.
  const std::string planted = "[Quillbox V2.7]\r\n[Video]\r\nMouseDoubleDelay=5\r\n[Desktop]\r\n";
  // Write permission for the group is enough to refuse the file, as is a foreign owner even with
  // mode 0600. The last case needs root to create such a file and is passed over where that is not
  // possible.
  struct Case {
    const char* label;
    bool byAnotherUser;
    unsigned mode;
  } cases[] = {
      {"others may write it", false, 0666},
      {"its group may write it", false, 0620},
      {"another user's", true, 0600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    runShell(false);  // makes the directory and a desktop file of the user's
    if (c.byAnotherUser) {
      if (!test_support::CanRunAsOtherUser()) continue;
      // The other user must be able to pass through the scratch directory to reach shared, so it
      // is opened for searching first. The file is written in shared because that user has no need
      // of rights in tmp.
      chmod(dir.path().c_str(), 0755);
      std::filesystem::create_directories(dir.file("shared"));
      chmod(dir.file("shared").c_str(), 01777);
      if (!test_support::OtherUserCanWriteIn(dir.file("shared"))) continue;
      ASSERT_TRUE(test_support::RunAsOtherUser("printf '" + planted + "' > " + dir.file("shared/planted")));
      // A rename keeps the owner, while a copy made by this process would belong to this process's
      // user and the case would test nothing.
      ASSERT_EQ(rename(dir.file("shared/planted").c_str(), desktopFile.c_str()), 0);
    } else {
      dir.write("tmp/QUILLBOX.DSK", planted);
      chmod(desktopFile.c_str(), c.mode);
    }
    config::ResetSettings();
    backend.screens.clear();
    StartState st;
    // A refused desktop file is no reason to stop: the start still succeeds, and only the status
    // and the later notice tell of it.
    ASSERT_EQ(PrepareStart(link, false, 0, st, out), 0) << out.str();
    EXPECT_EQ(st.desktopStatus, DesktopFileReader::Status::kRefused);
    EXPECT_NE(config::settings().MouseDoubleDelay, 5);
    backend.pushKey(ui::kbEnter);  // the notice
    runShell(false);
    EXPECT_TRUE(backend.showed("Not read: " + desktopFile));
    // The desktop saved at the end is the user's alone.
    struct stat status {};
    ASSERT_EQ(stat(desktopFile.c_str(), &status), 0);
    // When another user's file was planted, writing into it would leave its owner as it was. The
    // check therefore requires that saving puts a new file in its place.
    EXPECT_EQ(status.st_uid, geteuid());
    EXPECT_EQ(status.st_mode & 0777, 0600u);
  }
}

// The launcher's memory keeps a temporary directory whose full name is
// longer than its short field; one too long even for the whole field is
// refused for the default directory, with a notice.
TEST_F(StartUpTest, ALongTempDirIsKeptWholeOrRefused) {
  test_support::EnvironmentGuard runtime("XDG_RUNTIME_DIR", dir.file("runtime"));
  const std::string fallback = dir.file("runtime") + "/quillbox/";
  dir.write("texts.txt", testing::MessageFileWith({{35, "Too long: %s\\\\using %s"}}));
  std::vector<std::uint8_t> bytes(launcher::kLauncherMemorySize);
  // The memory works on the bytes of the vector through a span and the link works on the memory,
  // so the vector must outlive both and must not be resized.
  launcher::LauncherMemory memory{std::span<std::uint8_t>(bytes)};
  memory.initialize();
  memory.set(launcher::kWholeHomeDir, link.home);
  BlockLauncherLink block(memory);

  const std::string longDir = dir.file(std::string(60, 'd') + "/" + std::string(60, 'e')) + "/";
  test_support::EnvironmentGuard where("QB_LONG_TEMP", longDir);
  // A current directory of more than 1000 characters, and one below which a
  // relative TempDir has more than 4096.
  std::string deep = dir.path().string();
  // Fifteen levels of 251 characters, slash included, add 3765 to the scratch path. Each name
  // stays at 250 because common file systems allow no more than 255.
  for (int level = 0; level < 15; ++level) deep += "/" + std::string(250, 'f');
  // Keeps the scratch path and the first four levels, 1004 characters. As a parent of deep it is
  // created along with it below.
  const std::string deeper = deep.substr(0, dir.path().string().size() + 4 * 251);
  // This has 501 characters. Below deep that makes 3765 + 1 + 501 = 4267 even before the scratch
  // path is counted, which is beyond 4096.
  const std::string longRelative = std::string(250, 'g') + "/" + std::string(250, 'g');
  std::filesystem::create_directories(deep);
  struct Case {
    const char* label;
    std::string tempDir, workDir, expected;
    bool notice;
  } cases[] = {
      {"whole", "#QB_LONG_TEMP!", dir.path().string(), longDir, false},
      {"longer than a short field", "tmp", deeper, deeper + "/tmp/", false},
      {"too long", longRelative, deep, fallback, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    config::ResetSettings();
    backend.screens.clear();
    // A relative TempDir is completed from the current directory, so the change must come before
    // PrepareStart.
    std::filesystem::current_path(c.workDir);
    dir.write("home/QUILLBOX.CFG", testing::ConfigWith("[Language]\r\nTextfile=" + dir.file("texts.txt") + "\r\n", c.tempDir));
    StartState st;
    ASSERT_EQ(PrepareStart(block, false, 0, st, out), 0) << out.str();
    EXPECT_EQ(block.tempDirPath(), c.expected);
    // The keys are queued in the order the shell asks for them: the notice if there is one, then
    // the banner, then Alt-X to leave.
    if (c.notice) backend.pushKey(ui::kbEnter);
    backend.pushKey(ui::kbEnter);  // the banner
    backend.pushKey(ui::kbAltX);
    {
      ShellApp app(backend, block, st);
      app.run();
    }
    // Back in the scratch directory, a relative "tmp" would now name another place. The restart
    // below can thus find the desktop file of the second case only if the launcher's memory kept
    // the full name.
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(backend.showed("Too long: "), c.notice);
    EXPECT_TRUE(std::filesystem::exists(c.expected + kDesktopFileName));
    // The restarted shell finds the desktop file there again.
    StartState restarted;
    ASSERT_EQ(PrepareStart(block, true, 0, restarted, out), 0) << out.str();
    EXPECT_EQ(restarted.desktopStatus, DesktopFileReader::Status::kOk);
  }
}

TEST_F(StartUpTest, LongOptionValuesAreRefusedNotCut) {
  dir.write("texts.txt", testing::MessageFileWith({{30, "Cannot open %s"}, {35, "Too long: %s"}, {102, "Too long (%d): %s"}}));
  writeHomeConfig("[Language]\r\nTextfile=" + dir.file("texts.txt") + "\r\n");
  // Names just over the limit, whose cut form would name a file that is there.
  std::string deepDir = dir.path().string();
  while (deepDir.size() < config::Path::kCapacity - 150) deepDir += "/" + std::string(200, 'd');
  std::filesystem::create_directories(deepDir);
  // The characters left for a last name once deepDir and a slash are counted. With exactly this
  // many letters the path has 4095 characters, so the .cfg of longName lies wholly beyond the
  // limit.
  const std::size_t room = config::Path::kCapacity - deepDir.size() - 1;
  const std::string longName = deepDir + "/" + std::string(room, 'c') + ".cfg";
  // The file under the cut name really exists and sets Shadow to 2. If the long name were
  // shortened instead of refused, that value would show it.
  test_support::WriteFile(longName.substr(0, config::Path::kCapacity), "[Quillbox V2.7]\r\n[Video]\r\nShadow=2\r\n");
  const std::string longTemp = deepDir + "/" + std::string(room + 1, 't');
  struct Case {
    const char* label;
    std::string tail, shown;
  } cases[] = {
      {"-C", "-C" + longName, "Too long (4095): "},
      {"-T", "-T" + longTemp, "Too long: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    config::ResetSettings();
    backend.screens.clear();
    link.tail = c.tail;
    backend.pushKey(ui::kbEnter);  // the message
    runShell(false);
    EXPECT_TRUE(backend.showed(c.shown));
    EXPECT_NE(config::settings().Shadow, 2) << "the cut name's file is not read";
    EXPECT_TRUE(config::settings().ExtraConfigFile.empty());
    // A -T that is too long is ignored and the configured directory stays in use. This differs
    // from a directory that others may write, for which the default one is taken.
    EXPECT_EQ(link.tempDirPath(), dir.file("tmp") + "/");
    EXPECT_FALSE(std::filesystem::exists(longTemp.substr(0, config::Path::kCapacity)));
  }
}

TEST_F(StartUpTest, ADesktopFileThatCannotBeWrittenSaysWhy) {
  dir.write("texts.txt", testing::MessageFileWith({{36, "Cannot write %s: %s"}}));
  writeHomeConfig("[Language]\r\nTextfile=" + dir.file("texts.txt") + "\r\n");
  runShell(false);
  const std::string desktopFile = dir.file("tmp/") + kDesktopFileName;
  // The contents from a good save are kept, to compare with what is there after the failed one.
  const std::string before = test_support::ReadFile(desktopFile);
  ASSERT_FALSE(before.empty());
  StartState st;
  ASSERT_EQ(PrepareStart(link, false, 0, st, out), 0) << out.str();
  backend.screens.clear();
  backend.pushKey(ui::kbAltX);
  // The loop ends at Alt-X and leaves this Enter in the queue for the box that shutDown opens.
  backend.pushKey(ui::kbEnter);  // the error box at shut-down
  {
    ShellApp app(backend, link, st);
    // The recorder takes any command the start posts, so that no banner opens and uses up the two
    // keys.
    app.insert(new testing::CommandRecorder);
    app.run();
    // A cap on the size of written files fails the write as a full disk would.
    ASSERT_TRUE(test_support::WithFileSizeLimit(1024, [&] { app.shutDown(); }));
  }
  EXPECT_TRUE(backend.showed("Cannot write ")) << (backend.screens.empty() ? "" : backend.screens.back());
  EXPECT_TRUE(backend.showed("File too large"));
  // The write fails part of the way through, so the old contents survive only if the new ones do
  // not go straight into the existing file.
  EXPECT_EQ(test_support::ReadFile(desktopFile), before) << "the old file is kept";
}

TEST_F(StartUpTest, MousePositionIsKeptAcrossRestarts) {
  // The link carries the position from one shell to the next. Without a mouse event the stored {7,
  // 9} must come back unchanged and not as {0, 0}; a click at {30, 12} replaces it, on a first
  // start and on a restart alike.
  struct Case {
    const char* name;
    bool restart;
    bool click;
    ui::Point stored, expected;
  } cases[] = {
      {"a click", false, true, {0, 0}, {30, 12}},
      {"a restart without a mouse event", true, false, {7, 9}, {7, 9}},
      {"a click after a restart", true, true, {7, 9}, {30, 12}},
  };
  for (const Case& c : cases) {
    link.mouse = c.stored;
    if (c.click) backend.pushClick({30, 12});
    runShell(c.restart);
    EXPECT_EQ(link.mouse, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace shell

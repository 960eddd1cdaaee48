// The daemon's conversation with a client, byte for byte, against a
// vantord started for each test.

#include <sys/stat.h>

#include <algorithm>
#include <sstream>
#include <thread>
#include <utility>

#include "support/test_files.h"
#include "vantord/daemon_fixture.h"

namespace vantord_test {
namespace {

// Writes an executable shell script.
void WriteScript(const std::string& path, const std::string& body) {
  // The interpreter line lets the script be started directly as a program, which both the X
  // requests and COMSPEC rely on; the execute bits in 0755 are needed for the same reason.
  test_support::WriteFile(path, "#!/bin/sh\n" + body + "\n", 0755);
}

// A last line without a line feed still counts, and empty text gives no lines. Sorting takes the
// order in which a program lists its environment out of the comparison.
std::vector<std::string> SortedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

TEST_F(DaemonTest, RunsAreAnsweredWithTheirExitCode) {
  startDaemon({});
  struct Case {
    char code;
    std::string text;
    std::string answer;
  };
  // A frame is a two-byte length, low byte first, that counts the code and the text: "\x02\x00R0"
  // is length 2 for 'R' and '0', and "R-1" needs length 3. The shell that kills itself with signal
  // 9 is reported as 128 + 9 = 137, and a program that cannot be started as -1.
  const Case cases[] = {
      {'X', "true", std::string("\x02\x00R0", 4)},
      {'X', "false", std::string("\x02\x00R1", 4)},
      {'X', "sh -c 'exit 200'", RawFrame('R', "200")},
      {'C', "exit 7", RawFrame('R', "7")},
      {'C', "kill -9 $$", RawFrame('R', "137")},
      {'X', "no-such-program-of-vantord", std::string("\x03\x00R-1", 5)},
      {'X', "/no/such/dir/prog", RawFrame('R', "-1")},
      {'X', " \t ", RawFrame('R', "-1")},
  };
  TestClient client = connectClient();
  // The cases share one connection, so a failed start must leave the conversation usable for the
  // next request.
  for (const Case& c : cases) EXPECT_EQ(client.request(c.code, c.text), c.answer) << c.code << c.text;
  // The line feed of a run follows its answer: only a daemon that has
  // ended has surely written them all.
  EXPECT_EQ(client.request('Q', ""), RawFrame('A', ""));
  EXPECT_EQ(daemon_.waitExit(kPatience), 0);
  // Failed starts are reported even without -v; nothing else is written.
  const std::string failure = "--- posix_spawn failed, rc=2\n";
  // The three failures are the unknown program, the missing directory and the text made of blanks
  // only; rc=2 is ENOENT.
  EXPECT_EQ(diagnostics(), failure + failure + failure);
  // Eight cases give eight line feeds: failed starts write one too, the quit request none.
  EXPECT_EQ(output(), std::string(std::size(cases), '\n'));
}

TEST_F(DaemonTest, QuitIsAcknowledgedAndEndsTheDaemon) {
  startDaemon();
  TestClient client = connectClient();
  client.send(std::string("\x01\x00Q", 3));
  // 'A' is spelled \x41 because it is a hex digit: "\x00A" would be read as the single byte 0x0A.
  // The explicit size 3 keeps the string from ending at the zero byte.
  EXPECT_EQ(client.readRawFrame(), std::string("\x01\x00\x41", 3));
  EXPECT_TRUE(client.closedByDaemon());
  EXPECT_EQ(daemon_.waitExit(kPatience), 0);
  // The exit has been waited for above, so this cannot look before the daemon has had its chance
  // to remove the socket file.
  EXPECT_FALSE(FileExists(socketPath_)) << "the next daemon must find a clean place";
  EXPECT_EQ(diagnostics(), "--- Connected\n--- Message: <Q>\n--- Quit\n--- Disconnect\n");
}

TEST_F(DaemonTest, VerboseTraceOfAConversation) {
  startDaemon({"-v"});
  TestClient client = connectClient();
  // W, E and Z requests get no answer, so they are only sent. The reply to the X request further
  // down shows that they were taken in order and that neither the string without '=' nor the
  // unknown code ended the connection.
  client.sendFrame('W', "c:" + dir_.path());
  client.sendFrame('E', "QB_A=1");
  client.sendFrame('E', "QB_NO_EQUALS");
  client.sendFrame('Z', "ignored");
  EXPECT_EQ(client.request('X', "true  -x"), RawFrame('R', "0"));
  EXPECT_EQ(client.request('C', "exit 3"), RawFrame('R', "3"));
  // An A from the client makes the daemon hang up but not end, so the second client can still
  // connect and quit it.
  client.sendFrame('A', "done");
  EXPECT_TRUE(client.closedByDaemon());
  TestClient second = connectClient();
  EXPECT_EQ(second.request('Q', ""), RawFrame('A', ""));
  EXPECT_EQ(daemon_.waitExit(kPatience), 0);
  // The drive prefix is traced apart from the directory and in upper case. For X the program is
  // the first word of the command; for C it is the interpreter, whatever the command says.
  EXPECT_EQ(diagnostics(),
            "--- Connected\n"
            "--- Message: <Wc:" + dir_.path() + ">\n"
            "--- Change drive: C\n"
            "--- Change directory: " + dir_.path() + "\n"
            "--- Message: <EQB_A=1>\n"
            "--- Message: <EQB_NO_EQUALS>\n"
            "--- Message: <Zignored>\n"
            "--- Message: <Xtrue  -x>\n"
            "--- Command: true  -x\n"
            "--- Program: true\n"
            "--- Message: <Cexit 3>\n"
            "--- Command: exit 3\n"
            "--- Program: /bin/sh\n"
            "--- Message: <Adone>\n"
            "--- Return code acknowledged\n"
            "--- Disconnect\n"
            "--- Connected\n"
            "--- Message: <Q>\n"
            "--- Quit\n"
            "--- Disconnect\n");
  EXPECT_EQ(output(), "\n\n");
}

TEST_F(DaemonTest, EnvironmentRequestsEditTheNextRunOnly) {
  startDaemon({}, {"qb_lower=start"});
  struct Case {
    std::vector<std::string> requests;
    std::vector<std::string> expected;  // the QB_, qb_ and PATH strings the program sees, sorted
  };
  // The cases run in order against one daemon, so a leftover edit would show up later: QB_X=2 must
  // be gone in the third case. The last of two edits to a name wins, names differ by case, only
  // the first '=' separates name from value, and an empty value still leaves the variable set. The
  // 11 bytes of the last request reach past its zero byte, where the string must end.
  const Case cases[] = {
      {{}, {"QB_START=start", "qb_lower=start"}},
      {{"QB_X=1", "QB_X=2"}, {"QB_START=start", "QB_X=2", "qb_lower=start"}},
      {{"QB_START=new"}, {"QB_START=new", "qb_lower=start"}},
      {{"qb_start=x"}, {"QB_START=start", "qb_lower=start", "qb_start=x"}},
      {{"QB_NO_EQUALS"}, {"QB_START=start", "qb_lower=start"}},
      {{"QB_E=a=b", "QB_EMPTY="}, {"QB_E=a=b", "QB_EMPTY=", "QB_START=start", "qb_lower=start"}},
      {{"PATH=/qb/bin"}, {"PATH=/qb/bin", "QB_START=start", "qb_lower=start"}},
      {{std::string("QB_Z=cut\0off", 11)}, {"QB_START=start", "QB_Z=cut", "qb_lower=start"}},
  };
  TestClient client = connectClient();
  client.sendFrame('W', dir_.path());
  for (const Case& c : cases) {
    for (const std::string& request : c.requests) client.sendFrame('E', request);
    // The full path to env is needed because one case replaces PATH with a directory that does not
    // hold it. The relative output file lands in the test's directory thanks to the W request
    // above.
    ASSERT_EQ(client.request('C', "/usr/bin/env > env.txt"), RawFrame('R', "0"));
    std::vector<std::string> seen;
    for (const std::string& line : SortedLines(ReadFile(dir_.file("env.txt"))))
      if (line.starts_with("QB_") || line.starts_with("qb_") || line.starts_with("PATH=")) seen.push_back(line);
    std::vector<std::string> expected = c.expected;
    // A case that does not edit PATH expects the one from the test environment, which must
    // therefore stay the first entry of TestEnvironment().
    if (std::none_of(expected.begin(), expected.end(), [](auto& s) { return s.starts_with("PATH="); }))
      expected.push_back(TestEnvironment().front());
    // The PATH entry was appended at the end, while the lines seen are sorted.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected) << "after E " << (c.requests.empty() ? "" : c.requests.front());
  }
}

TEST_F(DaemonTest, WorkDirectoryStaysUntilTheNextRequest) {
  startDaemon();
  for (const char* sub : {"a", "b"}) ::mkdir(dir_.file(sub).c_str(), 0700);
  struct Case {
    std::string request;
    std::string expected;
  };
  // The order matters, since each case starts from the directory the one before left: once b is
  // reached, the last three requests must not move the daemon away from it.
  const Case cases[] = {
      {dir_.file("a"), dir_.file("a")},
      {"x:" + dir_.file("b"), dir_.file("b")},  // a drive prefix is dropped
      {"C:", dir_.file("b")},                   // a drive alone changes nothing
      {dir_.file("missing"), dir_.file("b")},   // a failed change is ignored
      {"", dir_.file("b")},
  };
  TestClient client = connectClient();
  for (const Case& c : cases) {
    client.sendFrame('W', c.request);
    // The output path is absolute, so the file is found even if the daemon ends up in an
    // unexpected directory.
    ASSERT_EQ(client.request('C', "pwd > " + dir_.file("pwd.txt")), RawFrame('R', "0"));
    EXPECT_EQ(ReadFile(dir_.file("pwd.txt")), c.expected + "\n") << "W " << c.request;
  }
  // The daemon serves one client at a time, so the next one would get no answer while this
  // connection stayed open.
  client.close();
  // The directory outlives the connection.
  TestClient next = connectClient();
  ASSERT_EQ(next.request('C', "pwd > " + dir_.file("pwd.txt")), RawFrame('R', "0"));
  EXPECT_EQ(ReadFile(dir_.file("pwd.txt")), dir_.file("b") + "\n");
}

TEST_F(DaemonTest, ExecuteSplitsWordsAndCommandUsesTheInterpreter) {
  // The brackets make the argument boundaries visible, so an empty argument shows up as [].
  WriteScript(dir_.file("args.sh"), "for a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$OUT\"");
  // printf repeats its format for each argument. The output path is written into the script
  // because no OUT is sent for the C request.
  WriteScript(dir_.file("comspec.sh"), "printf '[%s]' \"$@\" > " + dir_.file("comspec.txt"));
  startDaemon({}, {"COMSPEC=" + dir_.file("comspec.sh")});
  struct Case {
    std::string text;
    std::string expected;
  };
  // Either kind of quote groups words and joins with adjoining text, so mixed"in side"word is one
  // argument. No shell sees an X request: $HOME, ';' and '|' arrive unchanged.
  const Case cases[] = {
      {"  \t" + dir_.file("args.sh") + " one  two", "[one][two]"},
      {dir_.file("args.sh") + " \"two words\" 'single quoted' mixed\"in side\"word", "[two words][single quoted][mixedin sideword]"},
      {dir_.file("args.sh") + " \"it's\" \"\" $HOME;x|y", "[it's][][$HOME;x|y]"},
  };
  TestClient client = connectClient();
  for (const Case& c : cases) {
    // An E request lasts for one run only, so OUT has to be sent again for each case.
    client.sendFrame('E', "OUT=" + dir_.file("args.txt"));
    ASSERT_EQ(client.request('X', c.text), RawFrame('R', "0"));
    EXPECT_EQ(ReadFile(dir_.file("args.txt")), c.expected) << c.text;
  }
  // The whole command line is one argument after the interpreter's switch.
  ASSERT_EQ(client.request('C', "dir /w"), RawFrame('R', "0"));
  EXPECT_EQ(ReadFile(dir_.file("comspec.txt")), "[-c][dir /w]");
}

TEST_F(DaemonTest, AnEmptyComspecCountsAsUnset) {
  startDaemon({}, {"COMSPEC="});
  TestClient client = connectClient();
  ASSERT_EQ(client.request('C', "echo ran > " + dir_.file("ran.txt")), RawFrame('R', "0"));
  // The redirection only works if a real shell ran the command, so the file proves the fallback.
  EXPECT_EQ(ReadFile(dir_.file("ran.txt")), "ran\n");
}

// Every client is served on its own: one that stays connected between its
// runs, or one that asks nothing at all, never keeps another waiting, and
// what a client asks for its runs (directory, environment) is its own.
TEST_F(DaemonTest, EachClientIsServedOnItsOwn) {
  startDaemon();
  for (const char* sub : {"a", "b"}) ::mkdir(dir_.file(sub).c_str(), 0700);
  TestClient first = connectClient();
  ASSERT_EQ(first.request('X', "true"), RawFrame('R', "0"));
  TestClient silent = connectClient();  // connects and says nothing

  struct Case {
    const char* name;
    TestClient* client;
    std::vector<std::pair<char, std::string>> frames;
    std::string command;
    std::string expected;
  };
  TestClient second = connectClient();
  const std::string report = "{ pwd; echo \"${QB_MINE-none}\"; }";
  first.sendFrame('W', dir_.file("a"));
  first.sendFrame('E', "QB_MINE=first");
  const Case cases[] = {
      {"a client behind an idle one is answered, with its own request only", &second,
       {{'W', dir_.file("b")}}, report, dir_.file("b") + "\nnone\n"},
      {"the idle one keeps its directory and environment", &first, {}, report, dir_.file("a") + "\nfirst\n"},
      {"and the other its directory", &second, {}, report, dir_.file("b") + "\nnone\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [code, text] : c.frames) c.client->sendFrame(code, text);
    ASSERT_EQ(c.client->request('C', c.command + " > " + dir_.file("seen.txt")), RawFrame('R', "0"));
    EXPECT_EQ(ReadFile(dir_.file("seen.txt")), c.expected);
  }

  // Runs take turns: a run asked for while another runs is answered after it.
  first.sendFrame('C', "sleep 0.3; echo first >> " + dir_.file("order.txt"));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(second.request('C', "echo second >> " + dir_.file("order.txt")), RawFrame('R', "0"));
  EXPECT_EQ(first.readRawFrame(), RawFrame('R', "0"));
  EXPECT_EQ(ReadFile(dir_.file("order.txt")), "first\nsecond\n");

  first.close();  // without "A": the others go on
  EXPECT_EQ(second.request('X', "true"), RawFrame('R', "0"));
  EXPECT_TRUE(silent.quietFor(50ms));
}

}  // namespace
}  // namespace vantord_test

#include "launch/pipe_client.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "config/message_box.h"
#include "config/message_texts.h"
#include "config/text_numbers.h"
#include "launch/placeholders.h"
#include "pipe/frame.h"
#include "pipe/named_pipe.h"
#include "platform/current_directory.h"
#include "platform/environment.h"
#include "platform/paths.h"
#include "platform/shared_block.h"
#include "platform/upcase.h"
#include "ui/application.h"
#include "ui/keys.h"

namespace launch {

namespace {

using config::kTextCannotSend;
using config::kTextEscStopsWaiting;
using config::kTextNoPipe;
using config::kTextPleaseWait;
using config::kTextRunningInDaemon;
using config::kTextUnexpectedReply;

// The setting that names the pipe.
constexpr std::string_view kPipeNameTemplate = "%de";

// The daemon writes its answer in one piece: a pause inside it means a
// daemon that hangs.
constexpr std::chrono::milliseconds kRestOfAnswerTimeout{2000};

// How often the user is asked whether to go on waiting for the answer.
constexpr std::chrono::milliseconds kWaitSlice{100};

// Variables the daemon keeps its own values of: its program search path
// and command interpreter, and the terminal it runs the program in, which
// is not the shell's.
constexpr std::string_view kDaemonOwnVariables[] = {"PATH", "PROMPT", "COMSPEC", "TERM", "COLUMNS", "LINES"};

// The daemon keeps its own values of some variables, and the launcher's
// shared block is the shell's alone.
bool IsKeptFromDaemon(const std::string& assignment) {
  std::string name = assignment.substr(0, assignment.find('='));
  if (name == platform::SharedBlock::kEnvironmentName) return true;
  std::string upper = platform::UpCaseString(name);
  for (std::string_view own : kDaemonOwnVariables)
    if (upper == own) return true;
  return false;
}

bool FitsInFrame(std::string_view text) { return text.size() <= namedpipe::kMaxTextLength; }

// The exit code in an "R" answer: a decimal number, negative with "-".
std::optional<int> ExitCodeOf(const namedpipe::Frame& answer) {
  if (answer.code != namedpipe::kResult) return std::nullopt;
  int code = 0;
  const char* end = answer.text.data() + answer.text.size();
  auto [stop, error] = std::from_chars(answer.text.data(), end, code);
  if (error != std::errc() || stop != end || answer.text.empty()) return std::nullopt;
  return code;
}

// An entry's name as a message shows it, without the "~" that marks its
// hot letter in the Tools menu.
std::string ShownName(const config::ProgramEntry& entry) {
  std::string name = entry.Name.str();
  std::erase(name, '~');
  return name;
}

// The directory the run is to start in: where the runner would have run it.
std::string RunDirectoryOf(const launcher::LauncherMemory& memory) {
  std::string directory = memory.get(launcher::kRunDirectory);
  return directory.empty() ? platform::CurrentDirectory() : directory;
}

}  // namespace

std::vector<std::string> DaemonEnvironment(const launcher::LauncherMemory& memory) {
  std::vector<std::string> block = memory.get(launcher::kEnvSegment) != 0 ? memory.get(launcher::kRunEnvironment)
                                                                           : platform::CurrentEnvironment();
  std::vector<std::string> sent;
  for (std::string& assignment : block) {
    // A value cut to fit would mislead the program more than its absence.
    if (IsKeptFromDaemon(assignment) || !FitsInFrame(assignment)) continue;
    sent.push_back(std::move(assignment));
  }
  return sent;
}

bool PipeClient::open(const config::Settings& settings) {
  PlaceholderContext context = placeholderContext();
  context.settings = &settings;
  std::string name = ExpandPlaceholders(kPipeNameTemplate, context);
  if (name.empty()) return false;
  platform::ConnectResult opened = namedpipe::OpenNamedPipe(name);
  if (!opened.status.ok()) return false;
  pipe_ = std::move(opened.socket);
  return true;
}

bool PipeClient::sendPipeMessage(char code, std::string_view text) {
  if (!pipe_.isOpen()) return false;
  return namedpipe::WriteFrame(pipe_, code, text) == 0;
}

bool PipeClient::sendRun(const DaemonCommand& command, const launcher::LauncherMemory& memory) {
  if (!sendPipeMessage(namedpipe::kWorkDirectory, RunDirectoryOf(memory))) return false;
  for (const std::string& assignment : DaemonEnvironment(memory))
    if (!sendPipeMessage(namedpipe::kEnvironment, assignment)) return false;
  return sendPipeMessage(command.code, command.text);
}

std::optional<int> PipeClient::readResult(const std::string& program, WaitChoice& choice) {
  if (hooks.showWait)
    hooks.showWait(config::FormatText(kTextRunningInDaemon, {program}) + "\r\n" + config::GetText(kTextEscStopsWaiting),
                   config::GetText(kTextPleaseWait));
  // The run may take long, and the daemon may be busy with another
  // client's: the user may stop waiting at any time.
  choice = WaitChoice::kKeepWaiting;
  while (!pipe_.waitReadable(kWaitSlice)) {
    if (hooks.whileWaiting) choice = hooks.whileWaiting();
    if (choice != WaitChoice::kKeepWaiting) break;
  }
  if (choice != WaitChoice::kKeepWaiting) {
    if (hooks.closeWait) hooks.closeWait();
    return std::nullopt;
  }
  namedpipe::SocketByteSource source(pipe_);
  namedpipe::Frame answer;
  std::string received;
  namedpipe::ReadResult read =
      namedpipe::ReadFrame(source, {kRestOfAnswerTimeout, kRestOfAnswerTimeout}, answer, received);
  if (hooks.closeWait) hooks.closeWait();
  switch (read.status) {
    case namedpipe::ReadStatus::kFrame:
      break;
    case namedpipe::ReadStatus::kBadLength:
      // What follows such a length cannot be read as frames any more.
      close();
      config::ShowMessageBox(kTextUnexpectedReply, {}, config::kErrorBoxOK);
      return 0;
    case namedpipe::ReadStatus::kClosed:
    case namedpipe::ReadStatus::kFailed:
    case namedpipe::ReadStatus::kTimedOut:
      return std::nullopt;
  }
  if (std::optional<int> code = ExitCodeOf(answer)) return code;
  config::ShowMessageBox(kTextUnexpectedReply, {}, config::kErrorBoxOK);
  return 0;
}

HandOverOutcome PipeClient::handOverRun(const config::ProgramEntry& entry, int number, const DaemonCommand& command,
                                        launcher::LauncherMemory& memory, const config::Settings& settings) {
  const bool kept = pipe_.isOpen();
  if (!kept && !open(settings)) {
    config::ShowMessageBox(kTextNoPipe, {}, config::kErrorBox);
    return HandOverOutcome::kNoPipe;
  }
  // Nothing is sent of a run that cannot be sent whole.
  if (!FitsInFrame(command.text) || !FitsInFrame(RunDirectoryOf(memory))) {
    config::ShowMessageBox(kTextCannotSend, {}, config::kErrorBoxOK);
    return HandOverOutcome::kNotSent;
  }
  bool sent = sendRun(command, memory);
  // The daemon that served the last run may have ended since, and a new
  // one may serve the pipe now: a connection kept from before is tried
  // once afresh.
  if (!sent && kept) {
    close();
    sent = open(settings) && sendRun(command, memory);
  }
  if (!sent) {
    close();
    config::ShowMessageBox(kTextCannotSend, {}, config::kErrorBoxOK);
    return HandOverOutcome::kNotSent;
  }

  std::string program = memory.get(launcher::kLauncherProgram);
  WaitChoice choice = WaitChoice::kKeepWaiting;
  std::optional<int> exitCode = readResult(program, choice);
  if (!exitCode && choice != WaitChoice::kKeepWaiting) {
    // The answer will not be read: the next hand-over opens the pipe
    // afresh, and the daemon finds this connection gone when it answers.
    close();
    if (choice == WaitChoice::kGiveUp)
      config::ShowMessageBox(config::kTextStoppedWaiting, {ShownName(entry)}, config::kErrorBoxOK);
    return HandOverOutcome::kGivenUp;
  }
  if (!exitCode) {
    // Whatever the program did, its result is not known: nothing follows
    // the run, and the next hand-over opens the pipe afresh.
    close();
    config::ShowMessageBox(config::kTextDaemonGone, {ShownName(entry)}, config::kErrorBoxOK);
    return HandOverOutcome::kDaemonGone;
  }

  placeholderContext().errorLine = "";
  if (hooks.finishRun) hooks.finishRun(static_cast<std::uint16_t>(number), *exitCode);
  // The log is that of the entry that ran: a program's second run after
  // its METAFONT job finishes as the job's slot but writes its own log.
  const config::ProgramEntry* ran = &entry;
  if (hooks.reloadLog && !ran->Logfile.empty()) {
    PlaceholderContext context = placeholderContext();
    context.settings = &settings;
    hooks.reloadLog(platform::FullPath(ExpandPlaceholders(ran->Logfile.view(), context)));
  }
  return HandOverOutcome::kFinished;
}

PipeClient& pipeClient() {
  static PipeClient client;
  return client;
}

WaitChoice ChoiceOfTerminal() {
  ui::Application* app = ui::Application::instance();
  if (app == nullptr) return WaitChoice::kKeepWaiting;
  ui::Backend& backend = app->backend();
  if (backend.hangupRequested()) return WaitChoice::kEnd;
  ui::Event event;
  while (backend.poll(event, 0))
    if (event.what == ui::evKeyDown && event.key.keyCode == ui::kbEsc) return WaitChoice::kGiveUp;
  return WaitChoice::kKeepWaiting;
}

bool HandOverRun(const config::ProgramEntry& entry, int number, const DaemonCommand& command) {
  std::optional<launcher::LauncherMemory>& memory = installedRunContext().memory;
  if (!memory) return false;
  HandOverOutcome outcome = pipeClient().handOverRun(entry, number, command, *memory);
  return outcome == HandOverOutcome::kFinished || outcome == HandOverOutcome::kDaemonGone ||
         outcome == HandOverOutcome::kGivenUp;
}

}  // namespace launch

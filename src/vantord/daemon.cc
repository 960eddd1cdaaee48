#include "vantord/daemon.h"

#include <chrono>

#include "pipe/frame.h"
#include "pipe/named_pipe.h"
#include "platform/command_words.h"
#include "platform/current_directory.h"
#include "platform/execute_program.h"

namespace vantord {

namespace {

using namedpipe::ReadStatus;

// A client writes a frame in one piece; one that stops in the middle of a
// frame for this long is taken to hang, so that it cannot lock out the
// clients waiting behind it.
constexpr std::chrono::milliseconds kRestOfFrameTimeout{2000};

constexpr std::string_view kDefaultCommandInterpreter = "/bin/sh";

// The most clients connected at once; more wait to be accepted until one
// goes, so that a flood of connections cannot use up the daemon's
// descriptors.
constexpr std::size_t kMaxClients = 64;

// The text as a zero-terminated string would read it.
std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// $COMSPEC when set and not empty (an empty one names no program), else
// the system's shell.
std::string CommandInterpreterOf(const RunEnvironment& environment) {
  std::optional<std::string_view> comspec = environment.valueOf("COMSPEC");
  return std::string(comspec && !comspec->empty() ? *comspec : kDefaultCommandInterpreter);
}

}  // namespace

const Daemon::Action Daemon::kActions[] = {
    {namedpipe::kAcknowledge, &Daemon::acknowledge},
    {namedpipe::kExecute, &Daemon::execute},
    {namedpipe::kCommand, &Daemon::command},
    {namedpipe::kEnvironment, &Daemon::setVariable},
    {namedpipe::kQuit, &Daemon::quit},
    {namedpipe::kWorkDirectory, &Daemon::changeDirectory},
};

Daemon::Daemon(const Options& options, std::vector<std::string> environment, std::FILE* diagnostics,
               std::FILE* output)
    : options_(options),
      startEnvironment_(std::move(environment)),
      commandInterpreter_(CommandInterpreterOf(RunEnvironment(startEnvironment_))),
      diagnostics_(diagnostics),
      output_(output) {}

// Every client is served on its own: the daemon waits for whichever
// connection has a frame (or a new client), so a client that stays
// connected between its runs never keeps another waiting. Runs go one
// after the other; a client whose frame arrives while another's program
// runs is answered after it.
int Daemon::run(std::string_view pipeName) {
  platform::ListenResult pipe = namedpipe::CreateNamedPipe(pipeName);
  if (!pipe.status.ok()) {
    reportError(pipe.status);
    return 2;
  }
  for (;;) {
    std::vector<const platform::LocalSocket*> sockets;
    for (const auto& client : clients_) sockets.push_back(&client->socket);
    const platform::LocalListener* listening = clients_.size() < kMaxClients ? &pipe.listener : nullptr;
    platform::ReadyToRead ready = platform::WaitForReadable(listening, sockets, platform::kWaitForever);
    if (!ready.status.ok()) {
      reportError(ready.status);
      return 2;
    }
    // The clients known before this wait, in the order they came.
    std::vector<Client*> served;
    for (std::size_t i = 0; i < ready.connections.size(); ++i)
      if (ready.connections[i]) served.push_back(clients_[i].get());
    for (Client* client : served) {
      if (serveFrame(*client) == Next::kContinue) continue;
      trace("--- Disconnect");
      platform::SocketStatus status = client->socket.close();
      std::erase_if(clients_, [client](const auto& held) { return held.get() == client; });
      if (!status.ok()) {
        reportError(status);
        return 2;
      }
      if (quitRequested_) {
        // The clients still connected find their connections closed.
        clients_.clear();
        status = pipe.listener.close();
        if (!status.ok()) reportError(status);
        return status.ok() ? 0 : 2;
      }
    }
    if (ready.listener && !acceptClient(pipe.listener)) return 2;
  }
}

bool Daemon::acceptClient(const platform::LocalListener& listener) {
  auto client = std::make_unique<Client>(Client{platform::LocalSocket(), RunEnvironment(startEnvironment_), {}});
  if (platform::SocketStatus status = listener.accept(client->socket); !status.ok()) {
    reportError(status);
    return false;
  }
  // Only our own user may have programs run under our name; anybody
  // else is sent away before a single byte is read.
  if (!client->socket.peerIsSameUser()) {
    std::optional<uid_t> uid = client->socket.peerUserId();
    trace("--- Refused a client of user id ", uid ? std::to_string(*uid) : "unknown");
    return true;
  }
  trace("--- Connected");
  clients_.push_back(std::move(client));
  return true;
}

// Whatever goes wrong on one connection ends that connection only: a
// client that resets its end must not take the daemon down for the next
// one. A frame is written in one piece: one that stops halfway ends its
// connection after a short while, so that it cannot hold up the others.
Daemon::Next Daemon::serveFrame(Client& client) {
  namedpipe::SocketByteSource source(client.socket);
  const namedpipe::FrameTimeouts timeouts{kRestOfFrameTimeout, kRestOfFrameTimeout};
  namedpipe::Frame frame;
  std::string received;
  namedpipe::ReadResult result = namedpipe::ReadFrame(source, timeouts, frame, received);
  switch (result.status) {
    case ReadStatus::kFrame:
      break;
    case ReadStatus::kBadLength:
      trace("--- Bad frame length: ", std::to_string(result.length));
      return Next::kDisconnect;
    case ReadStatus::kFailed:
      reportError({"read", result.error});
      return Next::kDisconnect;
    case ReadStatus::kClosed:
    case ReadStatus::kTimedOut:
      return Next::kDisconnect;
  }
  trace("--- Message: <", received + ">");
  return act(client, frame.code, UpToZero(frame.text));
}

Daemon::Next Daemon::act(Client& client, char code, std::string_view text) {
  for (const Action& action : kActions)
    if (action.code == code) return (this->*action.act)(client, text);
  return Next::kContinue;  // other codes are read and ignored
}

Daemon::Next Daemon::acknowledge(Client&, std::string_view) {
  trace("--- Return code acknowledged");
  return Next::kDisconnect;
}

Daemon::Next Daemon::execute(Client& client, std::string_view text) {
  trace("--- Command: ", text);
  return runProgram(client, platform::SplitCommandWords(text));
}

Daemon::Next Daemon::command(Client& client, std::string_view text) {
  trace("--- Command: ", text);
  return runProgram(client, {commandInterpreter_, "-c", std::string(text)});
}

Daemon::Next Daemon::setVariable(Client& client, std::string_view text) {
  client.environment.set(text);
  return Next::kContinue;
}

Daemon::Next Daemon::quit(Client& client, std::string_view) {
  trace("--- Quit");
  answer(client, namedpipe::kAcknowledge, {});
  quitRequested_ = true;
  return Next::kDisconnect;
}

Daemon::Next Daemon::changeDirectory(Client& client, std::string_view text) {
  std::string_view directory = text;
  if (text.size() >= 2 && UpperCase(text[0]) >= 'A' && UpperCase(text[0]) <= 'Z' && text[1] == ':') {
    // There is only one drive, so selecting one changes nothing.
    trace("--- Change drive: ", std::string(1, UpperCase(text[0])));
    directory = text.substr(2);
  }
  trace("--- Change directory: ", directory);
  // A directory that cannot be entered is no reason to end the session;
  // the program then runs where the client's last good request left it.
  // The daemon stays there too, for clients that never ask.
  if (platform::ChangeDirectory(directory)) client.directory = platform::CurrentDirectory();
  return Next::kContinue;
}

Daemon::Next Daemon::runProgram(Client& client, const std::vector<std::string>& words) {
  trace("--- Program: ", words.empty() ? std::string_view() : std::string_view(words.front()));
  // With -s the daemon would bring its own window to the front while the
  // program runs; a terminal offers no general way to do so, so the
  // option is accepted and changes nothing.
  // Another client may have moved the daemon since this one chose its directory.
  if (client.directory) platform::ChangeDirectory(*client.directory);
  RunEnvironment& environment = client.environment;
  platform::ProgramRequest request;
  request.arguments = words;
  request.environment = environment.strings();
  platform::ProgramResult run = platform::ExecuteProgram(request, environment.valueOf("PATH").value_or(""));
  // A program that could not be waited for has no exit code to report.
  int result = run.errorNumber == 0 ? run.exitCode : -1;
  if (!run.started)
    writeDiagnostic("--- posix_spawn failed, rc=" + std::to_string(static_cast<unsigned>(run.errorNumber)) + "\n");
  Next next = answer(client, namedpipe::kResult, std::to_string(result));
  std::fputc('\n', output_);
  std::fflush(output_);
  environment.reset();
  return next;
}

Daemon::Next Daemon::answer(const Client& client, char code, std::string_view text) {
  if (int error = namedpipe::WriteFrame(client.socket, code, text); error != 0) {
    reportError({"write", error});
    return Next::kDisconnect;
  }
  return Next::kContinue;
}

void Daemon::trace(std::string_view what, std::string_view value) {
  if (!options_.verbose) return;
  std::string line(what);
  line.append(value);
  line.push_back('\n');
  writeDiagnostic(line);
}

void Daemon::reportError(const platform::SocketStatus& status) {
  writeDiagnostic(std::string(status.call) + ": rc=" + std::to_string(static_cast<unsigned>(status.code)) + "\n");
}

void Daemon::writeDiagnostic(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), diagnostics_);
  std::fflush(diagnostics_);
}

}  // namespace vantord

#include "logscan/log_scanner.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <optional>

#include "logscan/line_traits.h"
#include "logscan/message_shapes.h"
#include "platform/paths.h"
#include "platform/read_stream.h"

namespace logscan {

namespace {

// How far ahead of a LaTeX error line the scanner looks for the error's
// context: the lines of the message and its help pointer fit well within.
constexpr std::size_t kErrorLookahead = 30;
// The text TeX shows after "Runaway argument?" is cut to fit one line; a
// few lines allow for the line breaks.
constexpr int kMaxRunawayLines = 3;
// A file name may go on over this many lines after the one it starts in.
constexpr std::size_t kMaxNameLines = 64;
// How far ahead of a TeX error line the scanner looks for the source
// line of its context, and of an error's source line for the answer E.
constexpr std::size_t kContextLookahead = 30;
// A LaTeX message goes on over at most this many lines.
constexpr int kMaxMessageLines = 64;
// Blanks and parentheses are tried as part of a name this many times.
constexpr std::size_t kMaxNameStops = 16;
// Bounds the memory of the names remembered for a log full of odd names;
// names longer than kMaxKnownNameLength are rare and looked up each time.
constexpr std::size_t kMaxKnownNames = 16384;
constexpr std::size_t kMaxKnownNameLength = 512;

std::string_view TrimmedRight(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

LogScanner::LogScanner(LogState& state, std::string_view searchPath, const ScanOptions& options)
    : state_(state), search_(searchPath, options.fileExists), options_(options) {
  for (std::size_t width : options.wrapWidths) narrowestWrap_ = std::min(narrowestWrap_, width);
}

bool LogScanner::isWrapped(const LogLine& line) const {
  if (line.length + 3 < narrowestWrap_) return false;
  if (engine_ == Engine::kPdfTeX)
    return std::find(options_.wrapWidths.begin(), options_.wrapWidths.end(), line.length) != options_.wrapWidths.end();
  // LuaTeX's short lines are told by the character that begins the next.
  std::string_view next;
  if (engine_ == Engine::kLuaTeX) {
    const LogLine* after = lines_->peek(static_cast<std::size_t>(line.number - lines_->current().number) + 1);
    if (after) next = after->text;
  }
  return IsWrappedLine(engine_, options_.wrapWidths, line.length, line.text, next);
}

void LogScanner::scan(LogLines& lines) {
  lines_ = &lines;
  for (int skipped = 0; skipped < 2; ++skipped) {
    if (!lines.next()) return;
    if (skipped == 0) engine_ = EngineOfLog(lines.current().text);
  }
  while (!state_.EditRequested) {
    if (!again_) {
      if (!lines.next()) break;
      if (lines.current().consumed) {
        previousWrapped_ = isWrapped(lines.current());
        continue;
      }
    }
    again_ = false;
    const LogLine& line = lines.current();
    std::string_view text = line.rest();
    // Most lines stand between messages: they go straight to the rules
    // for normal lines.
    if (current_ == State::kBetween && !text.empty()) normalLine(text);
    else step(text);
    if (!again_) previousWrapped_ = isWrapped(line);
  }
  // A log that ends in the middle of a message (TeX stopped, or is still
  // writing) still shows that message.
  if (warningPending_) addPendingWarning();
  if (current_ == State::kAfterError || current_ == State::kAfterFilePrompt)
    addMessage(errorLine_, kNoSourceLine, MessageKind::kError, errorText_);
}

void LogScanner::step(std::string_view text) {
  switch (current_) {
    case State::kBetween:
      if (text.empty()) {  // an empty line ends an Info and its continuations
        infoColumn_ = 0;
        infoWrapped_ = false;
        return;
      }
      // The same line is examined again in kNormal, at once.
      [[fallthrough]];
    case State::kNormal:
      normalLine(text);
      return;
    case State::kAfterError:
      afterErrorLine(text);
      return;
    case State::kInContext:
      inContextLine(text);
      return;
    case State::kBoxContents:
      boxContentsLine(text);
      return;
    case State::kWarningContext:
      warningContextLine(text);
      return;
    case State::kWarningLastLine:
      examineParentheses();
      addPendingWarning();
      current_ = State::kBetween;
      return;
    case State::kRunawayText:
      if (StartsWith(text, "!") || ++runawayLines_ > kMaxRunawayLines) {
        current_ = State::kNormal;
        again_ = true;
      }
      return;
    case State::kAfterFilePrompt:
      afterFilePromptLine(text);
      return;
  }
}

void LogScanner::normalLine(std::string_view text) {
  current_ = State::kBetween;
  if (continuesInfo(text)) {
    noteInfo(text);
    // The package's name in parentheses before the text is no file.
    std::size_t prefix = text.starts_with('(') && !infoWrapped_ ? text.find(')') + 1 : 0;
    examineParentheses(prefix);
    return;
  }
  infoColumn_ = 0;
  infoWrapped_ = false;
  if (text.starts_with('!')) return startError(text);
  plainLine(text);
}

// The rules for a line that starts no error; text is the rest of the
// current line.
void LogScanner::plainLine(std::string_view text) {
  bool announcement = false;
  switch (text.empty() ? '\0' : text.front()) {  // most lines start with none of these letters
    case 'O':
    case 'U':
    case 'T':
    case 'L':
      if (IsBoxWarning(text)) return boxWarning(text);
      announcement = IsAnnouncement(text);
      break;
    case 'P':
    case 'F':
    case 'D':
      announcement = IsAnnouncement(text);
      break;
    case 'p':
    case 'w':
      if (IsBackendWarning(text)) return pdfWarning(text);
      break;
    case 'R':
      if (IsRunaway(text)) {
        current_ = State::kRunawayText;
        runawayLines_ = 0;
        return;
      }
      break;
  }
  LineTraits traits = TraitsOfLine(text);
  if (!traits.info && !announcement) {
    // A word inside the name of a file that opens on this line counts not.
    auto holds = [&](std::string_view word, std::size_t from) {
      return traits.parentheses ? findWordOutsideNames(text, word) != std::string_view::npos
                                : FindWord(text, word, from) != std::string_view::npos;
    };
    bool isWarning = traits.warningWord && holds("Warning", traits.warningAt);
    // (Without parentheses nothing is tried as a name, so a warning need
    // not be searched for "line" as well.)
    bool namesLine = (!isWarning || traits.parentheses) && traits.lineWord && holds("line", traits.lineAt);
    if (isWarning || namesLine) return messageLine(text, isWarning, traits);
  } else {
    noteInfo(text, traits.infoAt);
  }
  if (traits.parentheses) examineParentheses();
}

// An Info goes on in lines aligned to its text, and in the line after a
// line that TeX broke; those lines give no message of their own.
bool LogScanner::continuesInfo(std::string_view text) const {
  return infoWrapped_ || (infoColumn_ != 0 && IsAlignedContinuation(text, infoColumn_));
}

void LogScanner::noteInfo(std::string_view text, std::size_t infoAt) {
  if (infoColumn_ == 0)
    infoColumn_ =
        infoAt == std::string_view::npos ? HeaderColumn(text, "Info:") : HeaderColumnAt(text, infoAt, "Info:");
  infoWrapped_ = isWrapped(lines_->current());
}

std::string_view LogScanner::wrappedText(std::string_view first, std::size_t& ahead, std::string& storage, bool take,
                                         bool beforeContext) {
  const LogLine* line = ahead == 0 ? &lines_->current() : lines_->peek(ahead);
  bool joined = false;
  while (line && isWrapped(*line) && (joined ? storage.size() : first.size()) < kMaxKeptLineLength) {
    LogLine* next = lines_->peek(ahead + 1);
    if (!next || (beforeContext && IsContextStart(next->rest()))) break;
    if (!joined) storage.assign(first);
    joined = true;
    ++ahead;
    storage += next->rest();
    if (take) next->consumed = true;
    line = next;
  }
  return joined ? std::string_view(storage) : first;
}

void LogScanner::takeWrappedLines(std::string_view first, std::size_t& ahead, std::string& text, bool take,
                                  bool beforeContext) {
  std::string_view whole = wrappedText(first, ahead, text, take, beforeContext);
  if (whole.data() != text.data()) text.assign(whole);
}

// A warning, or a line that names a source line: one message, whose text
// may go on in further lines. The source line comes from the first line;
// when that names none, from the lines that continue it. traits: those of
// text.
void LogScanner::messageLine(std::string_view text, bool isWarning, const LineTraits& traits) {
  std::size_t ahead = 0;
  std::string_view first = wrappedText(text, ahead, messageText_);
  // The words stand first where they stand in text, unless text lacks
  // them and the lines joined to it hold them.
  auto from = [&](std::size_t inText) {
    return inText != std::string_view::npos ? inText : first.size() == text.size() ? first.size() : 0;
  };
  int sourceLine = NamedSourceLine(first, from(traits.lineAt));
  std::size_t column = isWarning ? HeaderColumnAt(first, FindFrom(first, "Warning:", from(traits.warningAt)), "Warning:") : 0;
  for (int lines = 0; column > 0 && lines < kMaxMessageLines; ++lines) {
    LogLine* next = lines_->peek(ahead + 1);
    if (!next || !IsAlignedContinuation(next->rest(), column)) break;
    ++ahead;
    next->consumed = true;
    std::string_view more = wrappedText(next->rest(), ahead, continuationText_);
    if (sourceLine == kNoSourceLine) sourceLine = NamedSourceLine(more);
  }
  // Without one of TeX's and LaTeX's forms, the word "line" on the first
  // line names it (0 without a number).
  if (sourceLine == kNoSourceLine) sourceLine = SourceLineIn(first, from(traits.lineAt));
  addMessage(lines_->current().number, sourceLine, isWarning ? MessageKind::kWarning : MessageKind::kOther, first);
}

// Overfull and underfull boxes are warnings, with or without a line; the
// box's contents that follow are typeset material, whose parentheses and
// exclamation marks mean nothing to the scanner.
void LogScanner::boxWarning(std::string_view text) {
  addMessage(lines_->current().number, SourceLineIn(text), MessageKind::kWarning, text);
  current_ = State::kBoxContents;
}

// TeX shows a box's contents in lines that start with a box ("[]"), a font
// ("\OT1/cmr/m/n/10"), math, glue or a rule, or with the dots of nested
// boxes, broken where they reach the line width, and ends them with an
// empty line. A line that is none of these ends the contents early.
void LogScanner::boxContentsLine(std::string_view text) {
  if (text.empty()) {
    current_ = State::kBetween;
    return;
  }
  if (previousWrapped_ || std::string_view("[\\$ |.").find(text.front()) != std::string_view::npos) return;
  current_ = State::kNormal;
  again_ = true;
}

// "pdfTeX warning (ext4): destination with the same identifier ..." and
// its like: a warning whose text may go on over broken lines, followed
// now and then by TeX's context, whose "l." line names the source line.
void LogScanner::pdfWarning(std::string_view text) {
  std::size_t ahead = 0;
  takeWrappedLines(text, ahead, pendingText_);
  int fileIndex = 0;
  pendingHasFile_ = messageFile(MessageKind::kWarning, fileIndex);
  pendingWarning_ = LogMessage{lines_->current().number, fileIndex, kNoSourceLine};
  warningPending_ = true;
  const LogLine* next = lines_->peek(ahead + 1);
  if (next && IsContextTop(next->rest())) {
    current_ = State::kWarningContext;
    return;
  }
  addPendingWarning();
}

// The levels of the context are passed by, up to its last pair of lines
// (the source line, or the terminal), whose second line may also hold what
// TeX wrote next, such as page numbers and files.
void LogScanner::warningContextLine(std::string_view text) {
  if ((StartsWith(text, "l.") && IsContextTop(text)) || IsTerminalContext(text)) {
    if (StartsWith(text, "l.")) pendingWarning_.SourceLine = ErrorSourceLine(text);
    examineParentheses();
    current_ = State::kWarningLastLine;
    return;
  }
  if (IsContextTop(text) || StartsWith(text, " ")) return;
  addPendingWarning();
  current_ = State::kNormal;
  again_ = true;
}

void LogScanner::addPendingWarning() {
  warningPending_ = false;
  if (!pendingHasFile_) return;
  tell(pendingWarning_, MessageKind::kWarning, pendingText_);
}

// An error starts. Its message comes when its "l." line names the source
// line. An error that will show none (its context ends at the terminal,
// or nothing like a context follows) must not hold up the rest of the
// log, and a line that merely begins with "!" (a \typeout, or TeX's last
// words after a fatal error) is no error at all.
void LogScanner::startError(std::string_view text) {
  if (IsFatalEnd(text)) return;
  std::size_t ahead = 0;
  std::string message;
  takeWrappedLines(text.substr(1), ahead, message, false, true);
  std::size_t blanks = message.find_first_not_of(' ');
  message.erase(0, blanks == std::string::npos ? message.size() : blanks);
  ErrorShape shape = errorShape(text, ahead);
  if (shape == ErrorShape::kNoError) return plainLine(text);
  for (std::size_t k = 1; k <= ahead; ++k) lines_->peek(k)->consumed = true;  // the message's broken lines
  if (shape == ErrorShape::kWithoutContext) {
    addMessage(lines_->current().number, kNoSourceLine, MessageKind::kError, message);
    return;
  }
  errorLine_ = lines_->current().number;
  errorText_ = std::move(message);
  current_ = State::kAfterError;
}

// TeX's own errors show their context at once; its source line may come
// after further levels, each of a first line and an indented second one.
LogScanner::ErrorShape LogScanner::errorShape(std::string_view text, std::size_t ahead) {
  bool latex = IsLaTeXError(text);
  std::size_t limit = latex ? kErrorLookahead : kContextLookahead;
  for (std::size_t k = 1; k <= limit; ++k) {
    const LogLine* line = lines_->peek(ahead + k);
    if (!line) break;
    std::string_view next = line->rest();
    if (IsContextTop(next) || IsFilePrompt(next) || IsFatalEnd(next)) return ErrorShape::kWithContext;
    if (!latex && !next.starts_with(' ')) break;
  }
  return latex ? ErrorShape::kWithoutContext : ErrorShape::kNoError;
}

void LogScanner::afterErrorLine(std::string_view text) {
  if (IsFatalEnd(text)) {
    addMessage(errorLine_, kNoSourceLine, MessageKind::kError, errorText_);
    current_ = State::kBetween;
    return;
  }
  // Another error before this one showed its source line: this one will
  // show none.
  if (StartsWith(text, "!")) {
    addMessage(errorLine_, kNoSourceLine, MessageKind::kError, errorText_);
    current_ = State::kBetween;
    return startError(text);
  }
  if (StartsWith(text, "l.")) {
    int sourceLine = ErrorSourceLine(text);
    int editedFile = -1;
    if (editRequestAhead(editedFile, sourceLine)) return addEditedError(editedFile, sourceLine);
    addMessage(errorLine_, sourceLine, MessageKind::kError, errorText_);
    current_ = State::kInContext;
    return;
  }
  if (IsTerminalContext(text)) {
    noteTerminalFile(text);
    addMessage(errorLine_, kNoSourceLine, MessageKind::kError, errorText_);
    current_ = State::kInContext;
    return;
  }
  if (IsFilePrompt(text)) current_ = State::kAfterFilePrompt;
}

// LaTeX's question for another name of a missing file ends its message.
// Without a terminal TeX stops right there with an error of its own,
// whose "l." line also serves the missing file; after an answer TeX goes
// on, and the message names no line.
void LogScanner::afterFilePromptLine(std::string_view text) {
  if (text.empty()) return;
  if (StartsWith(text, "!")) {
    current_ = State::kAfterError;
    return;
  }
  addMessage(errorLine_, kNoSourceLine, MessageKind::kError, errorText_);
  current_ = State::kNormal;
  again_ = true;
}

void LogScanner::inContextLine(std::string_view text) {
  if (text.empty() || StartsWith(text, "Please")) {
    current_ = State::kBetween;
    return;
  }
  if (StartsWith(text, "?")) {
    char answer = text.size() > 2 ? text[2] : '\0';
    if (answer == 'E' || answer == 'e') {
      state_.EditRequested = true;
      current_ = State::kBetween;
    } else if (answer != 'H' && answer != 'h') {
      current_ = State::kBetween;
    }
    return;
  }
  if (StartsWith(text, "!")) {
    current_ = State::kNormal;
    again_ = true;
  }
}

// Errors and warnings after the last file closed belong to the main
// document: the file that the terminal's line names ("<*> main.tex"),
// else the first file the log opened outside any parenthesis. Before any file
// opened, they belong to none (or to the log, when the options keep them).
bool LogScanner::messageFile(MessageKind kind, int& fileIndex) const {
  fileIndex = files_.innermostFile();
  if (!files_.empty()) return true;
  if (kind == MessageKind::kOther) return false;
  int main = terminalFile_ >= 0 ? terminalFile_ : jobFile_;
  if (main >= 0) fileIndex = main;
  return main >= 0 || options_.keepMessagesOutsideFiles;
}

void LogScanner::noteTerminalFile(std::string_view text) {
  std::string_view name = text.substr(3);
  while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  name = name.substr(0, std::min(name.find(' '), name.size()));
  if (tryName(name)) terminalFile_ = foundIndex_;
}

// After "l." the error's context may end at the prompt with the answer E;
// LuaTeX then writes the file and line it would have the editor open,
// which tell the error's place exactly.
bool LogScanner::editRequestAhead(int& fileIndex, int& sourceLine) {
  // The prompt follows the second line of the "l." pair at once; after
  // the answer H, the help text comes before the next prompt.
  bool help = false;
  for (std::size_t k = 1; k <= kContextLookahead; ++k) {
    const LogLine* line = lines_->peek(k);
    if (!line) return false;
    std::string_view text = line->rest();
    if (StartsWith(text, "!")) return false;
    if (!StartsWith(text, "?")) {
      if (k > 1 && !help) return false;
      continue;
    }
    char answer = text.size() > 2 ? text[2] : '\0';
    help = answer == 'H' || answer == 'h';
    if (help) continue;
    if (answer != 'E' && answer != 'e') return false;
    const LogLine* request = lines_->peek(k + 1);
    std::string_view name;
    int requestedLine = 0;
    if (!request || !ParseEditRequest(request->rest(), name, requestedLine) || !tryName(name)) return false;
    fileIndex = foundIndex_;
    sourceLine = requestedLine;
    return true;
  }
  return false;
}

void LogScanner::addEditedError(int fileIndex, int sourceLine) {
  current_ = State::kInContext;
  tell(LogMessage{errorLine_, fileIndex, sourceLine}, MessageKind::kError, errorText_);
}

// A message found: into the list, when it is kept, and to the listener,
// with its text where it stands (in the log's lines or in the storage the
// scanner gathered it in), which lasts until the next message.
void LogScanner::tell(const LogMessage& message, MessageKind kind, std::string_view text) {
  if (options_.keepList) state_.MessageList.push_back(message);
  if (!options_.messageFound) return;
  options_.messageFound(message, MessageDetail{kind, TrimmedRight(text)});
}

void LogScanner::addMessage(int logLine, int sourceLine, MessageKind kind, std::string_view text) {
  int fileIndex = 0;
  if (!messageFile(kind, fileIndex)) return;
  tell(LogMessage{logLine, fileIndex, sourceLine}, kind, text);
}

// The parentheses of the current line, from left to right: "(" and a name
// that makes an existing file opens that file; any other "(" counts as a
// plain parenthesis of the innermost file, and ")" closes a plain
// parenthesis while that file has one open, otherwise the file itself.
void LogScanner::examineParentheses(std::size_t skip) {
  const LogLine& line = lines_->current();
  std::string_view text = line.text;
  std::size_t at = FindEither(text, std::min(line.taken + skip, text.size()), '(', ')');
  while (at != std::string_view::npos) {
    if (text[at] == ')') {
      files_.close();
      at = FindEither(text, at + 1, '(', ')');
      continue;
    }
    NamePlace end;
    if (!openNamedFile(at + 1, end)) {
      files_.openPlain();
      at = FindEither(text, at + 1, '(', ')');
      continue;
    }
    if (end.ahead > 0) return take(end);
    at = FindEither(text, end.offset, '(', ')');
  }
}

bool LogScanner::tryName(std::string_view name) {
  if (name.empty()) return false;
  if (const int* known = knownNames_.find(name)) {
    foundIndex_ = *known;
    return foundIndex_ >= 0;
  }
  std::optional<std::string> found = search_.find(name);
  foundIndex_ = found ? state_.SourceFiles.insertOrReplace(*found) : -1;
  if (name.size() <= kMaxKnownNameLength) {
    if (knownNames_.size() >= kMaxKnownNames) knownNames_.clear();
    knownNames_.add(name, foundIndex_);
  }
  return foundIndex_ >= 0;
}

// The name after a "(" runs up to a blank, a ")" or the end of the line.
// TeX breaks its output lines after a fixed number of bytes, also inside
// a name (even inside a UTF-8 character, or just before ".tex"): at the
// end of such a line the name goes on in the next one. Names may hold
// blanks and parentheses: while the name makes no existing file, the next
// blank or ")" is taken into it. A name that still makes none is tried
// without a page number or image glued to it ("[", "{", "<").
bool LogScanner::openNamedFile(std::size_t nameStart, NamePlace& end) {
  // Mostly the name's first piece, up to a blank or ")" or the end of a
  // line that does not go on, is a file or no path at all: it is tried
  // where it stands.
  const LogLine& current = lines_->current();
  if (nameStart < current.text.size() && current.text[nameStart] == '"' && openQuotedName(nameStart, end)) return true;
  std::size_t firstEnd = FindNameEnd(current.text, nameStart);
  bool firstTried = firstEnd != std::string_view::npos || !isWrapped(current);
  if (firstTried) {
    if (firstEnd == std::string_view::npos) firstEnd = current.text.size();
    std::string_view first = current.text.substr(nameStart, firstEnd - nameStart);
    if (tryName(first)) return openAt(NamePlace{0, firstEnd}, end);
    if (!LooksLikePath(first)) return false;
  }
  NameText& name = nameText_;
  name.text.clear();
  name.segments.clear();
  name.segments.push_back({0, 0, nameStart});
  const LogLine* line = &lines_->current();
  std::size_t at = nameStart;
  std::optional<std::size_t> firstStop;   // the name's length at its first blank or ")"
  std::optional<std::size_t> firstBreak;  // ... at the end of its first line, when it goes on
  for (std::size_t stops = 0; stops < kMaxNameStops; ++stops) {
    bool atEnd = false;
    for (;;) {  // up to the next blank or ")", over broken lines
      std::string_view text = line->text;
      std::size_t stop = FindNameEnd(text, at);
      if (stop != std::string_view::npos) {
        name.text.append(text.substr(at, stop - at));
        at = stop;
        break;
      }
      if (at < text.size()) name.text.append(text.substr(at));
      std::size_t ahead = name.segments.back().ahead;
      bool goesOn = isWrapped(*line) && ahead < kMaxNameLines && name.text.size() <= kMaxSearchedName;
      LogLine* next = goesOn ? lines_->peek(ahead + 1) : nullptr;
      if (!next) {
        at = text.size();
        atEnd = true;
        break;
      }
      if (!firstStop && !firstBreak) firstBreak = name.text.size();
      name.segments.push_back({name.text.size(), ahead + 1, 0});
      line = next;
      at = 0;
    }
    if (!firstStop) {
      firstStop = name.text.size();
      if (!firstTried && tryName(name.text)) return openAt(name.placeAt(name.text.size()), end);
      if (firstBreak && tryName(name.text.substr(0, *firstBreak))) return openAt(name.placeAt(*firstBreak), end);
      if (!LooksLikePath(name.text)) return false;
    } else if (tryName(name.text)) {
      return openAt(name.placeAt(name.text.size()), end);
    }
    if (atEnd || name.text.size() > kMaxSearchedName) break;
    name.text += line->text[at];  // the blank or ")" becomes part of the name
    ++at;
  }
  std::size_t glue = FindGlue(name.text);
  if (glue != std::string::npos && glue > 0 && glue < *firstStop && tryName(name.text.substr(0, glue)))
    return openAt(name.placeAt(glue), end);
  return false;
}

// LuaTeX writes a name that holds blanks in quotes: ("./my chapter.tex".
// The quotes may stand lines apart when TeX broke the name.
bool LogScanner::openQuotedName(std::size_t quote, NamePlace& end) {
  std::string& name = nameText_.text;
  name.clear();
  const LogLine* line = &lines_->current();
  std::size_t ahead = 0;
  std::size_t at = quote + 1;
  for (;;) {
    std::string_view text = line->text;
    std::size_t closing = at < text.size() ? text.find('"', at) : std::string_view::npos;
    if (closing != std::string_view::npos) {
      name.append(text.substr(at, closing - at));
      at = closing;
      break;
    }
    if (at < text.size()) name.append(text.substr(at));
    if (!isWrapped(*line) || ahead >= kMaxNameLines || name.size() > kMaxSearchedName) return false;
    line = lines_->peek(ahead + 1);
    if (!line) return false;
    ++ahead;
    at = 0;
  }
  if (!tryName(name)) return false;
  return openAt(NamePlace{ahead, at + 1}, end);
}

// The first place of word in text that lies outside the name of a file
// opened on this line ("(./sections/line-fitting.tex" holds no "line"),
// or npos. text is the rest of the current line.
std::size_t LogScanner::findWordOutsideNames(std::string_view text, std::string_view word) {
  const LogLine& current = lines_->current();
  const std::size_t offset = current.text.size() - text.size();
  auto findFrom = [&](std::size_t from) {
    std::size_t at = from >= text.size() ? std::string_view::npos : FindWord(text.substr(from), word);
    return at == std::string_view::npos ? at : from + at;
  };
  for (std::size_t at = findFrom(0); at != std::string_view::npos; at = findFrom(at + word.size())) {
    if (!insideOpenedName(offset + at)) return at;
  }
  return std::string_view::npos;
}

// Whether the byte at position at of the current line lies in the name
// of a file that one of the "(" before it opens. Nothing is opened here.
bool LogScanner::insideOpenedName(std::size_t at) {
  const LogLine& current = lines_->current();
  std::size_t tries = 0;
  for (std::size_t open = current.text.rfind('(', at);
       open != std::string_view::npos && open >= current.taken && tries < kMaxNameStops;
       open = open == 0 ? std::string_view::npos : current.text.rfind('(', open - 1), ++tries) {
    NamePlace end;
    probing_ = true;
    bool opens = openNamedFile(open + 1, end);
    probing_ = false;
    if (opens && (end.ahead > 0 || end.offset > at)) return true;
  }
  return false;
}

LogScanner::NamePlace LogScanner::NameText::placeAt(std::size_t length) const {
  const Segment* segment = &segments.front();
  for (const Segment& s : segments)
    if (s.nameStart < length) segment = &s;
  return NamePlace{segment->ahead, segment->offset + (length - segment->nameStart)};
}

bool LogScanner::openAt(const NamePlace& place, NamePlace& end) {
  if (!probing_) openFile(foundIndex_);
  end = place;
  return true;
}

void LogScanner::openFile(int index) {
  if (options_.fileOpened) options_.fileOpened(state_.SourceFiles.at(index));
  if (files_.atBase() && jobFile_ < 0) jobFile_ = index;
  files_.open(index);
}

// The name ended in a following line: the lines in between belong to it,
// and the line where it ends is examined from the name's end on.
void LogScanner::take(const NamePlace& end) {
  for (std::size_t k = 1; k < end.ahead; ++k) lines_->peek(k)->consumed = true;
  LogLine* last = lines_->peek(end.ahead);
  last->taken = end.offset;
  if (end.offset >= last->text.size()) last->consumed = true;
}

void StartScanResults(LogState& state, const std::string& logName, bool logOpened) {
  ClearMessages(state);
  state.LogScanned = true;
  int index = state.SourceFiles.insertOrReplace(logName);
  state.LogFileIndex = logOpened ? index : -1;
}

void ScanLogBytes(LogBytes& bytes, const std::string& logName, std::string_view searchDirs,
                  LogState& state, const ScanOptions& options) {
  StartScanResults(state, logName, true);
  std::string searchPath = platform::SplitPath(logName).directory;
  searchPath += ';';
  searchPath += searchDirs;
  LogScanner scanner(state, searchPath, options);
  LogLines lines(bytes);
  scanner.scan(lines);
}

bool ScanLogFile(const std::string& logName, std::string_view searchDirs, LogState& state,
                 const ScanOptions& options) {
  platform::ReadStream stream;
  if (!stream.open(logName)) {
    StartScanResults(state, logName, false);
    return false;
  }
  StreamLogBytes bytes(stream);
  ScanLogBytes(bytes, logName, searchDirs, state, options);
  return true;
}

}  // namespace logscan

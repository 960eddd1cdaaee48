#pragma once
// The TeX log scanner: reads a log line by line, follows the files TeX
// opens and closes by their parentheses, and turns every error and
// warning into a LogMessage tied to the open source file and the line the
// message names. It stops at the user's E answer to an error prompt.
//
// Besides the plain rules (an error starts with "!" and names its line in
// "l.12"; a line with "Warning" or the word "line" is a message; "(" and a
// name that makes an existing file opens it), the scanner reads the log as
// TeX Live writes it:
//  - TeX breaks its lines at max_print_line (wrapWidths), also inside file
//    names, UTF-8 letters and line numbers: such a line goes on in the
//    next one. The log's first line names the engine, and each breaks its
//    own way: pdfTeX after the width in bytes, XeTeX in characters, LuaTeX
//    before a UTF-8 character that would reach it, or a byte late;
//  - file names may hold blanks and parentheses, and page numbers may stand
//    glued to them; the name is extended or shortened while that makes an
//    existing file; LuaTeX writes a name with blanks in quotes;
//  - LaTeX's messages go on in lines aligned to their text, "(package)"
//    in front; they are one message, and continuations of an Info none;
//  - the contents of overfull and underfull boxes, the text of runaway
//    arguments and the text and context of pdfTeX warnings are not
//    examined for files or errors;
//  - an error that shows no "l." line (its context reaches the terminal,
//    LaTeX asks for a missing file, pdfTeX gives up) is a message without
//    a line, and does not hold up the rest of the log; a line that merely
//    starts with "!" without TeX's context after it is no error;
//  - "line" and "Warning" count as words only, never inside a name
//    ("outline.sty", "line-art.tex", a file that opens on the line); a
//    message's source line is the one it names in TeX's and LaTeX's forms
//    ("on input line 12", "at lines 12--15", "l.12") on any of its lines;
//  - messages after the last file closed belong to the main document;
//    LaTeX's "Package: name date description" lines are no messages; after
//    the answer E, LuaTeX's "You want to edit file" names the error's place.

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "logscan/file_stack.h"
#include "logscan/known_names.h"
#include "logscan/line_traits.h"
#include "logscan/log_lines.h"
#include "logscan/log_messages.h"
#include "logscan/source_search.h"

namespace logscan {

// What kind of line a message comes from.
enum class MessageKind {
  kError,    // "! ..." and its like
  kWarning,  // a warning of TeX, LaTeX, a package or pdfTeX, or a box diagnostic
  kOther,    // any other line that names a source line
};

// What the scanner knows of a message beyond its LogMessage, as it tells
// it: good until the next message, so that telling costs no copy.
struct MessageDetail {
  MessageKind kind = MessageKind::kOther;
  // The message's first line with TeX's line breaks undone; without the
  // "! " of an error.
  std::string_view text;
};

// How a scan treats the log, and whom it tells what it finds.
struct ScanOptions {
  // The widths at which TeX breaks its output lines (max_print_line: 79 in
  // TeX Live, 250 when TeX runs through Quillbox's wrapper). A line of
  // exactly one of these byte lengths goes on in the next line.
  std::vector<std::size_t> wrapWidths{79, 250};
  // Empty: the file system.
  FileProbe fileExists;
  // Messages found while no source file is open are dropped (the editor
  // has nothing to show for them); with this set errors and warnings are
  // kept with the log itself (index 0 of SourceFiles) as their file.
  bool keepMessagesOutsideFiles = false;
  // Told the full path of each file the log opens.
  std::function<void(const std::string& fullPath)> fileOpened;
  // Told each message as it is found; the detail (and its text) is good
  // until the next.
  std::function<void(const LogMessage&, const MessageDetail&)> messageFound;
  // The messages go into the state's MessageList; a reader that takes each
  // as it is told needs no list, and its memory stays the same however
  // many the log holds.
  bool keepList = true;
};

// Reads the lines of one log into a LogState whose SourceFiles holds the
// log itself at index 0.
class LogScanner {
 public:
  // searchPath: the directories to look for source files in, separated by
  // ';', the log's own directory first.
  LogScanner(LogState& state, std::string_view searchPath, const ScanOptions& options);

  // Skips the log's first two lines and scans the rest, until the end of
  // the log or the E answer.
  void scan(LogLines& lines);

 private:
  enum class State {
    kBetween,          // between messages: empty lines are passed by
    kNormal,           // a line to be examined by the rules for normal lines
    kAfterError,       // after "!": waiting for the "l." line of the error
    kInContext,        // after "l.": the error's context, help and prompt
    kBoxContents,      // the contents of an overfull or underfull box
    kWarningContext,   // the context lines shown with a pdfTeX warning
    kWarningLastLine,  // the second line of the context's last pair
    kRunawayText,      // the text shown after "Runaway argument?"
    kAfterFilePrompt,  // after LaTeX asked for the name of a missing file
  };

  enum class ErrorShape {
    kWithContext,     // TeX's context follows: wait for its "l." line
    kWithoutContext,  // an error that shows no context
    kNoError,         // a line that just begins with "!"
  };

  // A place just after a file name: in the current line (ahead 0) or in a
  // following line that TeX's line break moved the name's end to.
  struct NamePlace {
    std::size_t ahead = 0;
    std::size_t offset = 0;
  };

  // The text after a "(", gathered over the lines it runs through, and
  // where each of its pieces came from.
  struct NameText {
    struct Segment {
      std::size_t nameStart = 0;  // where the piece starts in text
      std::size_t ahead = 0;      // the line it came from
      std::size_t offset = 0;     // where it starts in that line
    };
    std::string text;
    std::vector<Segment> segments;
    // The place in the log just after the first `length` bytes of text.
    NamePlace placeAt(std::size_t length) const;
  };

  void step(std::string_view text);
  void normalLine(std::string_view text);
  void afterErrorLine(std::string_view text);
  void inContextLine(std::string_view text);
  void warningContextLine(std::string_view text);
  void afterFilePromptLine(std::string_view text);

  void plainLine(std::string_view text);
  void startError(std::string_view text);
  ErrorShape errorShape(std::string_view text, std::size_t ahead);
  void messageLine(std::string_view text, bool isWarning, const LineTraits& traits);
  void boxWarning(std::string_view text);
  void boxContentsLine(std::string_view text);
  void pdfWarning(std::string_view text);
  bool continuesInfo(std::string_view text) const;
  // infoAt: where "Info:" stands in text, when that is known.
  void noteInfo(std::string_view text, std::size_t infoAt = std::string_view::npos);

  // From `skip` bytes after what the line before took.
  void examineParentheses(std::size_t skip = 0);
  bool openNamedFile(std::size_t nameStart, NamePlace& end);
  bool tryName(std::string_view name);
  bool openAt(const NamePlace& place, NamePlace& end);
  bool openQuotedName(std::size_t quote, NamePlace& end);
  std::size_t findWordOutsideNames(std::string_view text, std::string_view word);
  bool insideOpenedName(std::size_t at);
  void openFile(int fileIndex);
  void take(const NamePlace& end);

  bool isWrapped(const LogLine& line) const;
  // The text of a line together with the lines that TeX's line breaks
  // moved its end to; ahead ends at the last of them. With take, those
  // lines belong to this one and are not examined again.
  // With beforeContext, a line that begins an error's context ("l.12",
  // "<argument> ") is no part of the text.
  void takeWrappedLines(std::string_view first, std::size_t& ahead, std::string& text, bool take = true,
                        bool beforeContext = false);
  // The same as a view: first itself when no line goes on, else storage.
  std::string_view wrappedText(std::string_view first, std::size_t& ahead, std::string& storage, bool take = true,
                               bool beforeContext = false);
  void addMessage(int logLine, int sourceLine, MessageKind kind, std::string_view text);
  void addPendingWarning();
  // The file a message of this kind belongs to; false when it belongs to
  // none and is dropped.
  bool messageFile(MessageKind kind, int& fileIndex) const;
  void noteTerminalFile(std::string_view text);
  bool editRequestAhead(int& fileIndex, int& sourceLine);
  void addEditedError(int fileIndex, int sourceLine);
  void tell(const LogMessage& message, MessageKind kind, std::string_view text);

  LogState& state_;
  SourceSearch search_;
  const ScanOptions& options_;
  LogLines* lines_ = nullptr;
  // The narrowest of options_.wrapWidths: shorter lines never go on.
  std::size_t narrowestWrap_ = static_cast<std::size_t>(-1);
  State current_ = State::kBetween;
  bool again_ = false;

  FileStack files_;
  // The first file the log opened, and the file the terminal's line of a
  // context named: indices into SourceFiles, or -1.
  int jobFile_ = -1;
  int terminalFile_ = -1;
  // The engine that wrote the log, told by its first line.
  Engine engine_ = Engine::kPdfTeX;
  // Names are being tried without opening their files.
  bool probing_ = false;
  // What the names tried so far stand for: an index into SourceFiles, or
  // -1 for no file. A log names the same files again and again; each name
  // is looked up once, so a file that appears or vanishes while the log is
  // read keeps its first answer.
  KnownNames knownNames_;
  int foundIndex_ = -1;

  // Storage used again and again, so that a busy log costs no allocations.
  NameText nameText_;
  std::string messageText_;
  std::string continuationText_;

  int errorLine_ = 0;
  std::string errorText_;

  bool warningPending_ = false;
  LogMessage pendingWarning_;
  bool pendingHasFile_ = false;
  std::string pendingText_;

  // The column where continuation lines of the last Info start, and
  // whether that line went on in the next one; 0 and false after other lines.
  std::size_t infoColumn_ = 0;
  bool infoWrapped_ = false;
  int runawayLines_ = 0;
  // The line before the current one went on in it.
  bool previousWrapped_ = false;
};

// Begins the results of a scan of logName: clears state, marks it scanned
// and puts the log into SourceFiles; LogFileIndex is its index when the log
// could be opened, else -1.
void StartScanResults(LogState& state, const std::string& logName, bool logOpened);

// Scans the log named logName (a full path) into state: clears it, adds
// the log to SourceFiles and searches source files in the log's directory
// and in searchDirs (directories separated by ';'). False, with
// LogFileIndex -1, when the log cannot be opened.
bool ScanLogFile(const std::string& logName, std::string_view searchDirs, LogState& state,
                 const ScanOptions& options);

// The same for a log given as bytes; logName names it in SourceFiles.
void ScanLogBytes(LogBytes& bytes, const std::string& logName, std::string_view searchDirs,
                  LogState& state, const ScanOptions& options);

}  // namespace logscan

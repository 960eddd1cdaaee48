#pragma once
// The log window that follows the stepping through TeX's messages: a file
// viewer of the log, six rows high, right below the editor window of the
// message's source file; and the steps that show a message in both.

#include <string>

namespace ui {
class Window;
}

namespace editor {

class FileViewerWindow;

// The height of a new log window: the smallest a window may be.
inline constexpr int kLogWindowHeight = 6;

// The viewer window of the scanned log: the one that shows it already
// (moved below window when window would cover it), or a new one below
// window, which is made shorter to leave it room (at the bottom of the
// desktop, full width, without a window). nullptr when the log cannot be
// shown.
FileViewerWindow* OpenLogWindow(ui::Window* window);

// Shows the current message: its source line in the editor window of its
// file (opened when needed) with the log window below it at the message's
// line of the log. Without a current message the user is told that there
// are no more messages.
void ShowCurrentMessage();

// Steps from the 1-based line of fileName to the next (forward) or the
// previous message and shows it; the log is scanned first when it has not
// been since the messages were cleared. A missing log is reported.
void StepMessage(const std::string& fileName, int line, bool forward);

}  // namespace editor

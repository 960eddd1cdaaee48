#pragma once
// The demonstration application: a menu bar, a status line, text windows
// and a dialog with every kind of control, to try the framework by hand and
// from the end-to-end tests.

#include <functional>
#include <string>
#include <vector>

#include "ui/application.h"
#include "uidemo/demo_dialog.h"

namespace uidemo {

class TextWindow;

class DemoApp : public ui::Application {
 public:
  // hangupRequested says when the terminal asked the program to end; it
  // may be empty (no terminal).
  explicit DemoApp(ui::Backend& backend, std::function<bool()> hangupRequested = {});

  ui::MenuBar* initMenuBar(ui::Rect r) override;
  ui::StatusLine* initStatusLine(ui::Rect r) override;
  void handleEvent(ui::Event& event) override;
  void idle() override;

  // Opens a window of text on the desktop, a little below and right of the
  // last one, with the lowest free window number.
  TextWindow* openTextWindow(const std::string& title, std::vector<std::string> lines);
  // Runs the demo dialog; after OK its values are shown in a window and
  // appended to resultFile.
  void runDemoDialog();

  // Where the dialog's outcome is appended, as lines "key=value"; empty for
  // nowhere.
  std::string resultFile;

 private:
  void writeResult(const std::vector<std::string>& lines) const;
  void about();
  int freeWindowNumber() const;

  std::function<bool()> hangupRequested_;
  DemoRecord record_;
  int opened_ = 0;
};

}  // namespace uidemo

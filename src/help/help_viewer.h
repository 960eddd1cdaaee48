#pragma once
// The HelpViewer shows one topic of a help file in a scroller, highlights
// its cross references and lets the user step through them (Tab,
// Shift-Tab, the mouse) and follow them (Enter, a double click), go back
// (Alt-F1) and to the help index (Shift-F1).

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "help/help_file.h"
#include "help/help_topic.h"
#include "ui/scroll_bar.h"

namespace help {

class HelpViewer : public ui::Scroller {
 public:
  // Columns the view can be scrolled to the right.
  static constexpr int kHorizontalLimit = 78;

  // A viewer without a file, for the stream registry.
  HelpViewer(const ui::Rect& bounds, ui::ScrollBar* hScrollBar, ui::ScrollBar* vScrollBar);
  // Shows topic of file and becomes the CurrentHelpViewer.
  HelpViewer(const ui::Rect& bounds, ui::ScrollBar* hScrollBar, ui::ScrollBar* vScrollBar,
             std::unique_ptr<HelpFile> file, std::uint16_t topic);
  ~HelpViewer() override;

  HelpFile* hFile() const { return file_.get(); }
  const HelpTopic& topic() const { return *topic_; }
  // The selected cross reference, from 1.
  int selected = 1;

  // Shows topic t; the topic left goes into the history with its
  // selection. A selection s above 0 is selected and scrolled into view,
  // otherwise the first reference is.
  void switchToTopic(std::uint16_t t, int s);
  // Back to the topic shown before, with the reference it had selected.
  void goBack();
  // Looks word up among the references: the one that is the word is
  // followed, else the one sharing the longest beginning is selected.
  void findRef(std::string_view word);
  // Scrolls so that the selected reference is in view.
  void makeSelectionVisible();
  // Sets the scroll limits for the topic's lines.
  void updateLimits();

  void draw(ui::DrawContext& dc) override;
  void handleEvent(ui::Event& event) override;
  void changeBounds(const ui::Rect& bounds) override;
  const ui::Palette& getPalette() const override;

  // The scroller's record, selected, the history and the help file; read
  // back, the file is reopened and the history's newest topic shown.
  std::uint16_t streamTypeId() const override { return kStreamHelpViewer; }
  void write(ui::ObjectWriter& out) const override;
  bool read(ui::ObjectReader& in) override;

 private:
  // A reference's part on one line, in screen cells of that line.
  struct CellRun {
    int line, column, length;
  };
  std::vector<CellRun> cellRuns(int ref) const;
  // The reference under a cell of the view, or 0.
  int refAt(ui::Point local) const;
  // The field selected when it names a reference, else 0.
  int selectedRef() const;
  void showTopic(std::uint16_t t);
  void keepSelectionInView();

  // The keys the viewer answers, each consumed and followed by a redraw.
  struct KeyAction {
    ui::KeyCode key;
    void (HelpViewer::*action)();
  };
  static const std::vector<KeyAction>& keyActions();
  void selectNextRef();
  void selectPreviousRef();
  void followSelectedRef();
  void closeWindow();
  void showIndex();

  std::unique_ptr<HelpFile> file_;
  std::unique_ptr<HelpTopic> topic_;
};

// The viewer that help requests address, or nullptr.
HelpViewer* CurrentHelpViewer();
void SetCurrentHelpViewer(HelpViewer* viewer);

}  // namespace help

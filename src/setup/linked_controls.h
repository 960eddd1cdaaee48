#pragma once
// A choice between prepared texts and a text of the user's own: radio
// buttons, one per prepared text plus one for a free text, linked to an
// input line that shows the chosen prepared text (and cannot be edited
// then) or the user's own text (and can).

#include <string>
#include <vector>

#include "ui/cluster.h"
#include "ui/input_line.h"

namespace setup {

class LinkedInputLine : public ui::InputLine {
 public:
  LinkedInputLine(const ui::Rect& bounds, int maxLen, std::vector<std::string> choices);

  // On cmChoiceChanged with index i: prepared text i, or the own text when
  // there is no prepared text i.
  void handleEvent(ui::Event& event) override;
  // Sets the own text (cut at maxLen); the data read back is the text shown.
  void setData(const void* rec) override;

  const std::string& ownText() const { return ownText_; }
  bool showsOwnText() const { return choice_ < 0; }

 private:
  void showChoice(int index);
  std::vector<std::string> choices_;
  std::string ownText_;
  int choice_ = -1;  // the prepared text shown, or -1
};

class LinkedRadioButtons : public ui::RadioButtons {
 public:
  LinkedRadioButtons(const ui::Rect& bounds, std::vector<std::string> items, LinkedInputLine* link);
  // Setting the data, pressing and moving to a button tell the line.
  void press(int item) override;
  void setData(const void* rec) override;

  LinkedInputLine* link;

 private:
  void tellLink();
};

}  // namespace setup

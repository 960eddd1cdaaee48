/*
 * Builds the find, replace and go-to-line dialogs and the replace question, and runs the one a
 * request number asks for. AnswerSearchRequest picks the builder, works out a position where one
 * is needed, and hands the new dialog with its record to exec, whose answer it returns. Find and
 * replace rely on their controls to exchange the record, so controls go in following the order of
 * the record's fields. Go-to-line converts between text and number itself, with the same check
 * that its input line uses.
 */
#include "editor/search_dialogs.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "config/message_box.h"
#include "config/message_texts.h"
#include "editor/editor_hooks.h"
#include "editor/search_texts.h"
#include "setup/dialog_controls.h"
#include "ui/cluster.h"
#include "ui/history.h"
#include "ui/input_line.h"

namespace editor {

namespace {

using ui::Rect;

// Equal to kSearchTextLength, on which the text arrays of FindRecord and ReplaceRecord are sized;
// the two have to change together.
constexpr int kSearchLineLength = 79;
// Enough for every line of the largest text (kMaxTextSize line ends).
constexpr int kLineNumberDigits = 8;

std::vector<std::string> Texts(std::initializer_list<int> numbers) {
  std::vector<std::string> texts;
  for (int n : numbers) texts.push_back(config::GetText(n));
  return texts;
}

ui::Dialog* CentredDialog(ui::Point size, int title, std::uint16_t helpCtx) {
  auto* dialog = new ui::Dialog(Rect({0, 0}, size), config::GetText(title));
  dialog->options |= ui::ofCentered;
  dialog->helpCtx = helpCtx;
  return dialog;
}

// A search text line with its label and its history list, in this order.
ui::InputLine* InsertTextLine(ui::Group& dialog, const Rect& bounds, int label, const Rect& labelBounds,
                              std::uint8_t historyId, const Rect& historyBounds) {
  auto* line = new ui::InputLine(bounds, kSearchLineLength);
  dialog.insert(line);
  dialog.insert(new ui::Label(labelBounds, config::GetText(label), line));
  dialog.insert(new ui::History(historyBounds, line, historyId));
  return line;
}

// Exchanges a LineNumberRecord: the current line goes in, the chosen one
// comes out.
class GoToLineDialog : public ui::Dialog {
 public:
  // The line is only remembered here; MakeGoToLineDialog inserts it afterwards.
  GoToLineDialog(const Rect& bounds, setup::CheckedInputLine* line)
      : Dialog(bounds, config::GetText(kTextGoToLineTitle)), line_(line) {}

  std::size_t dataSize() override { return sizeof(LineNumberRecord); }
  void setData(const void* rec) override {
    line_->setText(std::to_string(static_cast<const LineNumberRecord*>(rec)->line));
    line_->selectAll(true);
  }
  // Works on a copy, which CheckLineNumber trims before the conversion. Text that fails the check
  // leaves the record as it was, and eight digits at most keep atoi within an int.
  void getData(void* rec) override {
    std::string text = line_->text();
    if (!CheckLineNumber(text).valid) return;
    static_cast<LineNumberRecord*>(rec)->line = std::atoi(text.c_str());
  }

 private:
  setup::CheckedInputLine* line_;
};

// Ends with "all" as well as with the usual answers.
class ReplacePromptDialog : public ui::Dialog {
 public:
  using Dialog::Dialog;
  // The base class goes first and deals with the usual answers. kAnswerAll is taken only while the
  // dialog runs modally, since endModal has a meaning only then.
  void handleEvent(ui::Event& event) override {
    Dialog::handleEvent(event);
    if (event.what == ui::evCommand && event.message.command == kAnswerAll && (state & ui::sfModal)) {
      endModal(kAnswerAll);
      clearEvent(event);
    }
  }
};

struct PromptButton {
  int text;
  ui::Command command;
};
// The order here is the order from left to right in the prompt.
constexpr PromptButton kPromptButtons[] = {
    {kTextYes, ui::cmYes},
    {kTextNo, ui::cmNo},
    {kTextAll, kAnswerAll},
    {setup::kTextCancel, ui::cmCancel},
};

constexpr ui::Point kPromptSize{40, 7};
constexpr int kPromptTop = 1;
constexpr int kPromptButtonWidth = 8;

}  // namespace

std::optional<std::uint16_t> AnswerSearchRequest(int request, void* info, const ui::Group& desktop,
                                                 const ExecDialogFunction& exec) {
  switch (request) {
    case kRequestFindDialog: return exec(MakeFindDialog(), info);
    case kRequestReplaceDialog: return exec(MakeReplaceDialog(), info);
    case kRequestLineNumber: return exec(MakeGoToLineDialog(GoToLineOrigin(desktop)), info);
    case kRequestReplacePrompt: {
      // For this request info is the cursor's position, not a record, so exec gets nullptr below.
      ui::Point cursor = info ? *static_cast<const ui::Point*>(info) : ui::Point{};
      return exec(MakeReplacePrompt(ReplacePromptBounds(cursor, desktop.getBounds())), nullptr);
    }
    default: return std::nullopt;
  }
}

ui::Dialog* MakeFindDialog() {
  // The check boxes go in before the search text because FindRecord holds options before findText.
  // The text line is selected last so that typing starts there.
  ui::Dialog* dialog = CentredDialog({38, 13}, kTextFindTitle, kHelpFindDialog);
  dialog->insert(
      new ui::CheckBoxes(Rect(3, 5, 35, 8), Texts({kTextCaseSensitive, kTextWholeWords, kTextRegularExpression})));
  setup::InsertOKButton(*dialog, Rect(10, 10, 22, 12));
  setup::InsertCancelButton(*dialog, Rect(24, 10, 36, 12));
  InsertTextLine(*dialog, Rect(3, 3, 32, 4), kTextTextToFind, Rect(2, 2, 22, 3), kHistoryFindText, Rect(32, 3, 35, 4))
      ->select();
  return dialog;
}

ui::Dialog* MakeReplaceDialog() {
  // Insertion follows ReplaceRecord: replacement, options, search text, although the search text
  // stands at the top of the box. The five boxes cover bits 0x0001 to 0x0010; soReplacing has
  // none.
  ui::Dialog* dialog = CentredDialog({40, 17}, kTextReplaceTitle, kHelpReplaceDialog);
  InsertTextLine(*dialog, Rect(3, 6, 34, 7), kTextNewText, Rect(2, 5, 22, 6), kHistoryReplaceText, Rect(34, 6, 37, 7));
  dialog->insert(new ui::CheckBoxes(Rect(3, 8, 37, 13), Texts({kTextCaseSensitive, kTextWholeWords,
                                                               kTextRegularExpression, kTextPromptOnReplace,
                                                               kTextReplaceAll})));
  setup::InsertOKButton(*dialog, Rect(13, 14, 25, 16));
  setup::InsertCancelButton(*dialog, Rect(26, 14, 38, 16));
  InsertTextLine(*dialog, Rect(3, 3, 34, 4), kTextTextToFind, Rect(2, 2, 22, 3), kHistoryFindText, Rect(34, 3, 37, 4))
      ->select();
  return dialog;
}

ui::Dialog* MakeGoToLineDialog(ui::Point origin) {
  auto* line = new setup::CheckedInputLine(Rect(9, 1, 17, 2), kLineNumberDigits, CheckLineNumber);
  // The 20 by 3 size is repeated as kSize in GoToLineOrigin, which needs it to keep the box on the
  // desktop.
  auto* dialog = new GoToLineDialog(Rect(origin, origin + ui::Point{20, 3}), line);
  // Without a size of its own, the default button only lets Enter confirm.
  dialog->insert(new ui::Button(Rect(0, 0, 0, 0), std::string(), ui::cmOK, ui::bfDefault));
  dialog->insert(line);
  dialog->insert(new ui::Label(Rect(1, 1, 8, 2), config::GetText(kTextLine), line));
  line->select();
  return dialog;
}

ui::Point GoToLineOrigin(const ui::Group& desktop) {
  constexpr ui::Point kOffset{2, 2};
  constexpr ui::Point kSize{20, 3};
  ui::Point origin = desktop.current ? desktop.current->origin + kOffset : kOffset;
  // The inner max keeps the upper limit from falling below 0, which std::clamp does not allow. On
  // a desktop 80 wide, a window at column 70 gives 72, pulled back to 60.
  origin.x = std::clamp(origin.x, 0, std::max(0, desktop.size.x - kSize.x));
  origin.y = std::clamp(origin.y, 0, std::max(0, desktop.size.y - kSize.y));
  return origin;
}

// Trims the caller's string in place, so a reported position counts from the first character that
// is not a blank: " 12a " becomes "12a" and is bad at 2. Empty or all-blank input is bad at 0.
setup::CheckResult CheckLineNumber(std::string& text) {
  std::size_t first = text.find_first_not_of(' ');
  std::size_t last = text.find_last_not_of(' ');
  text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  if (text.empty()) return setup::CheckResult::badAt(0);
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return setup::CheckResult::badAt(i);
  return setup::CheckResult::ok();
}

ui::Dialog* MakeReplacePrompt(const ui::Rect& bounds) {
  auto* dialog = new ReplacePromptDialog(
      bounds, config::GetText(config::kTextFirstBoxTitle + (config::kQuestionBox & config::mfTitleMask)));
  const int width = bounds.width();
  const int height = bounds.height();
  // The max calls keep the text at least one cell wide and high in a very small box.
  dialog->insert(new ui::StaticText(Rect(3, 2, std::max(4, width - 2), std::max(3, height - 3)),
                                    config::GetText(kTextReplacePrompt)));
  const int count = static_cast<int>(std::size(kPromptButtons));
  // The gap shrinks with the box, from 2 down to 0. At width 40 the four buttons take 32, so the
  // gap is 6 / 5 = 1 and the first button starts at (40 - 32 - 3) / 2 = 2.
  const int gap = std::max(0, std::min(2, (width - 2 - count * kPromptButtonWidth) / (count + 1)));
  int x = (width - count * kPromptButtonWidth - (count - 1) * gap) / 2;
  for (const PromptButton& b : kPromptButtons) {
    setup::InsertButton(*dialog, Rect(x, height - 3, x + kPromptButtonWidth, height - 1), b.text, b.command,
                        b.command == ui::cmYes ? ui::bfDefault : ui::bfNormal);
    x += kPromptButtonWidth + gap;
  }
  return dialog;
}

// The box is laid out in desktop coordinates, so desktop.a.y is added before its lower edge is
// compared with the cursor's screen row. With a desktop 23 high starting at row 1, the box first
// spans rows 1 to 8; a cursor at row 10 or above moves it down by 23 - 2 - 8 = 13, leaving two
// rows free beneath.
ui::Rect ReplacePromptBounds(ui::Point cursor, const ui::Rect& desktop) {
  Rect box({0, kPromptTop}, ui::Point{0, kPromptTop} + kPromptSize);
  box.move((desktop.width() - kPromptSize.x) / 2, 0);
  // The cursor's line stays visible: the box goes down when the line lies
  // at or just below it.
  if (cursor.y <= desktop.a.y + box.b.y + 1) box.move(0, desktop.height() - 2 - box.b.y);
  return box;
}

}  // namespace editor

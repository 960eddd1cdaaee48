/*
 * Asks for the print options and checks what is typed into them. PrintDialog builds four checked
 * fields from a table that pairs each label with its check function, adds a free text and a
 * printer button, and binds the texts to PrintOptions. The checks trim the text they are handed
 * and answer either ok or the position of the first wrong character. An empty field passes both
 * checks.
 */
#include "shell/print_dialog.h"

#include <cctype>
#include <string_view>

#include "config/help_contexts.h"
#include "config/message_texts.h"
#include "config/text_numbers.h"
#include "launch/data_dialog.h"
#include "launch/printer_button.h"
#include "platform/command_words.h"
#include "setup/dialog_controls.h"

namespace shell {

namespace {

using config::kHelpPrint;
using config::kTextOtherOptions;
using config::kTextPrint;
using config::kTextPrinterList;
using setup::CheckResult;
using ui::Rect;

constexpr int kFieldLength = 8;
constexpr int kFreeTextLength = 39;

// No unit is the beginning of another, so the order of the list doesn't affect the outcome of a
// check.
constexpr std::string_view kUnits[] = {"pt", "pc", "in", "bp", "cm", "mm", "dd", "cc", "sp", "px"};

// One checked field of the dialog: its label text and its check, in the
// order of PrintOptions' fields.
struct PrintField {
  int labelText;
  CheckResult (*check)(std::string& text);
};
// Rows follow the order of PrintOptions.Fields, as the dialog uses one index for both.
constexpr PrintField kPrintFields[] = {
    {219, CheckDimension},      // horizontal offset
    {220, CheckDimension},      // vertical offset
    {221, CheckPageSelection},  // from page
    {222, CheckPageSelection},  // to page
};

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The text without blanks at both ends.
void Trim(std::string& text) { text = std::string(platform::TrimBlanks(text)); }

// The end of the digits that start at pos.
std::size_t SkipDigits(const std::string& text, std::size_t pos) {
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return pos;
}

}  // namespace

// Accepts an optional minus, digits with an optional fraction, and an optional unit directly after
// the number. "-.5in", "5." and "12" pass; "." fails at 1 for want of a digit, and "+3" fails at
// 0.
CheckResult CheckDimension(std::string& text) {
  Trim(text);
  if (text.empty()) return CheckResult::ok();
  std::size_t pos = text[0] == '-' ? 1 : 0;
  std::size_t numberStart = pos;
  pos = SkipDigits(text, pos);
  bool digits = pos > numberStart;
  if (pos < text.size() && text[pos] == '.') {
    std::size_t fraction = pos + 1;
    pos = SkipDigits(text, fraction);
    digits = digits || pos > fraction;
  }
  if (!digits) return CheckResult::badAt(pos);
  if (pos == text.size()) return CheckResult::ok();
  // The first wrong character: after a whole unit, inside one, or where
  // the unit should begin.
  std::string_view unit = std::string_view(text).substr(pos);
  for (std::string_view known : kUnits)
    if (unit == known) return CheckResult::ok();
  // These passes run from the longest match to the shortest to place the error: "12cmx" fails at
  // 4, after the whole unit, "12cx" at 3, inside one, and "12x" at 2, where the unit should begin.
  for (std::string_view known : kUnits)
    if (unit.starts_with(known)) return CheckResult::badAt(pos + known.size());
  for (std::string_view known : kUnits)
    if (unit.front() == known.front()) return CheckResult::badAt(pos + 1);
  return CheckResult::badAt(pos);
}

// Accepts parts joined by dots, each either a star or digits with an optional minus, as in
// "1.*.-3".
CheckResult CheckPageSelection(std::string& text) {
  Trim(text);
  if (text.empty()) return CheckResult::ok();
  std::size_t pos = 0;
  for (;;) {
    if (pos < text.size() && text[pos] == '*') {
      ++pos;
    } else {
      if (pos < text.size() && text[pos] == '-') ++pos;
      std::size_t digits = pos;
      pos = SkipDigits(text, pos);
      if (pos == digits) return CheckResult::badAt(pos);
    }
    if (pos == text.size()) return CheckResult::ok();
    if (text[pos] != '.') return CheckResult::badAt(pos);
    // A dot demands another part, so "3." fails at 2, just past its end.
    ++pos;
  }
}

bool PrintDialog(config::Settings& s) {
  launch::DataDialog d(Rect(42, 3, 76, 22), config::GetText(kTextPrint));
  d.helpCtx = kHelpPrint;
  setup::CheckedInputLine* first = nullptr;
  for (int i = 0; i < 4; ++i) {
    const PrintField& field = kPrintFields[i];
    // The fields land on rows 2, 4, 6 and 8, which leaves row 10 for the free text's label.
    int row = 2 + 2 * i;
    auto* line = new setup::CheckedInputLine(Rect(21, row, 32, row + 1), kFieldLength, field.check);
    setup::InsertLabelled(d, line, kHelpPrint, field.labelText, Rect(1, row, 21, row + 1));
    d.bindText(line, s.PrintOptions.Fields[i]);
    if (!first) first = line;
  }
  auto* freeText = setup::InsertLabelled(d, new ui::InputLine(Rect(2, 11, 32, 12), kFreeTextLength), kHelpPrint,
                                         kTextOtherOptions, Rect(1, 10, 32, 11));
  d.bindText(freeText, s.PrintOptions.FreeText);
  d.insert(new launch::PrinterButton(Rect(1, 13, 32, 15), kTextPrinterList, ui::bfLeftJust, s));
  setup::InsertCancelButton(d, Rect(18, 16, 30, 18));
  setup::InsertOKButton(d, Rect(3, 16, 15, 18));
  first->select();
  if (launch::ExecDataDialog(d) != ui::cmOK) return false;
  // The free text has no check that would trim it, so the stored values are all trimmed here,
  // after OK.
  for (auto& field : s.PrintOptions.Fields) field = std::string(platform::TrimBlanks(field.view()));
  s.PrintOptions.FreeText = std::string(platform::TrimBlanks(s.PrintOptions.FreeText.view()));
  // OK alone is not enough for true: the current printer must also have an entry in the list. The
  // options stay stored either way.
  return s.PrinterList.at(s.CurrentPrinter) != nullptr;
}

}  // namespace shell

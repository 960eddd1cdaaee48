/*
 * Drives dialogs with checked input lines through scripted keys and looks at what the lines hold
 * and where the cursor stands. A check gets the text by reference, may change it, and returns ok
 * or the byte position of the fault. Keys and probes are queued on the backend first; execView
 * then works through them in order until a key closes the dialog. A probe is thus the way to look
 * at a line while the dialog is still open.
 */
#include "setup/checked_input_line.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "setup/scripted_desktop.h"
#include "ui/desktop.h"
#include "ui/dialog.h"

namespace setup {
namespace {

using testing::DialogTest;
using testing::FocusedLine;

// Digits only; the first other character is the fault.
CheckResult DigitsOnly(std::string& text) {
  // For "12a4" the result is badAt(2); an empty text passes. The cast matters for bytes above
  // 0x7F, which a signed char would hand to isdigit as negative values.
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return CheckResult::badAt(i);
  return CheckResult::ok();
}

// Removes blanks at both ends, then wants a non-empty text.
CheckResult TrimmedNotEmpty(std::string& text) {
  // "  ann  " gives first 2 and last 4, so 3 characters are kept. A text of blanks alone gives
  // npos, with which substr would throw, so it becomes empty and CheckNotEmpty then judges it.
  std::size_t first = text.find_first_not_of(' ');
  std::size_t last = text.find_last_not_of(' ');
  text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  return CheckNotEmpty(text);
}

// Starts with two valid texts, so a test has to spoil only the line it is about. The lines and the
// button are handed to the dialog by insert; the tests delete the dialog alone and must not use
// number or name afterwards.
struct CheckedDialog {
  ui::Dialog* dialog = new ui::Dialog(ui::Rect(0, 0, 50, 10), "Checked");
  CheckedInputLine* number = new CheckedInputLine(ui::Rect(2, 2, 30, 3), 20, DigitsOnly);
  CheckedInputLine* name = new CheckedInputLine(ui::Rect(2, 4, 30, 5), 20, TrimmedNotEmpty);
  CheckedDialog() {
    dialog->insert(number);
    dialog->insert(name);
    dialog->insert(new ui::Button(ui::Rect(2, 6, 14, 8), "O~K~", ui::cmOK, ui::bfDefault));
    number->setText("12");
    name->setText("ann");
  }
};

TEST_F(DialogTest, InvalidTextKeepsTheDialogOpenWithTheCursorOnTheFault) {
  struct Case {
    const char* name;
    const char* numberText;
    const char* nameText;
    // Every case builds a new dialog, so the row names the member that holds the line and not the
    // line itself.
    CheckedInputLine* CheckedDialog::*faulty;
    int cursor;
  } cases[] = {
      {"letter among digits", "12a4", "ann", &CheckedDialog::number, 2},
      {"fault after a character of two bytes", "1\xC3\xA9", "ann", &CheckedDialog::number, 1},
      {"first line fine, second empty", "7", "   ", &CheckedDialog::name, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CheckedDialog d;
    d.number->setText(c.numberText);
    d.name->setText(c.nameText);
    // This first Enter must be refused; the probe looks at the open dialog, and the text typed
    // next replaces the selected fault before the second Enter closes it.
    backend.pushKey(ui::kbEnter);
    bool probed = false;
    backend.probe([&] {
      probed = true;
      ASSERT_EQ(FocusedLine(), d.*c.faulty);
      EXPECT_EQ((d.*c.faulty)->curPos, c.cursor);
      EXPECT_EQ((d.*c.faulty)->selStart, 0);
      // The selection counts characters, not bytes: "1\xC3\xA9" has 3 bytes but ends at 2.
      EXPECT_EQ((d.*c.faulty)->selEnd, static_cast<int>(ui::decodeUtf8((d.*c.faulty)->text()).size()));
    });
    // The user types a valid text over the selection and confirms.
    backend.pushText(c.faulty == &CheckedDialog::number ? "5" : "bob");
    backend.pushKey(ui::kbEnter);
    EXPECT_EQ(app.desktop->execView(d.dialog), ui::cmOK);
    // Without this, a probe that never ran would let its checks go unnoticed.
    EXPECT_TRUE(probed);
    EXPECT_EQ((d.*c.faulty)->text(), c.faulty == &CheckedDialog::number ? "5" : "bob");
    delete d.dialog;
  }
}

TEST(CheckEntryName, ANameTheConfigurationCannotReadBackIsRefusedAtItsFault) {
  struct Case {
    const char* name;
    const char* text;
    bool valid;
    // A byte position: the wide character takes 3 bytes, so the equals sign after it is at 3.
    std::size_t badPos;
  } cases[] = {
      {"plain name", "Word count", true, 0},
      {"inner blank and trailing blank", "Word count ", true, 0},
      {"empty", "", false, 0},
      {"equals sign inside", "Lines=wc", false, 5},
      {"equals sign at the end", "Lines=", false, 5},
      {"equals sign after a wide character", "\xE6\xBC\xA2=x", false, 3},
      {"leading blank", " Lines", false, 0},
      {"leading tab", "\tLines", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = c.text;
    const CheckResult r = CheckEntryName(text);
    EXPECT_EQ(r.valid, c.valid);
    if (!c.valid) {
      EXPECT_EQ(r.badPos, c.badPos);
    }
    EXPECT_EQ(text, c.text);  // the check never changes the name
  }
}

TEST_F(DialogTest, CancelClosesWithoutACheckAndTheCheckTidiesTheText) {
  {
    CheckedDialog d;
    // DigitsOnly would refuse this text, yet Esc has to close the dialog.
    d.number->setText("x");
    backend.pushKey(ui::kbEsc);
    EXPECT_EQ(app.desktop->execView(d.dialog), ui::cmCancel);
    delete d.dialog;
  }
  {
    CheckedDialog d;
    d.name->setText("  ann  ");
    backend.pushKey(ui::kbEnter);
    EXPECT_EQ(app.desktop->execView(d.dialog), ui::cmOK);
    EXPECT_EQ(d.name->text(), "ann");
    delete d.dialog;
  }
}

TEST_F(DialogTest, DownArrowCallsThePickerOrActsAsAPlainLine) {
  struct Case {
    const char* name;
    bool withPicker;
    bool selectAfter;
    const char* expected;
    int selEnd;
  } cases[] = {
      {"no picker: the line stays as it was", false, false, "abc", 3},
      {"picker that selects", true, true, "picked", 6},
      {"picker that leaves no selection", true, false, "picked", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* dialog = new ui::Dialog(ui::Rect(0, 0, 50, 10), "Down");
    std::vector<std::string> seen;
    // Stays empty when the case has no picker, and the line is then built with that empty
    // function.
    DownFunc picker;
    if (c.withPicker)
      picker = [&](std::string& text) {
        seen.push_back(text);
        text = "picked";
        // Tells the line whether to select the new text: all 6 characters of "picked", or none.
        return c.selectAfter;
      };
    auto* line = new CheckedInputLine(ui::Rect(2, 2, 30, 3), 20, {}, picker);
    dialog->insert(line);
    line->setText("abc");
    backend.pushKey(ui::kbDown);
    backend.probe([&] {
      EXPECT_EQ(line->text(), c.expected);
      EXPECT_EQ(line->selEnd, c.selEnd);
    });
    backend.pushKey(ui::kbEsc);
    app.desktop->execView(dialog);
    if (c.withPicker) {
      // One entry means that a single press called the picker once, with the text the line held
      // before.
      EXPECT_EQ(seen, std::vector<std::string>{"abc"});
    }
    delete dialog;
  }
}

}  // namespace
}  // namespace setup

/*
 * Lets the backend show the user screen with a prompt, empty or "any key", then invalidates the
 * backend before redrawing, so that the repaint starts from a screen marked as stale.
 */
#include "launch/user_screen.h"

#include "config/message_texts.h"
#include "config/text_numbers.h"
#include "ui/application.h"

namespace launch {

namespace {

void ShowWithPrompt(ui::Application& application, const std::string& prompt) {
  application.backend().showUserScreen(prompt);
  application.backend().invalidate();
  application.redraw();
}

}  // namespace

void ShowUserScreen(ui::Application& application) { ShowWithPrompt(application, {}); }

void ShowOutputScreen(ui::Application& application) {
  ShowWithPrompt(application, config::GetText(config::kTextAnyKey));
}

}  // namespace launch

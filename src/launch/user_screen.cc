/*
 * Shows the user screen, then invalidates the backend before redrawing the application.
 */
#include "launch/user_screen.h"

#include "ui/application.h"

namespace launch {

void ShowUserScreen(ui::Application& application) {
  application.backend().showUserScreen();
  application.backend().invalidate();
  application.redraw();
}

}  // namespace launch

/*
 * Tells the stream registry how to create the help objects that a stored desktop names.
 */
#include "help/help_streams.h"

#include "help/help_file.h"
#include "help/help_viewer.h"
#include "help/help_window.h"

namespace help {

void RegisterHelpStreamTypes(ui::StreamRegistry& registry) {
  if (!registry.isRegistered(kStreamHelpFile)) registry.registerType<HelpFile>(kStreamHelpFile);
  // HelpViewer has no default constructor, so a factory builds it empty and without scroll bars,
  // for its read to fill.
  if (!registry.isRegistered(kStreamHelpViewer))
    registry.registerType(kStreamHelpViewer, [] {
      return std::unique_ptr<ui::Streamable>(std::make_unique<HelpViewer>(ui::Rect(), nullptr, nullptr));
    });
  if (!registry.isRegistered(kStreamHelpWindow)) registry.registerType<HelpWindow>(kStreamHelpWindow);
}

}  // namespace help

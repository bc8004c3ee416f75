/*
 * Passes help requests to the application and installs a handler that holds the viewer by
 * reference, so the viewer must outlive it.
 */
#include "app/Help.h"

namespace app {

void ShowHelpTopic(toolkit::Application& application, int context) {
    application.HelpCommand(toolkit::HelpContextCommand, context);
}

void InstallHelpViewer(toolkit::Application& application, HelpViewer& viewer) {
    application.SetHelpHandler(
        [&viewer](const std::string& helpFile, int context) { viewer.Show(helpFile, context); });
}

} // namespace app

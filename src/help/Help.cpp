/*
 * Passes topic requests to the application's help handler, so that callers of ShowHelpTopic need
 * not know which viewer InstallHelpViewer put there.
 */
#include "help/Help.h"

namespace help {

void ShowHelpTopic(toolkit::Application& application, int context) {
    application.HelpCommand(toolkit::HelpContextCommand, context);
}

void InstallHelpViewer(toolkit::Application& application, HelpViewer& viewer) {
    application.SetHelpHandler(
        [&viewer](const std::string& helpFile, int context) { viewer.Show(helpFile, context); });
}

} // namespace help

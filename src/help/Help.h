#pragma once

#include "help/HelpViewer.h"
#include "toolkit/Toolkit.h"

namespace help {

// Shows the topic with that context number from the application's help file,
// through whatever help engine the application has. Nothing comes back: the
// engine tells the user itself when the file or the topic is missing.
void ShowHelpTopic(toolkit::Application& application, int context);

// Makes viewer the application's help engine; viewer must outlive every help
// request the application still serves.
void InstallHelpViewer(toolkit::Application& application, HelpViewer& viewer);

} // namespace help

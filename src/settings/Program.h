#pragma once

#include <string_view>

namespace settings {

// The program's title: the application title, the main window's caption and
// the caption of every message box.
inline constexpr std::string_view ProgramTitle = "Pricory";

// The mark the wizard holds while it runs, which the Windows installer and
// uninstaller look for (packaging/windows/pricory.nsi names it too). Only the
// wizard holds it: navrun and pricory-code end within moments of their start,
// with no window a user could close when asked to, and a script that runs
// pricory-code now and then should not turn an update away.
inline constexpr std::string_view RunningMarkName = "PricoryWizardRunning";

// Help topics, by page and dialog.
inline constexpr int HelpFirstPage = 1001;
inline constexpr int HelpCodePage = 1002;
inline constexpr int HelpOptions = 1003;

} // namespace settings

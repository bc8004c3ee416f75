#pragma once

#include <string_view>

namespace app {

// The program's title: the application title, the main window's caption and
// the caption of every message box.
inline constexpr std::string_view ProgramTitle = "Pricory";

// Help topics, by page and dialog.
inline constexpr int HelpFirstPage = 1001;
inline constexpr int HelpCodePage = 1002;
inline constexpr int HelpOptions = 1003;

} // namespace app

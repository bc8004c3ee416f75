#pragma once

// The names the Options dialog and its controls go by: the form description gives them,
// the code finds the controls by them, and so do the tests.
namespace options::names {

inline constexpr const char* Window = "OptionsDialog";
inline constexpr const char* GroupBrowser = "GroupBrowser";
inline constexpr const char* LabelBrowser = "LabelBrowser";
inline constexpr const char* EditBrowser = "EditBrowser";
inline constexpr const char* ButtonBrowse = "ButtonBrowse";
inline constexpr const char* ButtonOk = "ButtonOk";
inline constexpr const char* ButtonCancel = "ButtonCancel";
inline constexpr const char* ButtonHelp = "ButtonHelp";

} // namespace options::names

#pragma once

#include "toolkit/FormDescription.h"
#include "toolkit/win32/Handles.h"

#include <string>
#include <string_view>

// Texts of windows: in the system's ANSI code page through the "A"
// functions, the bytes given being the bytes shown and read back; or UTF-8,
// shown as its characters through the wide functions, where the window was
// made with them.
namespace toolkit::win32 {

[[nodiscard]] std::string TextOf(WindowHandle window, TextEncoding encoding = TextEncoding::System);
// The text up to its first NUL, which is where the system's windows end it.
void SetTextOf(WindowHandle window, std::string_view text,
               TextEncoding encoding = TextEncoding::System);
[[nodiscard]] std::wstring WideTextOf(WindowHandle window);
// Plain text for other programs, as UTF-16 and in the ANSI code page; false
// when the clipboard stayed in another program's hands for about a second.
bool PutTextOnClipboard(WindowHandle owner, std::string_view text,
                        TextEncoding encoding = TextEncoding::System);

// Sent by a container to its form when its size changed, with its window:
// the controls aligned in it take their places again.
inline constexpr unsigned AlignMessage = 0x8000 + 1; // WM_APP + 1

} // namespace toolkit::win32

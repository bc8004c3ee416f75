#pragma once

#include "toolkit/Toolkit.h"
#include "toolkit/win32/Handles.h"

// The windows behind the neutral objects, for tests that drive them as a user
// would. The forms never use this.
namespace toolkit::win32 {

[[nodiscard]] WindowHandle WindowOf(Form& form);
[[nodiscard]] WindowHandle WindowOf(Control& control);

// Handles every message that is waiting, as the message loop would, and
// returns once none is left.
void ProcessMessages(Application& application);

// The application object that lives now, if one does.
[[nodiscard]] Application* CurrentApplication();
// The form whose window this is; nothing for any other window.
[[nodiscard]] Form* FormOfWindow(WindowHandle window);
// The control of form whose window this is; nothing for any other window.
[[nodiscard]] Control* ControlOfWindow(Form& form, WindowHandle window);
// What the bytes of the form's texts and its controls' texts mean.
[[nodiscard]] TextEncoding TextsOf(Form& form);
// Whether the form runs modally now (ShowModal has not returned).
[[nodiscard]] bool RunsModally(Form& form);
// Whether that modal run takes the input of the main window alone.
[[nodiscard]] bool ModalToTheMainWindowOnly(Form& form);
// Whether the form has made its bold font, which only a bold text needs.
[[nodiscard]] bool MadeBoldFont(Form& form);

} // namespace toolkit::win32

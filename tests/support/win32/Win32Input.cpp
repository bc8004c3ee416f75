// The Win32 driver: windows shown, activated, closed; clicks, keys and typing.
#include "support/win32/Win32Driving.h"
#include "toolkit/win32/WideText.h"

namespace testsupport::win32driving {

namespace {

// text typed into w, as the characters it is meant as: UTF-8 into a window
// of the wide functions, a unit at a time as the system's input gives them;
// each byte a character of the system's code page into any other.
void TypeCharactersInto(HWND w, std::string_view text) {
    if (!IsWindowUnicode(w)) {
        for (const char c : text)
            SendMessageA(w, WM_CHAR, static_cast<unsigned char>(c), 1);
        return;
    }
    for (const wchar_t unit : toolkit::win32::WideFromUtf8(text))
        SendMessageW(w, WM_CHAR, unit, 1);
}

// Whether a mouse can reach the control: on the screen, and neither it nor
// any window around it disabled.
bool Clickable(HWND w) {
    if (!IsWindowVisible(w))
        return false;
    for (HWND up = w; up; up = GetParent(up))
        if (!IsWindowEnabled(up))
            return false;
    return true;
}

// Which window has the foreground and which one is active here, told where
// a window did not come to the front.
std::string InFront() {
    const auto describe = [](HWND w) -> std::string {
        if (!w)
            return "none";
        DWORD process = 0;
        const DWORD thread = GetWindowThreadProcessId(w, &process);
        std::string text = NameOf(w);
        if (process != GetCurrentProcessId())
            text += " of process " + std::to_string(process);
        else if (thread != GetCurrentThreadId())
            text += " of thread " + std::to_string(thread);
        if (!IsWindowVisible(w))
            text += ", hidden";
        return text;
    };
    return "foreground: " + describe(GetForegroundWindow()) +
           "; active here: " + describe(GetActiveWindow()) +
           "; focus here: " + describe(GetFocus());
}

// Under Wine the display reports what became of a window (its hiding, its
// loss of the keyboard) a moment after the fact; a report that comes after
// the window was shown again takes it from the front. The pointer's place is
// a question the display answers in turn, after every report it sent
// before: once it is answered, those reports are handled here.
void CatchUpWithTheDisplay() {
    POINT pointer;
    GetCursorPos(&pointer);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    ProcessWaiting();
}

// A key pressed and let go with the modifiers held, through the system's
// input, as the user's keyboard gives it.
void KeyThroughInput(WORD key, std::vector<WORD> modifiers = {}) {
    if (toolkit::Application* app = Running())
        win32test::Key(*app, key, std::move(modifiers));
}

// The system's key for one of the driver's; the keypad's Enter is the
// same key as Return here.
WORD VirtualKeyOf(Key key) {
    switch (key) {
    case Key::Tab:
    case Key::BackTab:
        return VK_TAB;
    case Key::Return:
    case Key::Enter:
        return VK_RETURN;
    case Key::Escape:
        return VK_ESCAPE;
    case Key::F1:
        return VK_F1;
    case Key::Delete:
        return VK_DELETE;
    case Key::Backspace:
        return VK_BACK;
    case Key::Space:
        return VK_SPACE;
    }
    return 0;
}

// The modifiers a key of the driver's is itself pressed with.
std::vector<WORD> HeldWith(Key key) {
    return key == Key::BackTab ? std::vector<WORD>{VK_SHIFT} : std::vector<WORD>{};
}

} // namespace

bool Win32Driver::ShowAndActivate(std::string_view window) {
    toolkit::Form* form = ProgramForm(window);
    if (!form)
        return false;
    CatchUpWithTheDisplay();
    const std::string before = InFront();
    form->Show();
    HWND w = toolkit::win32::WindowOf(*form);
    if (WaitFor([w] { return GetActiveWindow() == w; }, 5000))
        return true;
    ADD_FAILURE() << window << " did not become active. Before it was shown, " << before
                  << ". Now, " << InFront();
    return false;
}

bool Win32Driver::WaitUntilActive(std::string_view window) {
    toolkit::Form* form = ProgramForm(window);
    if (!form)
        return false;
    HWND w = toolkit::win32::WindowOf(*form);
    return WaitFor([w] { return OpenModals().empty() && GetActiveWindow() == w; }, 5000);
}

void Win32Driver::CloseBox(std::string_view window) {
    if (toolkit::Form* form = ProgramForm(window))
        SendMessageA(toolkit::win32::WindowOf(*form), WM_SYSCOMMAND, SC_CLOSE, 0);
    else
        ADD_FAILURE() << "no window " << window << " to close";
}

void Win32Driver::Click(std::string_view window, std::string_view control) {
    toolkit::Control* found = Existing(window, control);
    // The pointer cannot reach a control that is not on the screen. Sent,
    // not posted: the click's handler has run, and a modal window it
    // opened has closed, when the message comes back.
    if (found && Clickable(WindowOf(*found)))
        SendMessageA(WindowOf(*found), BM_CLICK, 0, 0);
}

void Win32Driver::Focus(std::string_view window, std::string_view control) {
    if (toolkit::Control* found = Existing(window, control))
        found->SetFocus();
}

void Win32Driver::TypeInto(std::string_view window, std::string_view control,
                           std::string_view text) {
    toolkit::Control* found = Existing(window, control);
    if (!found)
        return;
    HWND w = WindowOf(*found);
    found->SetFocus();
    SendMessageA(w, EM_SETSEL, 0, -1);
    if (text.empty())
        SendMessageA(w, WM_CLEAR, 0, 0);
    TypeCharactersInto(w, text);
    ProcessWaiting();
}

void Win32Driver::Select(std::string_view window, std::string_view control, int from, int to) {
    toolkit::Control* found = Existing(window, control);
    if (!found)
        return;
    if (found->Kind() != toolkit::ControlKind::Memo &&
        found->Kind() != toolkit::ControlKind::Edit) {
        ADD_FAILURE() << control << " holds no text to select";
        return;
    }
    SendMessageA(WindowOf(*found), EM_SETSEL, static_cast<WPARAM>(from), static_cast<LPARAM>(to));
}

void Win32Driver::Press(Key key) {
    KeyThroughInput(VirtualKeyOf(key), HeldWith(key));
}

void Win32Driver::PressWith(Modifier modifier, Key key) {
    std::vector<WORD> modifiers = HeldWith(key);
    modifiers.push_back(modifier == Modifier::Shift ? VK_SHIFT : VK_CONTROL);
    KeyThroughInput(VirtualKeyOf(key), std::move(modifiers));
}

void Win32Driver::PressAlt(char letter) {
    const SHORT scan = VkKeyScanA(letter);
    if (scan == -1) {
        ADD_FAILURE() << "no key for " << letter;
        return;
    }
    // A letter typed with Shift, as "<" is on most keyboards, is pressed
    // with it.
    std::vector<WORD> modifiers{VK_MENU};
    if (HIBYTE(scan) & 1)
        modifiers.push_back(VK_SHIFT);
    KeyThroughInput(LOBYTE(scan), modifiers);
}

void Win32Driver::TypeKeys(std::string_view text) {
    HWND target = GetFocus();
    if (!target) {
        ADD_FAILURE() << "no window has the keyboard";
        return;
    }
    TypeCharactersInto(target, text);
    ProcessWaiting();
}

} // namespace testsupport::win32driving

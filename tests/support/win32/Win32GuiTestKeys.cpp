// Keys and characters typed through the system's input, awaited until this program took them.
#include "support/win32/Win32GuiTest.h"

#include <gtest/gtest.h>

namespace win32test {
namespace {

// The key whose release Key() awaits, whether this thread has taken it, and
// whether it has taken any key of that input yet.
WORD awaitedKey = 0;
bool lastKeyArrived = false;
bool someKeyArrived = false;

LRESULT CALLBACK NoteKeyTaken(int code, WPARAM removal, LPARAM message) {
    if (code == HC_ACTION && removal == PM_REMOVE) {
        const MSG& taken = *reinterpret_cast<const MSG*>(message);
        const bool up = taken.message == WM_KEYUP || taken.message == WM_SYSKEYUP;
        if (up || taken.message == WM_KEYDOWN || taken.message == WM_SYSKEYDOWN)
            someKeyArrived = true;
        if (up && taken.wParam == awaitedKey)
            lastKeyArrived = true;
    }
    return CallNextHookEx(nullptr, code, removal, message);
}

// Whether the input has been handled: its last key taken, or, where a key
// took this program's window away (Escape closing it), the rest of it gone
// elsewhere, so that no key is left waiting here.
bool KeysHandled() {
    return lastKeyArrived || (someKeyArrived && !(HIWORD(GetQueueStatus(QS_KEY)) & QS_KEY));
}

} // namespace

void Key(toolkit::Application& app, WORD key, std::vector<WORD> modifiers) {
    std::vector<INPUT> inputs;
    const auto press = [&](WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    for (WORD m : modifiers)
        press(m, false);
    press(key, false);
    press(key, true);
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m)
        press(*m, true);
    // The last key let go ends what was typed; its message is awaited as this
    // thread takes it from its queue, whichever loop takes it (see
    // KeysHandled).
    const WORD last = modifiers.empty() ? key : modifiers.front();
    lastKeyArrived = false;
    someKeyArrived = false;
    awaitedKey = last;
    const HHOOK hook =
        SetWindowsHookExA(WH_GETMESSAGE, NoteKeyTaken, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr) << "no hook for the keys' messages";
    const bool sent =
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
    const bool arrived = sent && WaitFor(app, KeysHandled, 5000);
    UnhookWindowsHookEx(hook);
    ASSERT_TRUE(sent) << "the system took not all of the input";
    // What handling it brought (characters, clicks) is handled too.
    Process(app);
    EXPECT_TRUE(arrived) << "key " << key << " did not reach this program's windows in 5 s";
}

void TypeCharacters(toolkit::Application& app, std::wstring_view text) {
    std::vector<INPUT> inputs;
    for (const wchar_t unit : text) {
        for (const DWORD up : {DWORD{0}, DWORD{KEYEVENTF_KEYUP}}) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = static_cast<WORD>(unit);
            input.ki.dwFlags = KEYEVENTF_UNICODE | up;
            inputs.push_back(input);
        }
    }
    ASSERT_EQ(SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)),
              inputs.size());
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 100) {
        Process(app);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    Process(app);
}

} // namespace win32test

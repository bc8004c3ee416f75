// The Win32 driver made, its waits and the clipboard, and the main() of the GUI tests.
#include "support/win32/Win32Driving.h"

#include <algorithm>

namespace testsupport::win32driving {

namespace {

int argcStorage = 1;
char programName[] = "pricory-test";
char* argvStorage[] = {programName, nullptr};

} // namespace

// The driver works on the application object that lives, as a user works on
// the program that runs.
toolkit::Application* Running() {
    toolkit::Application* app = toolkit::win32::CurrentApplication();
    if (!app)
        ADD_FAILURE() << "no application object lives";
    return app;
}

void ProcessWaiting() {
    if (toolkit::Application* app = toolkit::win32::CurrentApplication())
        toolkit::win32::ProcessMessages(*app);
}

// Runs step after delayMs from inside whichever message loop runs then; a
// step still waiting when its test ends goes with it.
void Later(std::function<void()> step, int delayMs) {
    win32test::Later(std::move(step), static_cast<unsigned>(std::max(delayMs, 0)));
}

// A test that ends before a modal window it awaited opened has missed it
// too, though the wait had not timed out yet.
Win32Driver::~Win32Driver() {
    if (*pending_ > 0)
        ADD_FAILURE() << *pending_ << " awaited modal window(s) did not open";
}

std::string Win32Driver::Clipboard() {
    return win32test::ClipboardText();
}
void Win32Driver::ClearClipboard() {
    if (OpenClipboard(nullptr)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

void Win32Driver::SetClipboard(const std::string& text) {
    win32test::SetClipboardText(text);
}

void Win32Driver::Soon(std::function<void()> step, int delayMs) {
    Later(std::move(step), delayMs);
}
bool Win32Driver::WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        ProcessWaiting();
        if (condition())
            return true;
        if (GetTickCount() - start > static_cast<DWORD>(timeoutMs))
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}
void Win32Driver::Pause(int ms) {
    (void)WaitFor([] { return false; }, ms);
}

} // namespace testsupport::win32driving

namespace testsupport {

int& GuiArgc() {
    return win32driving::argcStorage;
}
char** GuiArgv() {
    return win32driving::argvStorage;
}

std::unique_ptr<toolkit::Application> MakeApplication() {
    return toolkit::CreateApplication(GuiArgc(), GuiArgv());
}

std::unique_ptr<Driver> MakeDriver() {
    return std::make_unique<win32driving::Win32Driver>();
}

} // namespace testsupport

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

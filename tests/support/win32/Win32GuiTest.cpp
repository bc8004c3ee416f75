// The actions run from inside whichever message loop runs, and the waits with the messages going.
#include "support/win32/Win32GuiTest.h"

#include "toolkit/win32/Win32Access.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

namespace win32test {
namespace {

// The actions waiting for their timers.
std::map<UINT_PTR, std::function<void()>>& Pending() {
    static std::map<UINT_PTR, std::function<void()>> pending;
    return pending;
}

void CALLBACK RunPending(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    auto& pending = Pending();
    const auto found = pending.find(timer);
    if (found == pending.end())
        return;
    const std::function<void()> action = std::move(found->second);
    pending.erase(found);
    action();
}

// An action holds what its test gave it (the fixture's this, the test's
// locals): run in a later test it would work on what is gone, and fail that
// test for the one before. The actions of a test go with it.
class PendingActionsEndWithTheirTest final : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override { ForgetPendingActions(); }
};

// Listening before main() runs, in every binary that drives windows through
// this file.
const bool listening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new PendingActionsEndWithTheirTest);
    return true;
}();

} // namespace

void Process(toolkit::Application& app) {
    toolkit::win32::ProcessMessages(app);
}

bool WaitFor(toolkit::Application& app, const std::function<bool()>& pred, int timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        Process(app);
        if (pred())
            return true;
        if (static_cast<int>(GetTickCount() - start) > timeoutMs)
            return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void Later(std::function<void()> action, unsigned delayMs) {
    const UINT_PTR timer =
        SetTimer(nullptr, 0, std::max<unsigned>(delayMs, USER_TIMER_MINIMUM), RunPending);
    ASSERT_NE(timer, 0u) << "no timer for an action";
    Pending()[timer] = std::move(action);
}

void Repeat(std::function<bool()> step, unsigned everyMs) {
    Later(
        [step = std::move(step), everyMs] {
            if (!step())
                Repeat(step, everyMs);
        },
        everyMs);
}

void ForgetPendingActions() {
    auto& pending = Pending();
    for (const auto& [timer, action] : pending)
        KillTimer(nullptr, timer);
    pending.clear();
    // A timer that had fired before it was killed may have left its message.
    MSG message;
    while (PeekMessageA(&message, reinterpret_cast<HWND>(-1), WM_TIMER, WM_TIMER, PM_REMOVE)) {
    }
}

void WhenBox(const std::string& caption, std::function<void(HWND)> action, int timeoutMs) {
    const DWORD start = GetTickCount();
    Repeat(
        [caption, action = std::move(action), start, timeoutMs] {
            HWND box = FindWindowA("#32770", caption.c_str());
            if (box && IsWindowVisible(box)) {
                action(box);
                return true;
            }
            if (static_cast<int>(GetTickCount() - start) > timeoutMs) {
                ADD_FAILURE() << "no box \"" << caption << "\" opened";
                return true;
            }
            return false;
        },
        20);
}

} // namespace win32test

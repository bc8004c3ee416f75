#include "../WizardFixture.h"
#include "support/win32/Win32GuiTest.h"
#include "toolkit/win32/Win32Access.h"
#include "wizard/WizardNames.h"

#include <string>
#include <vector>

namespace {

using testsupport::WizardTest;
namespace names = wizard::names;

// What a screen reader is told of one window, in the order it is told.
std::vector<std::string>* told = nullptr;
HWND watched = nullptr;

std::string NameOf(DWORD event, LONG object) {
    switch (event) {
    case EVENT_OBJECT_FOCUS:
        return "focus";
    case EVENT_OBJECT_TEXTSELECTIONCHANGED:
        return "text selection";
    case EVENT_OBJECT_SELECTION:
    case EVENT_OBJECT_SELECTIONADD:
    case EVENT_OBJECT_SELECTIONREMOVE:
    case EVENT_OBJECT_SELECTIONWITHIN:
        return "selection";
    case EVENT_OBJECT_LOCATIONCHANGE:
        return object == OBJID_CARET ? "caret" : "";
    case EVENT_OBJECT_VALUECHANGE:
        return "text";
    default:
        return "";
    }
}

void CALLBACK Tell(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG, DWORD, DWORD) {
    if (!told || window != watched)
        return;
    const std::string name = NameOf(event, object);
    if (!name.empty())
        told->push_back(name);
}

// A reader hooked to the program's events as screen readers hook to them,
// out of the program's context: the events come through the message loop of
// the thread that asked for them, in the order the program raised them.
class ReaderHook {
public:
    ReaderHook(HWND window, std::vector<std::string>& events)
        : hook_(SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_TEXTSELECTIONCHANGED, nullptr,
                                Tell, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT)) {
        watched = window;
        told = &events;
    }
    ~ReaderHook() {
        if (hook_)
            UnhookWinEvent(hook_);
        told = nullptr;
        watched = nullptr;
    }
    ReaderHook(const ReaderHook&) = delete;
    ReaderHook& operator=(const ReaderHook&) = delete;
    [[nodiscard]] bool Hooked() const { return hook_ != nullptr; }

private:
    HWINEVENTHOOK hook_;
};

// After Next a reader must announce the code box by its name and role first:
// a selection or caret it hears of before, in the box that has the
// keyboard, it reads out, the whole code with it.
TEST_F(WizardTest, NextTellsAReaderOfTheCodeBoxsFocusBeforeItsSelection) {
    ShowMain();
    ui->TypeInto(names::Window, names::EditShopURL, "http://www.example.com/");
    std::vector<std::string> events;
    const ReaderHook reader(toolkit::win32::WindowOf(mainWindow->MemoShopCode), events);
    ASSERT_TRUE(reader.Hooked());
    Click(names::ButtonNext);
    ASSERT_TRUE(ui->WaitFor([&] { return FocusName() == names::MemoShopCode; }));
    // Let every event raised by then reach the hook.
    ui->Pause(300);
    std::string all;
    for (const std::string& event : events)
        all += event + "; ";
    std::vector<std::string> shown;
    for (const std::string& event : events)
        if (event != "text")
            shown.push_back(event);
    ASSERT_FALSE(shown.empty()) << "the reader heard nothing of the box";
    EXPECT_EQ(shown.front(), "focus") << "heard: " << all;
    EXPECT_EQ(mainWindow->MemoShopCode.SelectedText(), mainWindow->MemoShopCode.Text())
        << "the code is selected for Ctrl+C";
}

} // namespace

// A form run modally: the loop, the windows it disables meanwhile, how the run ends.
// clang-format off
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// clang-format on

#include "toolkit/win32/Win32Application.h"
#include "toolkit/win32/Win32Form.h"

#include <stdexcept>
#include <vector>

namespace toolkit::win32 {
namespace {

// Restores what a modal run disabled, however the run ends.
class DisabledWindows {
public:
    DisabledWindows() = default;
    DisabledWindows(const DisabledWindows&) = delete;
    DisabledWindows& operator=(const DisabledWindows&) = delete;
    ~DisabledWindows() {
        for (HWND w : windows_)
            EnableWindow(w, TRUE);
    }
    void Disable(HWND window) {
        if (!IsWindowEnabled(window))
            return;
        windows_.push_back(window);
        EnableWindow(window, FALSE);
    }
    void Restore() {
        for (HWND w : windows_)
            EnableWindow(w, TRUE);
        windows_.clear();
    }

private:
    std::vector<HWND> windows_;
};

} // namespace

int FormImpl::ShowModal() {
    if (Visible())
        throw std::logic_error("Cannot make a visible window modal");
    HWND window = window_.get();
    FormImpl* main = application_.MainForm();
    const bool overMain = main && main != this;
    // Owned by the main window while it runs, so it stays in front of it.
    if (overMain)
        SetWindowLongPtrA(window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(main->Window()));
    // Modal to the main window only: another window, such as the help
    // viewer, stays usable beside it. The main window itself, run modally,
    // takes the input of every other.
    DisabledWindows disabled;
    if (overMain)
        disabled.Disable(main->Window());
    else
        for (const auto& form : application_.Forms())
            if (form.get() != this)
                disabled.Disable(form->Window());
    modalResult_ = 0;
    inModal_ = true;
    Show();
    while (modalResult_ == 0 && IsWindowVisible(window) && !application_.Terminating())
        if (!application_.HandleNextMessage())
            break;
    inModal_ = false;
    // Ended otherwise (the window hidden, the application ending): cancelled.
    if (modalResult_ == 0)
        modalResult_ = ModalResultCancel;
    // The owner first takes input again, so that the system hands it the
    // keyboard when this one goes.
    disabled.Restore();
    ShowWindow(window, SW_HIDE);
    if (overMain) {
        SetWindowLongPtrA(window, GWLP_HWNDPARENT, 0);
        if (main->Visible())
            SetActiveWindow(main->Window());
    }
    return modalResult_;
}

void FormImpl::SetModalResult(int result) {
    modalResult_ = result;
    if (result != 0 && inModal_)
        PostMessageA(window_.get(), WM_NULL, 0, 0);
}

void FormImpl::CloseRequested() {
    if (inModal_) {
        // The modal run hides the window once it has given the input back.
        if (modalResult_ == 0)
            SetModalResult(ModalResultCancel);
        return;
    }
    ShowWindow(window_.get(), SW_HIDE);
    if (application_.MainForm() == this)
        application_.Terminate();
}

} // namespace toolkit::win32

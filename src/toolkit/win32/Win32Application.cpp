// clang-format off
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <cderr.h>
#include <commctrl.h>
#include <commdlg.h>
// clang-format on

#include "toolkit/win32/Win32Application.h"

#include "systemlibrary/SystemLibrary.h"
#include "toolkit/BackendCommon.h"
#include "toolkit/win32/FileFilter.h"
#include "toolkit/win32/WideText.h"
#include "toolkit/win32/Win32Access.h"
#include "toolkit/win32/Win32Controls.h"
#include "toolkit/win32/Win32Form.h"

#include <stdexcept>
#include <utility>

namespace toolkit {

std::unique_ptr<Application> CreateApplication(int&, char**) {
    return std::make_unique<win32::ApplicationImpl>();
}

} // namespace toolkit

namespace toolkit::win32 {
namespace {

ApplicationImpl* current = nullptr; // only one lives at a time

bool KeyDown(int key) {
    return GetKeyState(key) < 0;
}

// The chooser's own dialog is kept; the hook only takes the accepted name
// whole, for a name longer than the chooser's buffer, which the chooser
// then refuses to copy.
UINT_PTR CALLBACK ChooserHook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_NOTIFY)
        return 0;
    const auto* notice = reinterpret_cast<const OFNOTIFYW*>(lParam);
    if (notice->hdr.code != CDN_FILEOK)
        return 0;
    HWND chooser = GetParent(dialog);
    auto* chosen = reinterpret_cast<std::wstring*>(notice->lpOFN->lCustData);
    const LRESULT needed = SendMessageW(chooser, CDM_GETFILEPATH, 0, 0);
    if (needed > 0) {
        std::wstring path(static_cast<std::size_t>(needed), L'\0');
        const LRESULT got = SendMessageW(chooser, CDM_GETFILEPATH, static_cast<WPARAM>(path.size()),
                                         reinterpret_cast<LPARAM>(path.data()));
        if (got > 0) {
            path.resize(static_cast<std::size_t>(got) - 1);
            *chosen = std::move(path);
        }
    }
    return 0;
}

// comdlg32 is bound when the chooser is first asked for, not imported:
// loaded at start it brings the print spooler and a score of the system's
// other libraries into every run, for a dialog few runs show.
struct Chooser {
    decltype(&::GetOpenFileNameW) open = nullptr;
    decltype(&::CommDlgExtendedError) error = nullptr;
};

Chooser LoadChooser() {
    Chooser chooser{systemlibrary::LoadSystemFunction<decltype(&::GetOpenFileNameW)>(
                        "comdlg32.dll", "GetOpenFileNameW"),
                    systemlibrary::LoadSystemFunction<decltype(&::CommDlgExtendedError)>(
                        "comdlg32.dll", "CommDlgExtendedError")};
    if (!chooser.open || !chooser.error)
        return {};
    return chooser;
}

const Chooser& TheChooser() {
    static const Chooser chooser = LoadChooser();
    return chooser;
}

} // namespace

ApplicationImpl::ApplicationImpl() {
    if (current)
        throw std::logic_error("only one application object may exist at a time");
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterFormClass();
    RegisterContainerClass();
    if (HDC screen = GetDC(nullptr)) {
        dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    if (dpi_ <= 0)
        dpi_ = 96;
    current = this;
}

ApplicationImpl::~ApplicationImpl() {
    forms_.clear();
    UnregisterContainerClass();
    UnregisterFormClass();
    current = nullptr;
}

Form& ApplicationImpl::CreateForm(const FormDescription& description) {
    forms_.push_back(std::make_unique<FormImpl>(*this, description));
    // The first window is the program's own; every later one is a dialog of
    // it, the help viewer too.
    if (forms_.size() > 1)
        forms_.back()->MarkAsDialog();
    return *forms_.back();
}

void ApplicationImpl::Run() {
    if (std::exchange(terminated_, false))
        return;
    FormImpl* main = MainForm();
    if (!main)
        return;
    main->Show();
    while (!terminated_)
        if (!HandleNextMessage())
            break;
    terminated_ = false;
}

void ApplicationImpl::Terminate() {
    // Modal runs end too, as cancelled; the main loop ends once they have.
    terminated_ = true;
    PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
}

bool ApplicationImpl::HandleNextMessage() {
    MSG message;
    // The wide functions throughout: a character typed into a window of
    // UTF-8 texts would otherwise pass through the ANSI code page on its way
    // and come out as "?" where the code page has no place for it. A window
    // of the ANSI code page gets its messages converted back by the system.
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) {
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    if (got == -1)
        return false;
    Handle(message);
    return true;
}

void ApplicationImpl::HandleWaitingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        Handle(message);
    }
}

void ApplicationImpl::Handle(MSG& message) {
    if (HandleKeys(message))
        return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

bool ApplicationImpl::HandleKeys(MSG& message) {
    if (!message.hwnd)
        return false;
    HWND root = GetAncestor(message.hwnd, GA_ROOT);
    FormImpl* form = FormOfWindow(root);
    if (!form)
        return false;
    if (message.message == WM_KEYDOWN && !KeyDown(VK_SHIFT) && !KeyDown(VK_CONTROL)) {
        HWND focus = GetFocus();
        // Enter presses the focused button, as Space does; no button is the
        // default one, so elsewhere Enter presses none.
        if (message.wParam == VK_RETURN && focus) {
            const Control* control = form->ControlOf(focus);
            if (control && control->Kind() == ControlKind::Button) {
                if (IsWindowEnabled(focus))
                    SendMessageA(focus, BM_CLICK, 0, 0);
                return true;
            }
        }
    }
    return IsDialogMessageW(root, &message) != FALSE;
}

void ApplicationImpl::HelpCommand(int command, int context) {
    if (command == HelpContextCommand && helpHandler_)
        helpHandler_(helpFile_, context);
}

void ApplicationImpl::ShowException(const std::exception& error) {
    HWND owner = GetActiveWindow();
    const std::string text = error.what();
    MessageBoxW(owner, WideFromUtf8(text).c_str(), WideFromUtf8(title_).c_str(),
                MB_OK | MB_ICONERROR | (owner ? 0 : MB_TASKMODAL));
}

void ApplicationImpl::ShowMessage(Form& owner, std::string_view text, std::string_view caption,
                                  MessageIcon icon) {
    auto& form = dynamic_cast<FormImpl&>(owner);
    const UINT style = MB_OK | (icon == MessageIcon::Warning ? MB_ICONWARNING : 0);
    // In the owner's own encoding, as its other texts are.
    const bool utf8 = form.Texts() == TextEncoding::Utf8;
    const std::wstring message = utf8 ? WideFromUtf8(text) : WideFromAnsi(text);
    const std::wstring title = utf8 ? WideFromUtf8(caption) : WideFromAnsi(caption);
    MessageBoxW(form.Window(), message.c_str(), title.c_str(), style);
}

std::optional<std::string> ApplicationImpl::ChooseFileToOpen(Form& owner, std::string_view title,
                                                             std::string_view filter,
                                                             std::string_view initialFile) {
    // No chooser to show: nothing was chosen.
    const Chooser& chooser = TheChooser();
    if (!chooser.open)
        return std::nullopt;
    // In the owner's own encoding, as its other texts are.
    const bool utf8 = dynamic_cast<FormImpl&>(owner).Texts() == TextEncoding::Utf8;
    const auto wide = [utf8](std::string_view text) {
        return utf8 ? WideFromUtf8(text) : WideFromAnsi(text);
    };
    const auto narrow = [utf8](const std::wstring& text) {
        return utf8 ? Utf8FromWide(text) : AnsiFromWide(text);
    };
    const std::wstring caption = wide(title);
    // The list's NULs are characters of the text like any other.
    const std::wstring types = wide(ChooserFilter(filter));
    // The chooser's own buffer: room for the name it starts with, and for
    // the usual paths; a longer name is taken by the hook.
    std::wstring file = wide(initialFile.substr(0, initialFile.find('\0')));
    file.resize(std::max<std::size_t>(file.size() + 1, MAX_PATH), L'\0');
    std::wstring chosen;
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = dynamic_cast<FormImpl&>(owner).Window();
    dialog.lpstrFilter = types.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file.data();
    dialog.nMaxFile = static_cast<DWORD>(file.size());
    dialog.lpstrTitle = caption.c_str();
    // A typed name is taken even when no such file or folder exists; the
    // current folder stays where the program's bare names are looked for.
    dialog.Flags =
        OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    dialog.lpfnHook = ChooserHook;
    dialog.lCustData = reinterpret_cast<LPARAM>(&chosen);
    if (chooser.open(&dialog))
        return narrow(file.c_str());
    // Too long for the buffer, but accepted: the hook has it.
    if (chooser.error() == FNERR_BUFFERTOOSMALL && !chosen.empty())
        return narrow(chosen);
    return std::nullopt;
}

void ApplicationImpl::Guarded(const std::function<void()>& handler) noexcept {
    RunGuarded(*this, handler);
}

FormImpl* ApplicationImpl::MainForm() const {
    return forms_.empty() ? nullptr : forms_.front().get();
}

FormImpl* ApplicationImpl::FormOfWindow(WindowHandle window) const {
    for (const auto& form : forms_)
        if (form->Window() == window)
            return form.get();
    return nullptr;
}

void ProcessMessages(Application& application) {
    dynamic_cast<ApplicationImpl&>(application).HandleWaitingMessages();
}

Application* CurrentApplication() {
    return current;
}

} // namespace toolkit::win32

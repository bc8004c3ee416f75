// Win32GuiTest.h brings <windows.h>, as the backend's tests take it.
#include "support/Driver.h"
#include "support/win32/Win32GuiTest.h"
#include "text/Text.h"
#include "toolkit/win32/WideText.h"
#include "toolkit/win32/Win32Access.h"

#include <algorithm>
#include <commdlg.h>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <oleacc.h>
#include <set>
#include <string>

namespace testsupport {
namespace {

using toolkit::win32::ControlOfWindow;
using toolkit::win32::FormOfWindow;

int argcStorage = 1;
char programName[] = "pricory-test";
char* argvStorage[] = {programName, nullptr};

// The ids of the file chooser's box for the file name, which of the two it
// has depending on its kind.
constexpr int ChooserNameCombo = 0x47c;
constexpr int ChooserNameEdit = 0x480;
// The id of its list of file types.
constexpr int ChooserTypesCombo = 0x470;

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

BOOL CALLBACK NoteWindow(HWND w, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
    return TRUE;
}

std::vector<HWND> TopWindowsOfThisThread() {
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), NoteWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// Only the program's own windows count: a message box or a chooser is
// answered, not looked up by name.
toolkit::Form* ProgramForm(std::string_view name) {
    for (HWND w : TopWindowsOfThisThread())
        if (toolkit::Form* form = FormOfWindow(w); form && form->Name() == name)
            return form;
    return nullptr;
}

toolkit::Control* ControlOf(std::string_view window, std::string_view control) {
    toolkit::Form* form = ProgramForm(window);
    if (!form)
        return nullptr;
    try {
        return &form->Find(control);
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}

// A step that names what is not there fails the test, as a user would find
// nothing to click.
toolkit::Control* Existing(std::string_view window, std::string_view control) {
    toolkit::Control* found = ControlOf(window, control);
    if (!found)
        ADD_FAILURE() << window << " has no control " << control << " to work";
    return found;
}

HWND WindowOf(toolkit::Control& control) {
    return toolkit::win32::WindowOf(control);
}

bool IsSystemDialog(HWND w) {
    return win32test::ClassOf(w) == "#32770" && IsWindowVisible(w);
}

bool IsChooser(HWND w) {
    return GetDlgItem(w, ChooserNameCombo) || GetDlgItem(w, ChooserNameEdit);
}

// The modal windows open now: the system's boxes and choosers, and the
// program's windows in a modal run.
std::set<HWND> OpenModals() {
    std::set<HWND> open;
    for (HWND w : TopWindowsOfThisThread()) {
        if (IsSystemDialog(w))
            open.insert(w);
        else if (toolkit::Form* form = FormOfWindow(w);
                 form && toolkit::win32::RunsModally(*form) && IsWindowVisible(w))
            open.insert(w);
    }
    return open;
}

// The screen's dots per inch, which the windows are scaled to.
int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

// Designed pixels from the screen's, at 96 dots per inch.
int Unscaled(int pixels) {
    return MulDiv(pixels, 96, ScreenDpi());
}

toolkit::Rgb RgbOf(COLORREF c) {
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

// The colour a control writes its text in, as it asks its container when it
// paints; the system's own where the container leaves it.
toolkit::Rgb TextColorOf(HWND w, toolkit::ControlKind kind) {
    const bool box = kind == toolkit::ControlKind::Edit || kind == toolkit::ControlKind::Memo;
    const bool readOnly = GetWindowLongA(w, GWL_STYLE) & ES_READONLY;
    const UINT message = box && !readOnly                       ? WM_CTLCOLOREDIT
                         : kind == toolkit::ControlKind::Button ? WM_CTLCOLORBTN
                                                                : WM_CTLCOLORSTATIC;
    const COLORREF own =
        GetSysColor(kind == toolkit::ControlKind::Button ? COLOR_BTNTEXT : COLOR_WINDOWTEXT);
    HDC dc = CreateCompatibleDC(nullptr);
    SetTextColor(dc, own);
    SendMessageA(GetParent(w), message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(w));
    const COLORREF drawn = GetTextColor(dc);
    DeleteDC(dc);
    return RgbOf(drawn);
}

LOGFONTA FontOf(HWND w) {
    LOGFONTA font{};
    if (auto handle = reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)))
        GetObjectA(handle, sizeof font, &font);
    return font;
}

// Whether the form's texts are UTF-8, shown as the system's characters; the
// others are the bytes of the ANSI code page.
bool Utf8Texts(toolkit::Form& form) {
    return toolkit::win32::TextsOf(form) == toolkit::TextEncoding::Utf8;
}

// A text of the system's own (UTF-16) as UTF-8 or in the ANSI code page.
std::string Narrowed(std::wstring_view text, bool utf8) {
    const UINT codePage = utf8 ? CP_UTF8 : CP_ACP;
    const int length = static_cast<int>(text.size());
    const int bytes =
        WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string converted(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
    if (bytes > 0)
        WideCharToMultiByte(codePage, 0, text.data(), length, converted.data(), bytes, nullptr,
                            nullptr);
    return converted;
}

// The text of one of the form's windows as it shows it: read as the
// system's characters where its texts are UTF-8, as bytes otherwise.
std::string ShownTextOf(toolkit::Form& form, HWND w) {
    return Utf8Texts(form) ? Narrowed(win32test::WideTextOf(w), true) : win32test::TextOf(w);
}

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

// The text a window shows, measured as it draws it.
int MeasureText(bool utf8, HDC dc, const std::string& text, RECT& area, UINT format) {
    if (!utf8)
        return DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
    const int units =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(units, 0)), L'\0');
    if (units > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                            units);
    return DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &area, format);
}

// Whether the control's window shows all of its text in the font it has.
bool WholeTextShown(HWND w, toolkit::ControlKind kind, const std::string& text, bool utf8) {
    HDC dc = GetDC(w);
    if (!dc)
        return false;
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(w, WM_GETFONT, 0, 0)));
    RECT client;
    GetClientRect(w, &client);
    const LONG style = GetWindowLongA(w, GWL_STYLE);
    bool whole = true;
    if (kind == toolkit::ControlKind::Label && (style & SS_TYPEMASK) != SS_LEFTNOWORDWRAP) {
        RECT needed{0, 0, client.right, 0};
        MeasureText(utf8, dc, text, needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        whole = needed.bottom <= client.bottom;
    } else if (kind != toolkit::ControlKind::Memo) {
        RECT needed{0, 0, 0, 0};
        const UINT prefix = kind == toolkit::ControlKind::Label ? DT_NOPREFIX : 0;
        MeasureText(utf8, dc, text, needed, DT_CALCRECT | DT_SINGLELINE | prefix);
        // A check box or a radio button draws its mark before the text.
        const int mark =
            kind == toolkit::ControlKind::CheckBox || kind == toolkit::ControlKind::RadioButton
                ? GetSystemMetrics(SM_CXMENUCHECK) + 4
                : 0;
        whole = needed.right + mark <= client.right && needed.bottom <= client.bottom;
    }
    SelectObject(dc, old);
    ReleaseDC(w, dc);
    return whole;
}

// The system's accessible object for the window's client area, as a screen
// reader asks for it; nothing (and a test failure) where there is none.
IAccessible* AccessibleOf(HWND w) {
    // Once for the thread; the layer's objects are COM objects.
    static const bool comReady = SUCCEEDED(CoInitialize(nullptr));
    if (!comReady)
        ADD_FAILURE() << "COM could not be started";
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(w, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&accessible))) ||
        !accessible) {
        ADD_FAILURE() << "no accessible object for " << win32test::ClassOf(w);
        return nullptr;
    }
    return accessible;
}

VARIANT Self() {
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

// A text the layer tells of the window: its name or its description.
std::string AccessibleTextOf(HWND w, bool utf8,
                             HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    IAccessible* accessible = AccessibleOf(w);
    if (!accessible)
        return "";
    BSTR text = nullptr;
    const HRESULT got = (accessible->*get)(Self(), &text);
    accessible->Release();
    if (got != S_OK || !text)
        return "";
    std::string narrow = Narrowed(std::wstring_view{text, SysStringLen(text)}, utf8);
    SysFreeString(text);
    return narrow;
}

// The name a screen reader announces for the control, asked of the
// system's accessibility layer as a reader asks it; empty for none.
std::string AccessibleNameOf(HWND w, bool utf8) {
    return AccessibleTextOf(w, utf8, &IAccessible::get_accName);
}

// What the layer says the window is. A top-level window's client area is a
// plain client on this system: that is the program's own window.
AccessibleRole AccessibleRoleOf(HWND w) {
    IAccessible* accessible = AccessibleOf(w);
    if (!accessible)
        return AccessibleRole::Other;
    VARIANT role;
    VariantInit(&role);
    const HRESULT got = accessible->get_accRole(Self(), &role);
    accessible->Release();
    if (got != S_OK || role.vt != VT_I4)
        return AccessibleRole::Other;
    switch (role.lVal) {
    case ROLE_SYSTEM_CLIENT:
        return GetParent(w) ? AccessibleRole::Other : AccessibleRole::Window;
    case ROLE_SYSTEM_DIALOG:
        return AccessibleRole::Dialog;
    case ROLE_SYSTEM_PANE:
        return AccessibleRole::Panel;
    case ROLE_SYSTEM_GROUPING:
        return AccessibleRole::Grouping;
    default:
        return AccessibleRole::Other;
    }
}

// As a screen reader names a control on this system, through the system's
// rules: a button, a check box or a group box by its caption, a text box by
// the label made right before it. The label told is that one, where it is
// one of the window's controls.
void ScreenReading(toolkit::Form& form, HWND w, toolkit::ControlKind kind, ControlState& state) {
    using toolkit::ControlKind;
    // Read out without the blanks around it.
    state.accessibleName = std::string{text::Trim(AccessibleNameOf(w, Utf8Texts(form)))};
    state.accessibleDescription = std::string{
        text::Trim(AccessibleTextOf(w, Utf8Texts(form), &IAccessible::get_accDescription))};
    state.accessibleRole = AccessibleRoleOf(w);
    if (kind == ControlKind::Edit || kind == ControlKind::Memo) {
        HWND before = GetWindow(w, GW_HWNDPREV);
        toolkit::Control* label = before ? ControlOfWindow(form, before) : nullptr;
        if (label && label->Kind() == ControlKind::Label)
            state.accessibleLabel = label->Name();
    }
}

// The nearest container of a control that is one of the program's controls
// or its window, by name.
std::string ContainerName(toolkit::Form& form, HWND w) {
    for (HWND parent = GetParent(w); parent; parent = GetParent(parent)) {
        if (FormOfWindow(parent) == &form)
            return form.Name();
        if (toolkit::Control* container = ControlOfWindow(form, parent))
            return container->Name();
    }
    return "";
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

BoxIcon IconOf(HWND box) {
    const HICON icon = win32test::IconOf(box);
    if (!icon)
        return BoxIcon::None;
    if (icon == LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_WARNING)))
        return BoxIcon::Warning;
    if (icon == LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_ERROR)))
        return BoxIcon::Error;
    return BoxIcon::Other;
}

std::string NameOf(HWND w) {
    if (toolkit::Form* form = FormOfWindow(w))
        return form->Name();
    return "(a window of class " + win32test::ClassOf(w) + " \"" + win32test::TextOf(w) + "\")";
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

HWND ChooserNameBox(HWND chooser) {
    HWND box = GetDlgItem(chooser, ChooserNameCombo);
    return box ? box : GetDlgItem(chooser, ChooserNameEdit);
}

std::vector<std::string> ComboItems(HWND combo) {
    std::vector<std::string> items;
    const LRESULT count = combo ? SendMessageA(combo, CB_GETCOUNT, 0, 0) : 0;
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length < 0)
            continue;
        std::string item(static_cast<std::size_t>(length) + 1, '\0');
        const LRESULT got = SendMessageA(combo, CB_GETLBTEXT, static_cast<WPARAM>(i),
                                         reinterpret_cast<LPARAM>(item.data()));
        item.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        items.push_back(std::move(item));
    }
    return items;
}

// The whole path of the file the chooser would take now: its folder and the
// name in its box, as it puts them together.
std::string ChooserPath(HWND chooser) {
    const LRESULT needed = SendMessageA(chooser, CDM_GETFILEPATH, 0, 0);
    if (needed <= 0)
        return "";
    std::string path(static_cast<std::size_t>(needed), '\0');
    const LRESULT got = SendMessageA(chooser, CDM_GETFILEPATH, static_cast<WPARAM>(path.size()),
                                     reinterpret_cast<LPARAM>(path.data()));
    path.resize(got > 0 ? static_cast<std::size_t>(got) - 1 : 0);
    return path;
}

// Runs step after delayMs from inside whichever message loop runs then; a
// step still waiting when its test ends goes with it.
void Later(std::function<void()> step, int delayMs) {
    win32test::Later(std::move(step), static_cast<unsigned>(std::max(delayMs, 0)));
}

// The chooser that was answered must close. Where it refuses the answer it
// tells why in a box of its own, which would wait for a user who is not
// there: that box fails the test with its text, and both go.
void ExpectChooserToClose(HWND chooser, DWORD start = GetTickCount()) {
    Later(
        [chooser, start] {
            if (!IsWindow(chooser) || !IsWindowVisible(chooser))
                return;
            for (HWND w : TopWindowsOfThisThread()) {
                if (w == chooser || !IsSystemDialog(w) || GetWindow(w, GW_OWNER) != chooser)
                    continue;
                const auto texts = win32test::StaticTexts(w);
                ADD_FAILURE() << "the chooser refused the answer: \"" << win32test::TextOf(w)
                              << "\" " << (texts.empty() ? "" : texts.front());
                PostMessageA(w, WM_COMMAND, IDOK, 0);
                PostMessageA(chooser, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            if (GetTickCount() - start > 5000) {
                ADD_FAILURE() << "the chooser did not close";
                PostMessageA(chooser, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            ExpectChooserToClose(chooser, start);
        },
        20);
}

// Calls answer for the first modal window that opens after now; it returns
// whether it took that window. pending counts the answers not given yet.
// Looked for every few milliseconds, from inside the modal window's own
// loop; a window that does not open in ten seconds fails the test.
void WhenNewModal(const std::shared_ptr<int>& pending, std::function<bool(HWND)> answer) {
    ++*pending;
    const std::set<HWND> openBefore = OpenModals();
    const DWORD start = GetTickCount();
    win32test::Repeat(
        [pending, openBefore, answer = std::move(answer), start] {
            for (HWND w : OpenModals()) {
                if (openBefore.count(w) || !answer(w))
                    continue;
                --*pending;
                return true;
            }
            if (GetTickCount() - start > 10000) {
                ADD_FAILURE() << "the expected modal window did not open";
                return true;
            }
            return false;
        },
        10);
}

void CloseModal(HWND w) {
    if (IsSystemDialog(w))
        PostMessageA(w, WM_COMMAND, IsChooser(w) ? IDCANCEL : IDOK, 0);
    else
        PostMessageA(w, WM_CLOSE, 0, 0);
}

class Win32ModalWatch final : public ModalWatch {
public:
    Win32ModalWatch() : alive_(std::make_shared<bool>(true)), saw_(std::make_shared<bool>()) {
        Look(alive_, saw_);
    }
    ~Win32ModalWatch() override { *alive_ = false; }
    Win32ModalWatch(const Win32ModalWatch&) = delete;
    Win32ModalWatch& operator=(const Win32ModalWatch&) = delete;
    [[nodiscard]] bool SawOne() const override { return *saw_; }

private:
    static void Look(std::shared_ptr<bool> alive, std::shared_ptr<bool> saw) {
        Later(
            [alive, saw] {
                if (!*alive)
                    return;
                for (HWND w : OpenModals()) {
                    *saw = true;
                    CloseModal(w);
                }
                Look(alive, saw);
            },
            5);
    }
    std::shared_ptr<bool> alive_;
    std::shared_ptr<bool> saw_;
};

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

class Win32Driver final : public Driver {
public:
    Win32Driver() = default;
    Win32Driver(const Win32Driver&) = delete;
    Win32Driver& operator=(const Win32Driver&) = delete;
    // A test that ends before a modal window it awaited opened has missed it
    // too, though the wait had not timed out yet.
    ~Win32Driver() override {
        if (*pending_ > 0)
            ADD_FAILURE() << *pending_ << " awaited modal window(s) did not open";
    }

    std::optional<WindowState> Window(std::string_view window) override {
        toolkit::Form* form = ProgramForm(window);
        if (!form)
            return std::nullopt;
        HWND w = toolkit::win32::WindowOf(*form);
        WindowState state;
        state.caption = ShownTextOf(*form, w);
        state.visible = IsWindowVisible(w) != FALSE;
        state.active = GetActiveWindow() == w;
        RECT client;
        GetClientRect(w, &client);
        state.clientWidth = Unscaled(client.right);
        state.clientHeight = Unscaled(client.bottom);
        RECT frame;
        GetWindowRect(w, &frame);
        state.frameLeft = frame.left;
        state.frameTop = frame.top;
        state.frameWidth = frame.right - frame.left;
        state.frameHeight = frame.bottom - frame.top;
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (GetMonitorInfoA(MonitorFromWindow(w, MONITOR_DEFAULTTONEAREST), &monitor)) {
            const RECT& area = monitor.rcWork;
            state.workArea = {area.left, area.top, area.right - area.left, area.bottom - area.top};
        }
        state.screenScale = ScreenDpi() / 96.0;
        const LONG style = GetWindowLongA(w, GWL_STYLE);
        state.minimizeBox = style & WS_MINIMIZEBOX;
        state.maximizeBox = style & WS_MAXIMIZEBOX;
        if (toolkit::win32::RunsModally(*form))
            state.modality = toolkit::win32::ModalToTheMainWindowOnly(*form)
                                 ? Modality::OverItsOwner
                                 : Modality::OverTheApplication;
        state.accessibleRole = AccessibleRoleOf(w);
        return state;
    }

    std::vector<std::string> WindowNames() override {
        std::vector<std::string> names;
        for (HWND w : TopWindowsOfThisThread())
            if (toolkit::Form* form = FormOfWindow(w))
                names.push_back(form->Name());
        return names;
    }

    bool ShowAndActivate(std::string_view window) override {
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

    bool WaitUntilActive(std::string_view window) override {
        toolkit::Form* form = ProgramForm(window);
        if (!form)
            return false;
        HWND w = toolkit::win32::WindowOf(*form);
        return WaitFor([w] { return OpenModals().empty() && GetActiveWindow() == w; }, 5000);
    }

    void CloseBox(std::string_view window) override {
        if (toolkit::Form* form = ProgramForm(window))
            SendMessageA(toolkit::win32::WindowOf(*form), WM_SYSCOMMAND, SC_CLOSE, 0);
        else
            ADD_FAILURE() << "no window " << window << " to close";
    }

    std::optional<ControlState> Control(std::string_view window,
                                        std::string_view control) override {
        toolkit::Control* found = ControlOf(window, control);
        if (!found)
            return std::nullopt;
        toolkit::Form& form = *ProgramForm(window);
        const toolkit::ControlKind kind = found->Kind();
        HWND w = WindowOf(*found);
        const LONG style = GetWindowLongA(w, GWL_STYLE);
        ControlState state;
        std::string text = ShownTextOf(form, w);
        // The lines of a text box joined by "\n", as shown.
        for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
            text.replace(at, 2, "\n");
        state.text = text;
        state.enabled = IsWindowEnabled(w) != FALSE;
        state.visible = IsWindowVisible(w) != FALSE;
        state.checked =
            (kind == toolkit::ControlKind::CheckBox || kind == toolkit::ControlKind::RadioButton) &&
            SendMessageA(w, BM_GETCHECK, 0, 0) == BST_CHECKED;
        state.container = ContainerName(form, w);
        const RECT place = win32test::PlaceOf(w);
        state.bounds = {Unscaled(place.left), Unscaled(place.top),
                        Unscaled(place.right - place.left), Unscaled(place.bottom - place.top)};
        state.textColor = TextColorOf(w, kind);
        state.bold = FontOf(w).lfWeight >= FW_BOLD;
        if (kind == toolkit::ControlKind::Label)
            state.wordWrap = (style & SS_TYPEMASK) != SS_LEFTNOWORDWRAP;
        if (kind == toolkit::ControlKind::Memo)
            state.wordWrap = !(style & ES_AUTOHSCROLL);
        if (kind == toolkit::ControlKind::Edit || kind == toolkit::ControlKind::Memo)
            state.readOnly = style & ES_READONLY;
        if (kind == toolkit::ControlKind::Button) {
            const LRESULT defaultId =
                SendMessageA(toolkit::win32::WindowOf(form), DM_GETDEFID, 0, 0);
            state.defaultButton =
                (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ||
                (HIWORD(defaultId) == DC_HASDEFID && LOWORD(defaultId) == GetDlgCtrlID(w));
        }
        state.wholeTextShown = WholeTextShown(w, kind, ShownTextOf(form, w), Utf8Texts(form));
        ScreenReading(form, w, kind, state);
        return state;
    }

    std::string FocusedControl() override {
        HWND focus = GetFocus();
        toolkit::Form* form = focus ? FormOfWindow(GetAncestor(focus, GA_ROOT)) : nullptr;
        toolkit::Control* control = form ? ControlOfWindow(*form, focus) : nullptr;
        return control ? control->Name() : "";
    }

    std::string ShownPage(std::string_view window, std::string_view pageControl) override {
        toolkit::Form* form = ProgramForm(window);
        if (!form)
            return "";
        try {
            return form->Get<toolkit::PageControl>(pageControl).ActivePage().Name();
        } catch (const std::exception&) {
            return "";
        }
    }

    void Click(std::string_view window, std::string_view control) override {
        toolkit::Control* found = Existing(window, control);
        // The pointer cannot reach a control that is not on the screen. Sent,
        // not posted: the click's handler has run, and a modal window it
        // opened has closed, when the message comes back.
        if (found && Clickable(WindowOf(*found)))
            SendMessageA(WindowOf(*found), BM_CLICK, 0, 0);
    }

    void Focus(std::string_view window, std::string_view control) override {
        if (toolkit::Control* found = Existing(window, control))
            found->SetFocus();
    }

    void TypeInto(std::string_view window, std::string_view control,
                  std::string_view text) override {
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

    void Select(std::string_view window, std::string_view control, int from, int to) override {
        toolkit::Control* found = Existing(window, control);
        if (!found)
            return;
        if (found->Kind() != toolkit::ControlKind::Memo &&
            found->Kind() != toolkit::ControlKind::Edit) {
            ADD_FAILURE() << control << " holds no text to select";
            return;
        }
        SendMessageA(WindowOf(*found), EM_SETSEL, static_cast<WPARAM>(from),
                     static_cast<LPARAM>(to));
    }

    void Press(Key key) override {
        switch (key) {
        case Key::Tab:
            KeyThroughInput(VK_TAB);
            break;
        case Key::BackTab:
            KeyThroughInput(VK_TAB, {VK_SHIFT});
            break;
        case Key::Return:
        case Key::Enter:
            KeyThroughInput(VK_RETURN);
            break;
        case Key::Escape:
            KeyThroughInput(VK_ESCAPE);
            break;
        case Key::F1:
            KeyThroughInput(VK_F1);
            break;
        case Key::Delete:
            KeyThroughInput(VK_DELETE);
            break;
        case Key::Space:
            KeyThroughInput(VK_SPACE);
            break;
        }
    }

    void PressAlt(char letter) override {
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

    void TypeKeys(std::string_view text) override {
        HWND target = GetFocus();
        if (!target) {
            ADD_FAILURE() << "no window has the keyboard";
            return;
        }
        TypeCharactersInto(target, text);
        ProcessWaiting();
    }

    void AnswerNextMessage(std::function<void(const MessageSeen&)> seen) override {
        WhenNewModal(pending_, [seen = std::move(seen)](HWND modal) {
            if (!IsSystemDialog(modal) || IsChooser(modal)) {
                ADD_FAILURE() << "a message box was awaited; " << NameOf(modal) << " opened";
                CloseModal(modal);
                return true;
            }
            const auto texts = win32test::StaticTexts(modal);
            seen({win32test::TextOf(modal), texts.empty() ? "" : texts.front(), IconOf(modal),
                  win32test::ButtonsOf(modal)});
            PostMessageA(modal, WM_COMMAND, IDOK, 0);
            return true;
        });
    }

    void AnswerNextWindow(std::function<void(const std::string& window)> drive) override {
        WhenNewModal(pending_, [drive = std::move(drive)](HWND modal) {
            toolkit::Form* form = FormOfWindow(modal);
            if (!form) {
                ADD_FAILURE() << "one of the program's windows was awaited; " << NameOf(modal)
                              << " opened";
                CloseModal(modal);
                return true;
            }
            drive(form->Name());
            return true;
        });
    }

    void AnswerNextChooser(
        std::function<std::optional<std::string>(const ChooserSeen&)> answer) override {
        WhenNewModal(pending_, [answer = std::move(answer)](HWND modal) {
            if (!IsSystemDialog(modal) || !IsChooser(modal))
                return false;
            HWND name = ChooserNameBox(modal);
            const std::string named = win32test::TextOf(name);
            const auto chosen =
                answer({win32test::TextOf(modal), named.empty() ? "" : ChooserPath(modal),
                        ComboItems(GetDlgItem(modal, ChooserTypesCombo))});
            // As a user would: the name typed into the chooser's box.
            if (chosen)
                SetWindowTextA(name, chosen->c_str());
            PostMessageA(modal, WM_COMMAND, chosen ? IDOK : IDCANCEL, 0);
            ExpectChooserToClose(modal);
            return true;
        });
    }

    bool AnyModalOpen() override { return !OpenModals().empty(); }

    std::unique_ptr<ModalWatch> WatchModalWindows() override {
        return std::make_unique<Win32ModalWatch>();
    }

    std::string Clipboard() override { return win32test::ClipboardText(); }
    void ClearClipboard() override {
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
    }

    void Soon(std::function<void()> step, int delayMs) override { Later(std::move(step), delayMs); }
    bool WaitFor(const std::function<bool()>& condition, int timeoutMs) override {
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
    void Pause(int ms) override {
        (void)WaitFor([] { return false; }, ms);
    }

private:
    std::shared_ptr<int> pending_ = std::make_shared<int>(0);
};

} // namespace

int& GuiArgc() {
    return argcStorage;
}
char** GuiArgv() {
    return argvStorage;
}

std::unique_ptr<toolkit::Application> MakeApplication() {
    return toolkit::CreateApplication(GuiArgc(), GuiArgv());
}

std::unique_ptr<Driver> MakeDriver() {
    return std::make_unique<Win32Driver>();
}

} // namespace testsupport

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

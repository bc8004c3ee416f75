// The Win32 driver: windows and controls found and read as drawn (place, text, colour, font).
#include "support/win32/Win32Driving.h"

#include <algorithm>

namespace testsupport::win32driving {

namespace {

BOOL CALLBACK NoteWindow(HWND w, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
    return TRUE;
}

} // namespace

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

namespace {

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

} // namespace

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

namespace {

// The text of one of the form's windows as it shows it: read as the
// system's characters where its texts are UTF-8, as bytes otherwise.
std::string ShownTextOf(toolkit::Form& form, HWND w) {
    return Utf8Texts(form) ? Narrowed(win32test::WideTextOf(w), true) : win32test::TextOf(w);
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

} // namespace

std::string NameOf(HWND w) {
    if (toolkit::Form* form = FormOfWindow(w))
        return form->Name();
    return "(a window of class " + win32test::ClassOf(w) + " \"" + win32test::TextOf(w) + "\")";
}

std::optional<WindowState> Win32Driver::Window(std::string_view window) {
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

std::vector<std::string> Win32Driver::WindowNames() {
    std::vector<std::string> names;
    for (HWND w : TopWindowsOfThisThread())
        if (toolkit::Form* form = FormOfWindow(w))
            names.push_back(form->Name());
    return names;
}

std::optional<ControlState> Win32Driver::Control(std::string_view window,
                                                 std::string_view control) {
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
    state.bounds = {Unscaled(place.left), Unscaled(place.top), Unscaled(place.right - place.left),
                    Unscaled(place.bottom - place.top)};
    state.textColor = TextColorOf(w, kind);
    state.bold = FontOf(w).lfWeight >= FW_BOLD;
    if (kind == toolkit::ControlKind::Label)
        state.wordWrap = (style & SS_TYPEMASK) != SS_LEFTNOWORDWRAP;
    if (kind == toolkit::ControlKind::Memo)
        state.wordWrap = !(style & ES_AUTOHSCROLL);
    if (kind == toolkit::ControlKind::Edit || kind == toolkit::ControlKind::Memo)
        state.readOnly = style & ES_READONLY;
    if (kind == toolkit::ControlKind::Button) {
        const LRESULT defaultId = SendMessageA(toolkit::win32::WindowOf(form), DM_GETDEFID, 0, 0);
        state.defaultButton =
            (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ||
            (HIWORD(defaultId) == DC_HASDEFID && LOWORD(defaultId) == GetDlgCtrlID(w));
    }
    state.wholeTextShown = WholeTextShown(w, kind, ShownTextOf(form, w), Utf8Texts(form));
    ScreenReading(form, w, kind, state);
    return state;
}

std::string Win32Driver::FocusedControl() {
    HWND focus = GetFocus();
    toolkit::Form* form = focus ? FormOfWindow(GetAncestor(focus, GA_ROOT)) : nullptr;
    toolkit::Control* control = form ? ControlOfWindow(*form, focus) : nullptr;
    return control ? control->Name() : "";
}

std::string Win32Driver::ShownPage(std::string_view window, std::string_view pageControl) {
    toolkit::Form* form = ProgramForm(window);
    if (!form)
        return "";
    try {
        return form->Get<toolkit::PageControl>(pageControl).ActivePage().Name();
    } catch (const std::exception&) {
        return "";
    }
}

} // namespace testsupport::win32driving

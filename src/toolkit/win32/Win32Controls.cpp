// clang-format off
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include "toolkit/win32/Win32Controls.h"

#include "systemlibrary/SystemLibrary.h"
#include "toolkit/win32/ShownText.h"
#include "toolkit/win32/WideText.h"
#include "toolkit/win32/Win32Application.h"
#include "toolkit/win32/Win32Form.h"
#include "toolkit/win32/Win32Text.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace toolkit::win32 {
namespace {

constexpr char ContainerClass[] = "PricoryContainer";
constexpr wchar_t WideContainerClass[] = L"PricoryContainer";
// Extra bytes of a container window: whether it is drawn as a raised panel.
constexpr int RaisedOffset = 0;
constexpr UINT_PTR ContainerSubclass = 1;
constexpr UINT_PTR MemoSubclass = 2;
// The system's text boxes take no more than this many characters until told
// otherwise.
constexpr std::size_t FirstEditLimit = 30000;

// A visual style draws a group box's caption in the style's own colour,
// whatever its container asks: a designed colour is lost, and on a dark or
// high-contrast face the caption with it. The classic frame draws both.
void DrawnWithoutVisualStyle(HWND window) {
    using SetTheme = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
    static const auto setTheme =
        systemlibrary::LoadSystemFunction<SetTheme>("uxtheme.dll", "SetWindowTheme");
    if (setTheme)
        setTheme(window, L" ", L" ");
}

bool IsRadio(const FormImpl& form, HWND window) {
    const Control* control = form.ControlOf(window);
    return control && control->Kind() == ControlKind::RadioButton;
}

// The messages a container's children send to their parent, which the form
// answers; the rest is the container's own.
bool ForwardedToForm(UINT message) {
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_NEXTDLGCTL:
    case DM_GETDEFID:
        return true;
    default:
        return false;
    }
}

// Shared by the containers of our own class and the group boxes: a multi-line
// box asked to close its dialog (Escape) must not make a container destroy
// itself, which is what a child window does with WM_CLOSE by default.
bool ContainerMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (ForwardedToForm(message)) {
        result = SendMessageA(GetAncestor(window, GA_ROOT), message, wParam, lParam);
        return true;
    }
    switch (message) {
    case WM_CLOSE:
        result = 0;
        return true;
    case WM_SIZE:
        SendMessageA(GetAncestor(window, GA_ROOT), AlignMessage, reinterpret_cast<WPARAM>(window),
                     0);
        return false;
    default:
        return false;
    }
}

LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (ContainerMessage(window, message, wParam, lParam, result))
        return result;
    if (message == WM_PAINT && GetWindowLongPtrA(window, RaisedOffset)) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        DrawEdge(dc, &client, BDR_RAISEDINNER, BF_RECT);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK GroupBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                              DWORD_PTR) {
    LRESULT result = 0;
    if (ContainerMessage(window, message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_ERASEBKGND: {
        // The system's group box paints its frame only; its inside is ours.
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, GroupBoxProc, id);
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// Keys a multi-line box would take for itself: Tab moves on, as in every
// other control, and Escape is the window's business, not the box's; and
// entering it selects nothing of itself.
LRESULT CALLBACK MemoProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                          DWORD_PTR) {
    const bool control = GetKeyState(VK_CONTROL) < 0;
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_TAB && !control) {
            SendMessageA(GetAncestor(window, GA_ROOT), WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0, 0);
            return 0;
        }
        if (wParam == VK_ESCAPE)
            return 0;
        break;
    case WM_CHAR:
        if ((wParam == '\t' && !control) || wParam == 0x1B)
            return 0;
        break;
    case WM_GETDLGCODE: {
        // The keyboard handling selects a box's whole text when Tab enters
        // it; a multi-line box keeps its place in the text instead.
        LRESULT code = DefSubclassProc(window, message, wParam, lParam) & ~DLGC_HASSETSEL;
        // Escape is the window's, which gives it to its cancel button.
        const auto* key = reinterpret_cast<const MSG*>(lParam);
        if (key && key->message == WM_KEYDOWN && key->wParam == VK_ESCAPE)
            code &= ~DLGC_WANTALLKEYS;
        return code;
    }
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, MemoProc, id);
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

template <typename Interface> class Win32Control : public Interface, public WindowHolder {
public:
    Win32Control(FormImpl& form, const ControlDescription& d, HWND window, Color color)
        : form_(form), name_(d.name), kind_(d.kind), helpContext_(d.helpContext), window_(window),
          color_(color) {}

    [[nodiscard]] const std::string& Name() const override { return name_; }
    [[nodiscard]] ControlKind Kind() const override { return kind_; }
    // The control's own flag, as its container's state does not change it.
    [[nodiscard]] bool Enabled() const override { return IsWindowEnabled(window_) != FALSE; }
    void SetEnabled(bool enabled) override {
        // A control that goes grey hands the focus on, as it can keep none.
        if (!enabled && GetFocus() == window_)
            SendMessageA(form_.Window(), WM_NEXTDLGCTL, 0, 0);
        EnableWindow(window_, enabled ? TRUE : FALSE);
    }
    void SetFocus() override { ::SetFocus(window_); }
    [[nodiscard]] bool Focused() const override { return GetFocus() == window_; }
    [[nodiscard]] int HelpContext() const override { return helpContext_; }
    void SetHelpContext(int context) override { helpContext_ = context; }
    [[nodiscard]] WindowHandle Window() const override { return window_; }
    [[nodiscard]] Color TextColor() const override { return color_; }
    void Notified(int code) override {
        if (code == BN_SETFOCUS || code == EN_SETFOCUS)
            form_.FocusEntered(*this);
    }

protected:
    // A captioned control's text is its window's, in the form's encoding;
    // a label made to name it follows each change.
    [[nodiscard]] std::string CaptionText() const { return TextOf(window_, form_.Texts()); }
    void SetCaptionText(std::string_view text) {
        SetTextOf(window_, text, form_.Texts());
        form_.TextChanged(*this, text);
    }

    FormImpl& form_;

private:
    std::string name_;
    ControlKind kind_;
    int helpContext_;
    HWND window_;
    Color color_;
};

// A tab sheet or a panel: there to hold controls.
template <typename Interface> class PlainControl final : public Win32Control<Interface> {
public:
    using Win32Control<Interface>::Win32Control;
};

// An edit or a group box: its text is its window's.
template <typename Interface> class CaptionControl final : public Win32Control<Interface> {
public:
    using Win32Control<Interface>::Win32Control;
    [[nodiscard]] std::string Text() const override { return this->CaptionText(); }
    void SetText(std::string_view text) override { this->SetCaptionText(text); }
};

class LabelControl final : public Win32Control<Label> {
public:
    LabelControl(FormImpl& form, const ControlDescription& d, HWND window, Color color)
        : Win32Control(form, d, window, color), wraps_(d.wordWrap), bold_(d.bold),
          designedWidth_(form.PlaceOf(d).width) {
        Fit();
    }
    [[nodiscard]] std::string Text() const override { return CaptionText(); }
    void SetText(std::string_view text) override {
        SetCaptionText(text);
        Fit();
    }

private:
    // A one-line label grows to show its whole text where the font here is
    // wider than the designer's; it never gets narrower than designed.
    void Fit() {
        if (wraps_)
            return;
        const int textWidth = form_.TextWidth(Text(), bold_);
        RECT r;
        GetWindowRect(Window(), &r);
        // Most labels have their designed width already: a move that
        // changes nothing still costs a round trip.
        const int width = std::max<int>(designedWidth_, textWidth);
        if (width != r.right - r.left)
            SetWindowPos(Window(), nullptr, 0, 0, width, r.bottom - r.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    bool wraps_;
    bool bold_;
    int designedWidth_;
};

// A check box or a radio button.
template <typename Interface> class CheckControl final : public Win32Control<Interface> {
public:
    CheckControl(FormImpl& form, const ControlDescription& d, HWND window, Color color)
        : Win32Control<Interface>(form, d, window, color) {
        // A new box is unchecked, and the form makes its radio buttons
        // exclude each other and sets their Tab stops once all are built.
        if (d.checked)
            SendMessageA(this->Window(), BM_SETCHECK, BST_CHECKED, 0);
    }
    [[nodiscard]] std::string Text() const override { return this->CaptionText(); }
    void SetText(std::string_view text) override { this->SetCaptionText(text); }
    [[nodiscard]] bool Checked() const override {
        return SendMessageA(this->Window(), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    void SetChecked(bool checked) override {
        SendMessageA(this->Window(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
        Exclude();
    }
    void Notified(int code) override {
        Win32Control<Interface>::Notified(code);
        if (code == BN_CLICKED)
            Exclude();
    }

private:
    // The radio buttons of a container exclude each other, wherever they
    // stand among its controls.
    void Exclude() {
        if (this->Kind() != ControlKind::RadioButton)
            return;
        HWND self = this->Window();
        const std::vector<HWND> siblings = ChildrenOf(GetParent(self));
        if (Checked())
            for (HWND w : siblings)
                if (w != self && IsRadio(this->form_, w))
                    SendMessageA(w, BM_SETCHECK, BST_UNCHECKED, 0);
        UpdateRadioStops(this->form_, siblings);
    }
};

class ButtonControl final : public Win32Control<Button> {
public:
    ButtonControl(FormImpl& form, const ControlDescription& d, HWND window, Color color)
        : Win32Control(form, d, window, color), modalResult_(d.modalResult) {}
    [[nodiscard]] std::string Text() const override { return CaptionText(); }
    void SetText(std::string_view text) override { SetCaptionText(text); }
    void Notified(int code) override {
        Win32Control::Notified(code);
        if (code != BN_CLICKED || !Enabled())
            return;
        // The result goes to the window first, then the handler runs, and
        // the modal run ends once the click is done.
        if (modalResult_ != 0)
            form_.SetModalResult(modalResult_);
        if (OnClick)
            form_.Guarded(OnClick);
    }

private:
    int modalResult_;
};

class MemoControl final : public Win32Control<Memo> {
public:
    MemoControl(FormImpl& form, const ControlDescription& d, HWND window, Color color)
        : Win32Control(form, d, window, color) {
        if (!d.text.empty()) {
            SetText(d.text);
        } else if (Wide()) {
            // A new window's text is empty already; only the map is made.
            unitStarts_.assign(1, 0);
        }
    }
    [[nodiscard]] std::string Text() const override {
        return edited_ ? TextOf(Window(), form_.Texts()) : text_.Text();
    }
    void SetText(std::string_view text) override {
        text_ = ShownText(text);
        settingText_ = true;
        if (Wide()) {
            SetWindowTextW(Window(), WideFromUtf8(text_.Shown(), &unitStarts_).c_str());
        } else {
            SetWindowTextA(Window(), text_.Shown().c_str());
            unitStarts_.clear();
        }
        settingText_ = false;
        edited_ = false;
    }
    // From the end back to the start: the caret, and with it the view, stays
    // at the first line, where the text is read from; selected the other way
    // the box would show its last lines.
    void SelectAll() override {
        const int length = Wide() ? GetWindowTextLengthW(Window()) : GetWindowTextLengthA(Window());
        SendMessageA(Window(), EM_SETSEL, static_cast<WPARAM>(length), 0);
        SendMessageA(Window(), EM_SCROLLCARET, 0, 0);
    }
    [[nodiscard]] std::string SelectedText() const override {
        // Positions in the box: bytes of the ANSI text, or units of the wide.
        DWORD from = 0;
        DWORD to = 0;
        (Wide() ? SendMessageW : SendMessageA)(Window(), EM_GETSEL, reinterpret_cast<WPARAM>(&from),
                                               reinterpret_cast<LPARAM>(&to));
        if (to < from)
            std::swap(from, to);
        if (!edited_) {
            if (!Wide())
                return text_.Between(from, to);
            const std::size_t last = unitStarts_.size() - 1;
            return text_.Between(unitStarts_[std::min<std::size_t>(from, last)],
                                 unitStarts_[std::min<std::size_t>(to, last)]);
        }
        if (Wide()) {
            const std::wstring shown = WideTextOf(Window());
            from = std::min<DWORD>(from, shown.size());
            to = std::min<DWORD>(to, shown.size());
            return Utf8FromWide(std::wstring_view{shown}.substr(from, to - from));
        }
        const std::string shown = TextOf(Window());
        from = std::min<DWORD>(from, shown.size());
        to = std::min<DWORD>(to, shown.size());
        return shown.substr(from, to - from);
    }
    bool CopyToClipboard() override {
        const std::string selected = SelectedText();
        return selected.empty() || PutTextOnClipboard(form_.Window(), selected, form_.Texts());
    }
    void SetAccessibleName(std::string_view name) override { form_.NameControl(Window(), name); }
    void Notified(int code) override {
        Win32Control::Notified(code);
        if (code == EN_CHANGE && !settingText_)
            edited_ = true;
    }
    void Entered() override {
        if (OnEnter)
            form_.Guarded(OnEnter);
    }

private:
    [[nodiscard]] bool Wide() const { return form_.Texts() == TextEncoding::Utf8; }

    ShownText text_;
    // For each unit of the wide text shown, the byte of text_.Shown() its
    // character starts at, and its size at the end; for a wide box only.
    std::vector<std::size_t> unitStarts_;
    bool settingText_ = false;
    bool edited_ = false;
};

} // namespace

class PageControlImpl final : public Win32Control<PageControl> {
public:
    using Win32Control::Win32Control;
    [[nodiscard]] TabSheet& ActivePage() const override {
        // The page shown, whether or not its window is on the screen now.
        for (TabSheet* page : pages_)
            if (GetWindowLongA(dynamic_cast<const WindowHolder&>(*page).Window(), GWL_STYLE) &
                WS_VISIBLE)
                return *page;
        throw std::logic_error("page control " + Name() + " has no pages");
    }
    void SetActivePage(TabSheet& page) override {
        if (std::find(pages_.begin(), pages_.end(), &page) == pages_.end())
            throw std::invalid_argument(page.Name() + " is not a page of " + Name());
        HWND shown = dynamic_cast<WindowHolder&>(page).Window();
        HWND focus = GetFocus();
        ShowWindow(shown, SW_SHOW);
        for (TabSheet* other : pages_) {
            HWND w = dynamic_cast<WindowHolder&>(*other).Window();
            if (w == shown)
                continue;
            // The focus on a page that goes moves to the page that comes.
            if (focus && (focus == w || IsChild(w, focus))) {
                HWND first = GetNextDlgTabItem(form_.Window(), nullptr, FALSE);
                for (HWND next = first; next;) {
                    if (IsChild(shown, next)) {
                        SendMessageA(form_.Window(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next),
                                     TRUE);
                        break;
                    }
                    next = GetNextDlgTabItem(form_.Window(), next, FALSE);
                    if (next == first)
                        break;
                }
            }
            ShowWindow(w, SW_HIDE);
        }
    }
    void Add(TabSheet& page) {
        HWND w = dynamic_cast<WindowHolder&>(page).Window();
        RECT client;
        GetClientRect(Window(), &client);
        // A page is made to the page control's area already.
        MoveUnlessThere(w, 0, 0, client.right, client.bottom, false);
        ShowWindow(w, pages_.empty() ? SW_SHOW : SW_HIDE);
        pages_.push_back(&page);
    }
    void FillWithPages() {
        RECT client;
        GetClientRect(Window(), &client);
        for (TabSheet* page : pages_)
            MoveUnlessThere(dynamic_cast<WindowHolder&>(*page).Window(), 0, 0, client.right,
                            client.bottom, true);
    }

private:
    std::vector<TabSheet*> pages_;
};

void AddPage(Control& pageControl, TabSheet& page) {
    static_cast<PageControlImpl&>(pageControl).Add(page);
}

void FillWithPages(Control& pageControl) {
    static_cast<PageControlImpl&>(pageControl).FillWithPages();
}

void RegisterContainerClass() {
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = ContainerProc;
    c.cbWndExtra = sizeof(LONG_PTR);
    c.hInstance = GetModuleHandleA(nullptr);
    c.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    c.lpszClassName = WideContainerClass;
    RegisterClassExW(&c);
}

void UnregisterContainerClass() {
    UnregisterClassW(WideContainerClass, GetModuleHandleA(nullptr));
}

std::vector<WindowHandle> ChildrenOf(WindowHandle container) {
    std::vector<WindowHandle> children;
    for (HWND w = GetWindow(container, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        children.push_back(w);
    return children;
}

void UpdateRadioStops(const FormImpl& form, const std::vector<WindowHandle>& children) {
    HWND first = nullptr;
    HWND checked = nullptr;
    for (HWND w : children) {
        if (!IsRadio(form, w))
            continue;
        if (!first)
            first = w;
        if (!checked && SendMessageA(w, BM_GETCHECK, 0, 0) == BST_CHECKED)
            checked = w;
    }
    HWND stop = checked ? checked : first;
    for (HWND w : children)
        if (IsRadio(form, w))
            SetStyleBits(w, WS_TABSTOP, w == stop);
}

void MoveUnlessThere(WindowHandle window, int left, int top, int width, int height, bool repaint) {
    RECT now;
    GetWindowRect(window, &now);
    MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&now), 2);
    if (now.left != left || now.top != top || now.right - now.left != width ||
        now.bottom - now.top != height)
        MoveWindow(window, left, top, width, height, repaint ? TRUE : FALSE);
}

void SetStyleBits(WindowHandle window, unsigned long bits, bool on) {
    const auto style = static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE));
    const unsigned long changed = on ? style | bits : style & ~bits;
    if (changed != style)
        SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(changed));
}

std::unique_ptr<Control> BuildControl(FormImpl& form, const ControlDescription& d,
                                      WindowHandle parent, int id, Color inherited,
                                      const Siblings& before) {
    const char* windowClass = "BUTTON";
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    DWORD exStyle = 0;
    std::string text = d.text;
    switch (d.kind) {
    case ControlKind::PageControl:
    case ControlKind::TabSheet:
    case ControlKind::Panel:
        windowClass = ContainerClass;
        style |= WS_CLIPCHILDREN;
        exStyle |= WS_EX_CONTROLPARENT;
        text.clear();
        // The first page shows; AddPage keeps it so and hides the others.
        if (d.kind == ControlKind::TabSheet && !before.none)
            style &= ~WS_VISIBLE;
        break;
    case ControlKind::GroupBox:
        style |= BS_GROUPBOX | WS_CLIPCHILDREN;
        exStyle |= WS_EX_CONTROLPARENT;
        break;
    case ControlKind::Label:
        windowClass = "STATIC";
        // Shown as written: an "&" marks no access key.
        style |= SS_NOPREFIX | (d.wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP);
        break;
    case ControlKind::Edit:
        windowClass = "EDIT";
        style |= WS_TABSTOP | ES_AUTOHSCROLL | (d.readOnly ? ES_READONLY : 0);
        exStyle |= WS_EX_CLIENTEDGE;
        // A text the system's first limit would cut is set through the
        // control once the limit is gone; a shorter one is the window's from
        // the start, which spares a round trip.
        if (text.size() >= FirstEditLimit)
            text.clear();
        break;
    case ControlKind::Memo:
        windowClass = "EDIT";
        style |= WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
        // Scroll bars both ways mean long lines stay whole; wrapping is asked
        // for otherwise.
        if (d.scrollBars || !d.wordWrap)
            style |= ES_AUTOHSCROLL | (d.scrollBars ? WS_HSCROLL : 0);
        style |= d.readOnly ? ES_READONLY : ES_WANTRETURN;
        exStyle |= WS_EX_CLIENTEDGE;
        text.clear();
        break;
    case ControlKind::CheckBox:
        style |= BS_AUTOCHECKBOX | BS_NOTIFY | WS_TABSTOP;
        break;
    case ControlKind::RadioButton:
        style |= BS_AUTORADIOBUTTON | BS_NOTIFY;
        break;
    case ControlKind::Button:
        style |= BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP;
        break;
    }
    // Where a group starts by the form's rule, the window is made so, which
    // spares the change afterwards; a disabled control too.
    if (before.none || (d.kind == ControlKind::RadioButton) != before.lastIsRadio)
        style |= WS_GROUP;
    if (!d.enabled)
        style |= WS_DISABLED;
    const Bounds& placed = form.PlaceOf(d);
    int left = placed.left;
    int top = placed.top;
    int width = placed.width;
    int height = placed.height;
    if (d.kind == ControlKind::TabSheet) {
        RECT client;
        GetClientRect(parent, &client);
        left = top = 0;
        width = client.right;
        height = client.bottom;
    }
    const auto menu = reinterpret_cast<HMENU>(static_cast<INT_PTR>(id));
    // A window of UTF-8 texts is made with the wide functions, controls and
    // all: the system's text boxes keep the text of an ANSI one in the ANSI
    // code page, whatever it is given.
    // The text goes with the window, as SetTextOf would set it: up to a NUL.
    const bool wide = form.Texts() == TextEncoding::Utf8;
    text.resize(std::min(text.size(), text.find('\0')));
    HWND window = wide
                      ? CreateWindowExW(exStyle, WideFromUtf8(windowClass).c_str(),
                                        WideFromUtf8(text).c_str(), style, left, top, width, height,
                                        parent, menu, GetModuleHandleA(nullptr), nullptr)
                      : CreateWindowExA(exStyle, windowClass, text.c_str(), style, left, top, width,
                                        height, parent, menu, GetModuleHandleA(nullptr), nullptr);
    if (!window)
        throw std::runtime_error("the window of " + d.name + " could not be made");
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(form.Font(d.bold)), FALSE);
    const Color color = d.color == Color::Inherit ? inherited : d.color;

    switch (d.kind) {
    case ControlKind::PageControl:
        return std::make_unique<PageControlImpl>(form, d, window, color);
    case ControlKind::TabSheet:
        return std::make_unique<PlainControl<TabSheet>>(form, d, window, color);
    case ControlKind::Panel:
        SetWindowLongPtrA(window, RaisedOffset, 1);
        return std::make_unique<PlainControl<Panel>>(form, d, window, color);
    case ControlKind::GroupBox:
        SetWindowSubclass(window, GroupBoxProc, ContainerSubclass, 0);
        DrawnWithoutVisualStyle(window);
        return std::make_unique<CaptionControl<GroupBox>>(form, d, window, color);
    case ControlKind::Label:
        return std::make_unique<LabelControl>(form, d, window, color);
    case ControlKind::Edit: {
        // The system's boxes stop at 30,000 characters unless told.
        SendMessageA(window, EM_SETLIMITTEXT, 0, 0);
        auto edit = std::make_unique<CaptionControl<Edit>>(form, d, window, color);
        if (text.size() != d.text.size())
            edit->SetText(d.text);
        return edit;
    }
    case ControlKind::Memo:
        SendMessageA(window, EM_SETLIMITTEXT, 0, 0);
        SetWindowSubclass(window, MemoProc, MemoSubclass, 0);
        return std::make_unique<MemoControl>(form, d, window, color);
    case ControlKind::CheckBox:
        return std::make_unique<CheckControl<CheckBox>>(form, d, window, color);
    case ControlKind::RadioButton:
        return std::make_unique<CheckControl<RadioButton>>(form, d, window, color);
    case ControlKind::Button:
        return std::make_unique<ButtonControl>(form, d, window, color);
    }
    throw std::logic_error("unknown control kind");
}

} // namespace toolkit::win32

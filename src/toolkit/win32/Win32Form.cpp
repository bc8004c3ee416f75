// clang-format off
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <oleacc.h>
// clang-format on

#include "toolkit/win32/Win32Form.h"

#include "toolkit/FormFitting.h"
#include "toolkit/ReadableColor.h"
#include "toolkit/WindowPlace.h"
#include "toolkit/win32/CreationOrder.h"
#include "toolkit/win32/WideText.h"
#include "toolkit/win32/Win32Access.h"
#include "toolkit/win32/Win32Application.h"
#include "toolkit/win32/Win32Controls.h"
#include "toolkit/win32/Win32Text.h"

#include <algorithm>
#include <stdexcept>

namespace toolkit::win32 {
namespace {

constexpr char FormClass[] = "PricoryForm";
// The class of the windows whose texts are UTF-8: made with the wide
// functions, so that their captions reach the system as its characters.
constexpr wchar_t WideFormClass[] = L"PricoryFormW";
constexpr char WideFormClassName[] = "PricoryFormW";

DWORD StyleFor(BorderStyle border) {
    switch (border) {
    case BorderStyle::Dialog:
        return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    case BorderStyle::Single:
        break;
    }
    // No WS_THICKFRAME: the frame cannot be dragged to another size.
    return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX |
           WS_CLIPCHILDREN;
}

DWORD ExStyleFor(BorderStyle border) {
    return border == BorderStyle::Dialog ? WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT
                                         : WS_EX_CONTROLPARENT;
}

Rgb RgbOf(COLORREF c) {
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

// The designed colour of a text, or the desktop's own text colour, made
// readable on the background it is drawn on: on a dark desktop the
// designer's maroon and navy would all but vanish.
COLORREF ReadableColorRef(Color color, COLORREF background) {
    const Rgb designed = FixedRgb(color).value_or(RgbOf(GetSysColor(COLOR_WINDOWTEXT)));
    const Rgb readable = ReadableOn(designed, RgbOf(background));
    return RGB(readable.red, readable.green, readable.blue);
}

// Whether a control of this kind has a text that can name another control.
bool HasText(ControlKind kind) {
    switch (kind) {
    case ControlKind::PageControl:
    case ControlKind::TabSheet:
    case ControlKind::Panel:
        return false;
    case ControlKind::GroupBox:
    case ControlKind::Label:
    case ControlKind::Edit:
    case ControlKind::Memo:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::Button:
        break;
    }
    return true;
}

// One procedure for both classes; a wide window's messages go on to the
// wide default procedure, which keeps its texts as they were given.
template <bool Wide>
LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        // The same field in the wide form of the structure.
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* form = reinterpret_cast<FormImpl*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (form) {
        // Nothing may be thrown through the system's code.
        try {
            bool handled = false;
            const LRESULT result = form->Handle(message, wParam, lParam, handled);
            if (handled)
                return result;
        } catch (...) {
        }
    }
    return Wide ? DefWindowProcW(window, message, wParam, lParam)
                : DefWindowProcA(window, message, wParam, lParam);
}

// Room a push button's face keeps on either side of its caption, a group box
// before and after its caption, and a check box or radio button between its
// mark and its text, in designed pixels.
constexpr int ButtonMargin = 3;
constexpr int CaptionMargin = 8;
constexpr int MarkGap = 4;

// Each text measured as its control draws it: in the font the form gives
// that control, selected into a device context of the screen, by the
// system's own text layout.
class DeviceMeasurer final : public TextMeasurer {
public:
    DeviceMeasurer(HDC dc, const FormImpl& form) : dc_(dc), form_(form) {}

    TextNeed OneLine(const ControlDescription& d) override {
        // A label shows an "&" as written; elsewhere it marks the access key.
        const UINT prefix = d.kind == ControlKind::Label ? DT_NOPREFIX : 0;
        const RECT r = Measure(d, RECT{0, 0, 0, 0}, DT_CALCRECT | DT_SINGLELINE | prefix);
        int width = r.right - r.left;
        const int height = r.bottom - r.top;
        switch (d.kind) {
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            width += GetSystemMetrics(SM_CXMENUCHECK) + form_.Scale(MarkGap);
            break;
        case ControlKind::Button:
            width += 2 * form_.Scale(ButtonMargin);
            break;
        case ControlKind::GroupBox:
            // Its caption stands in its frame line: only its width counts.
            return {width + 2 * form_.Scale(CaptionMargin), 0};
        default:
            break;
        }
        return {width, height};
    }

    int WrappedHeight(const ControlDescription& d, int width) override {
        const RECT r = Measure(d, RECT{0, 0, width, 0}, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        return r.bottom - r.top;
    }

private:
    RECT Measure(const ControlDescription& d, RECT area, UINT format) {
        SelectObject(dc_, form_.Font(d.bold));
        if (form_.Texts() == TextEncoding::Utf8) {
            const std::wstring wide = WideFromUtf8(d.text);
            DrawTextW(dc_, wide.c_str(), static_cast<int>(wide.size()), &area, format);
        } else {
            DrawTextA(dc_, d.text.c_str(), static_cast<int>(d.text.size()), &area, format);
        }
        return area;
    }

    HDC dc_;
    const FormImpl& form_;
};

// The work area of the monitor that holds most of the rectangle, or is
// nearest to it: the screen less the task bar.
RECT WorkAreaFor(const RECT& place) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoA(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &monitor))
        return monitor.rcWork;
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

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

void RegisterFormClass() {
    WNDCLASSEXA c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = FormProc<false>;
    c.hInstance = GetModuleHandleA(nullptr);
    c.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // The program's own icon, resource 1 of every exe the project builds
    // (cmake/PricoryWindowsResources.cmake), so the frame and the task bar
    // show what Explorer shows; an exe without one gets the system's.
    c.hIcon = LoadIconA(c.hInstance, MAKEINTRESOURCEA(1));
    if (c.hIcon == nullptr)
        c.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    c.lpszClassName = FormClass;
    RegisterClassExA(&c);
    WNDCLASSEXW w{};
    w.cbSize = sizeof w;
    w.lpfnWndProc = FormProc<true>;
    w.hInstance = c.hInstance;
    w.hCursor = c.hCursor;
    w.hIcon = c.hIcon;
    w.hbrBackground = c.hbrBackground;
    w.lpszClassName = WideFormClass;
    RegisterClassExW(&w);
}

void UnregisterFormClass() {
    UnregisterClassW(WideFormClass, GetModuleHandleA(nullptr));
    UnregisterClassA(FormClass, GetModuleHandleA(nullptr));
}

FormImpl::FormImpl(ApplicationImpl& application, const FormDescription& description)
    : application_(application), name_(description.name), caption_(description.caption),
      texts_(description.texts), helpContext_(description.helpContext),
      placement_(description.placement), left_(description.left), top_(description.top),
      fontName_(description.fontName), fontPixels_(description.fontPixels) {
    // A faulty description makes no window at all.
    std::map<std::string, ControlKind, std::less<>> described;
    for (const ControlDescription& d : description.controls) {
        if (d.name.empty())
            throw std::invalid_argument("a control of " + name_ + " has no name");
        if (described.count(d.name))
            throw std::invalid_argument(name_ + " has two controls named " + d.name);
        bool onPageControl = false;
        if (!d.container.empty()) {
            const auto found = described.find(d.container);
            if (found == described.end())
                throw std::invalid_argument(d.name + ": its container " + d.container +
                                            " is not described before it");
            if (!HoldsControls(found->second))
                throw std::invalid_argument(d.name + ": " + d.container + " cannot hold controls");
            onPageControl = found->second == ControlKind::PageControl;
        }
        if ((d.kind == ControlKind::TabSheet) != onPageControl)
            throw std::invalid_argument(d.name + ": a page control holds tab sheets, and "
                                                 "tab sheets stand on a page control");
        described.emplace(d.name, d.kind);
    }
    for (const ControlDescription& d : description.controls) {
        if (d.labelledBy.empty())
            continue;
        const auto label = described.find(d.labelledBy);
        if (label == described.end() || !HasText(label->second))
            throw std::invalid_argument(d.name + ": " + d.labelledBy +
                                        " is no control with a text of this window");
    }

    const FittedForm fitted = Fit(description);

    const DWORD style = StyleFor(description.border);
    const DWORD exStyle = ExStyleFor(description.border);
    RECT frame{0, 0, fitted.clientWidth, fitted.clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    // The caption goes with the window, as SetTextOf would set it: up to a
    // NUL.
    const std::string caption = caption_.substr(0, caption_.find('\0'));
    // Made where it will first show, unless the screen changes before then.
    const Corner place = FrameCorner(frame.right - frame.left, frame.bottom - frame.top);
    HWND window =
        texts_ == TextEncoding::Utf8
            ? CreateWindowExW(exStyle, WideFormClass, WideFromUtf8(caption).c_str(), style, place.x,
                              place.y, frame.right - frame.left, frame.bottom - frame.top, nullptr,
                              nullptr, GetModuleHandleA(nullptr), this)
            : CreateWindowExA(exStyle, FormClass, caption.c_str(), style, place.x, place.y,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                              GetModuleHandleA(nullptr), this);
    if (!window)
        throw std::runtime_error("the window of " + name_ + " could not be made");
    window_.reset(window);
    // The system makes a new window no larger than the screen, which would
    // cut its page area short of its controls; a window larger than the
    // screen keeps its size and shows its top left part.
    frameSize_ = {frame.right - frame.left, frame.bottom - frame.top};
    RECT made;
    GetWindowRect(window, &made);
    if (made.right - made.left != frameSize_.cx || made.bottom - made.top != frameSize_.cy)
        SetWindowPos(window, nullptr, 0, 0, frameSize_.cx, frameSize_.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(Font(false)), FALSE);
    Build(description);
}

FormImpl::~FormImpl() {
    window_.reset();
}

// The designed layout at the screen's density, fitted around the texts as
// the fonts here draw them.
FittedForm FormImpl::Fit(const FormDescription& description) {
    UniqueDeviceContext dc(CreateCompatibleDC(nullptr));
    if (!dc)
        throw std::runtime_error("the texts of " + name_ + " could not be measured");
    const HGDIOBJ old = GetCurrentObject(dc.get(), OBJ_FONT);
    DeviceMeasurer measurer(dc.get(), *this);
    FittedForm fitted = FitForm(description, application_.Dpi() / 96.0, measurer);
    SelectObject(dc.get(), old);
    for (std::size_t i = 0; i < description.controls.size(); ++i)
        fittedPlaces_.emplace(description.controls[i].name, fitted.bounds[i]);
    return fitted;
}

const Bounds& FormImpl::PlaceOf(const ControlDescription& control) const {
    return fittedPlaces_.at(control.name);
}

void FormImpl::Build(const FormDescription& description) {
    std::map<std::string, Color, std::less<>> colors;
    // Each window's children, first to last, as they are made: asking the
    // system for them costs a round trip a child.
    std::map<HWND, std::vector<HWND>> children;
    int id = 100; // above IDOK and IDCANCEL, which the keyboard handling sends
    for (const ControlDescription* d : CreationOrder(description.controls)) {
        HWND parent = window_.get();
        Control* container = nullptr;
        Color inherited = Color::Inherit;
        if (!d->container.empty()) {
            container = byName_.at(d->container);
            parent = dynamic_cast<WindowHolder&>(*container).Window();
            inherited = colors.at(d->container);
        }
        std::vector<HWND>& siblings = children[parent];
        if (!d->labelledBy.empty())
            if (HWND namer =
                    NameFor(description, *d, parent, siblings.empty() ? nullptr : siblings.back()))
                siblings.push_back(namer);
        const Control* last = siblings.empty() ? nullptr : ControlOf(siblings.back());
        const Siblings before{.none = siblings.empty(),
                              .lastIsRadio = last && last->Kind() == ControlKind::RadioButton};
        auto control = BuildControl(*this, *d, parent, id++, inherited, before);
        HWND window = dynamic_cast<WindowHolder&>(*control).Window();
        siblings.push_back(window);
        colors.emplace(d->name, dynamic_cast<WindowHolder&>(*control).TextColor());
        if (container && container->Kind() == ControlKind::PageControl)
            AddPage(*container, dynamic_cast<TabSheet&>(*control));
        else if (d->align == Align::Bottom)
            aligned_[parent].first.push_back(window);
        else if (d->align == Align::Client)
            aligned_[parent].second = window;
        if (d->cancel && d->kind == ControlKind::Button && !cancelButton_)
            cancelButton_ = window;
        byName_.emplace(d->name, control.get());
        byWindow_.emplace(window, control.get());
        controls_.push_back(std::move(control));
    }
    MarkGroups(children[window_.get()]);
    for (const auto& control : controls_)
        if (HoldsControls(control->Kind()))
            MarkGroups(children[dynamic_cast<WindowHolder&>(*control).Window()]);
    Align(window_.get());
    for (const auto& control : controls_)
        if (HoldsControls(control->Kind()))
            Align(dynamic_cast<WindowHolder&>(*control).Window());
    TellScreenReaders(description);
}

// The system names a text box after the label before it (NameFor) and a
// button by its caption; a panel gets no name that way, nor a radio button
// the question its group answers, and the system's object says nothing of a
// panel being one.
void FormImpl::TellScreenReaders(const FormDescription& description) {
    const auto textOf = [&](const std::string& name) {
        const auto found =
            std::find_if(description.controls.begin(), description.controls.end(),
                         [&](const ControlDescription& other) { return other.name == name; });
        if (found == description.controls.end() || !HasText(found->kind))
            throw std::invalid_argument(name + " is no control with a text of " + name_);
        return WideOf(found->text);
    };
    for (const ControlDescription& d : description.controls) {
        auto override = std::make_unique<AccessibleOverride>();
        if (d.kind == ControlKind::Panel)
            override->role = ROLE_SYSTEM_PANE;
        if (!d.labelledBy.empty() && HoldsControls(d.kind))
            override->name = textOf(d.labelledBy);
        if (!d.describedBy.empty())
            override->description = textOf(d.describedBy);
        if (override->role == 0 && !override->name && !override->description)
            continue;
        OverrideAccessible(dynamic_cast<WindowHolder&>(*byName_.at(d.name)).Window(),
                           override.get());
        controlAccessible_.push_back(std::move(override));
    }
}

// A text of this window's, as the wide text a screen reader is given.
std::wstring FormImpl::WideOf(std::string_view text) const {
    if (texts_ == TextEncoding::Utf8)
        return WideFromUtf8(text);
    std::string shown{text.substr(0, text.find('\0'))};
    if (shown.empty())
        return {};
    const int units =
        MultiByteToWideChar(CP_ACP, 0, shown.data(), static_cast<int>(shown.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(units, 0)), L'\0');
    MultiByteToWideChar(CP_ACP, 0, shown.data(), static_cast<int>(shown.size()), wide.data(),
                        units);
    return wide;
}

void FormImpl::MarkAsDialog() {
    windowAccessible_.role = ROLE_SYSTEM_DIALOG;
}

// A screen reader on this system names a text box by the system's own rule:
// after the label made right before it among its siblings. Where the control
// that describes a box cannot stand there (the group box around it, a label
// in another container), a label of its own carries that text to the reader.
// It is hidden, as the system's guidance has it for a label not to be drawn:
// the rule still finds it, and the text is not shown twice.
WindowHandle FormImpl::NameFor(const FormDescription& description, const ControlDescription& d,
                               WindowHandle parent, WindowHandle madeLast) {
    const Control* madeBefore = madeLast ? ControlOf(madeLast) : nullptr;
    if (madeBefore && madeBefore->Name() == d.labelledBy &&
        madeBefore->Kind() == ControlKind::Label)
        return nullptr;
    const auto describing =
        std::find_if(description.controls.begin(), description.controls.end(),
                     [&](const ControlDescription& other) { return other.name == d.labelledBy; });
    if (describing == description.controls.end())
        return nullptr;
    // A caption's "&" marks its access key, which the reader leaves out; a
    // label shows it as written.
    DWORD style = WS_CHILD | (describing->kind == ControlKind::Label ? SS_NOPREFIX : 0);
    // Made as the groups will be marked, and with its text, as SetTextOf
    // would set it: each change afterwards costs a round trip.
    if (!madeLast || (madeBefore && madeBefore->Kind() == ControlKind::RadioButton))
        style |= WS_GROUP;
    const std::string text = describing->text.substr(0, describing->text.find('\0'));
    HWND namer = texts_ == TextEncoding::Utf8
                     ? CreateWindowExW(0, L"STATIC", WideFromUtf8(text).c_str(), style, 0, 0, 0, 0,
                                       parent, nullptr, GetModuleHandleA(nullptr), nullptr)
                     : CreateWindowExA(0, "STATIC", text.c_str(), style, 0, 0, 0, 0, parent,
                                       nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!namer)
        throw std::runtime_error("the name of " + d.name + " could not be given");
    namers_.emplace(d.labelledBy, namer);
    return namer;
}

// By the rule of NameFor: a hidden label of its own, right before the control
// among its siblings.
void FormImpl::NameControl(WindowHandle control, std::string_view name) {
    auto found = ownNames_.find(control);
    if (found == ownNames_.end()) {
        HWND parent = GetParent(control);
        HWND namer = texts_ == TextEncoding::Utf8
                         ? CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_NOPREFIX, 0, 0, 0, 0,
                                           parent, nullptr, GetModuleHandleA(nullptr), nullptr)
                         : CreateWindowExA(0, "STATIC", "", WS_CHILD | SS_NOPREFIX, 0, 0, 0, 0,
                                           parent, nullptr, GetModuleHandleA(nullptr), nullptr);
        if (!namer)
            return;
        HWND before = GetWindow(control, GW_HWNDPREV);
        SetWindowPos(namer, before ? before : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW);
        found = ownNames_.emplace(control, namer).first;
    }
    SetTextOf(found->second, name, texts_);
}

void FormImpl::TextChanged(const Control& control, std::string_view text) {
    const auto [from, to] = namers_.equal_range(control.Name());
    for (auto namer = from; namer != to; ++namer)
        SetTextOf(namer->second, text, texts_);
}

// The system's radio buttons exclude the others of their group, and the
// arrow keys move within one: a group starts with a container's first
// control and wherever radio buttons start or end. Ours exclude every other
// of their container: of those described checked, the last one made stays.
void FormImpl::MarkGroups(const std::vector<WindowHandle>& children) {
    bool first = true;
    bool previousRadio = false;
    HWND checked = nullptr;
    for (HWND w : children) {
        const Control* control = ControlOf(w);
        const bool radio = control && control->Kind() == ControlKind::RadioButton;
        SetStyleBits(w, WS_GROUP, first || radio != previousRadio);
        first = false;
        previousRadio = radio;
        if (radio && SendMessageA(w, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            if (checked)
                SendMessageA(checked, BM_SETCHECK, BST_UNCHECKED, 0);
            checked = w;
        }
    }
    UpdateRadioStops(*this, children);
}

Control& FormImpl::Find(std::string_view name) {
    const auto found = byName_.find(name);
    if (found == byName_.end())
        throw std::out_of_range(name_ + " has no control named " + std::string{name});
    return *found->second;
}

void FormImpl::SetCaption(std::string_view caption) {
    caption_ = caption;
    SetTextOf(window_.get(), caption_, texts_);
}

FontHandle FormImpl::Font(bool bold) const {
    UniqueFont& font = bold ? boldFont_ : font_;
    if (!font)
        font.reset(CreateFontA(-Scale(fontPixels_), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE,
                               FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                               fontName_.c_str()));
    return font.get();
}

int FormImpl::TextWidth(std::string_view text, bool bold) const {
    if (!measuring_)
        measuring_.reset(CreateCompatibleDC(nullptr));
    if (!measuring_)
        return 0;
    HFONT font = Font(bold);
    if (measuringFont_ != font) {
        SelectObject(measuring_.get(), font);
        measuringFont_ = font;
    }
    SIZE size{};
    if (Texts() == TextEncoding::Utf8) {
        const std::wstring wide = WideFromUtf8(text);
        GetTextExtentPoint32W(measuring_.get(), wide.c_str(), static_cast<int>(wide.size()), &size);
    } else {
        GetTextExtentPoint32A(measuring_.get(), text.data(), static_cast<int>(text.size()), &size);
    }
    return size.cx;
}

int FormImpl::Scale(int pixels) const {
    return MulDiv(pixels, application_.Dpi(), 96);
}

void FormImpl::Show() {
    HWND window = window_.get();
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    if (!IsWindowVisible(window)) {
        if (!placed_) {
            Place();
            placed_ = true;
        }
        if (OnShow)
            Guarded(OnShow);
        ShowWindow(window, SW_SHOW);
    }
    if (GetForegroundWindow() != window)
        SetForegroundWindow(window);
}

bool FormImpl::Visible() const {
    return IsWindowVisible(window_.get()) != FALSE;
}

void FormImpl::Close() {
    SendMessageA(window_.get(), WM_CLOSE, 0, 0);
}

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

void FormImpl::Guarded(const std::function<void()>& handler) {
    application_.Guarded(handler);
}

int FormImpl::HelpContextAt(WindowHandle window) const {
    for (HWND w = window; w && w != window_.get(); w = GetParent(w)) {
        const Control* control = ControlOf(w);
        if (control && control->HelpContext() != 0)
            return control->HelpContext();
    }
    return helpContext_;
}

WindowHolder* FormImpl::HolderOf(WindowHandle window) const {
    Control* control = ControlOf(window);
    return control ? dynamic_cast<WindowHolder*>(control) : nullptr;
}

Control* FormImpl::ControlOf(WindowHandle window) const {
    const auto found = byWindow_.find(window);
    return found == byWindow_.end() ? nullptr : found->second;
}

void FormImpl::FocusEntered(Control& control) {
    if (lastFocused_ == &control)
        return;
    lastFocused_ = &control;
    if (WindowHolder* holder = dynamic_cast<WindowHolder*>(&control))
        holder->Entered();
}

void FormImpl::Align(WindowHandle container) {
    if (Control* control = ControlOf(container);
        control && control->Kind() == ControlKind::PageControl)
        FillWithPages(*control);
    const auto found = aligned_.find(container);
    if (found == aligned_.end())
        return;
    RECT free;
    GetClientRect(container, &free);
    for (HWND w : found->second.first) {
        RECT r;
        GetWindowRect(w, &r);
        const int height = r.bottom - r.top;
        MoveUnlessThere(w, free.left, free.bottom - height, free.right - free.left, height, true);
        free.bottom -= height;
    }
    if (HWND client = found->second.second)
        MoveUnlessThere(client, free.left, free.top, free.right - free.left,
                        std::max<LONG>(0, free.bottom - free.top), true);
}

FormImpl::Corner FormImpl::FrameCorner(int width, int height) const {
    // The monitor the designed corner falls on; a centred window goes on
    // the primary one.
    const int x = placement_ == Placement::Designed ? Scale(left_) : 0;
    const int y = placement_ == Placement::Designed ? Scale(top_) : 0;
    const RECT area = WorkAreaFor(RECT{x, y, x + std::max(width, 1), y + std::max(height, 1)});
    const ScreenPoint place =
        PlaceFrame(placement_, {x, y}, width, height,
                   {area.left, area.top, area.right - area.left, area.bottom - area.top});
    return {place.x, place.y};
}

void FormImpl::Place() {
    HWND window = window_.get();
    RECT frame;
    GetWindowRect(window, &frame);
    const Corner place = FrameCorner(frame.right - frame.left, frame.bottom - frame.top);
    // Made there, as it mostly is: a move that changes nothing still costs a
    // round trip.
    if (place.x != frame.left || place.y != frame.top)
        SetWindowPos(window, nullptr, place.x, place.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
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

void FormImpl::NextControl(std::uintptr_t wParam, std::intptr_t lParam) {
    HWND window = window_.get();
    HWND target = nullptr;
    if (LOWORD(lParam)) {
        target = reinterpret_cast<HWND>(wParam);
    } else {
        HWND focus = GetFocus();
        if (focus && !IsChild(window, focus))
            focus = nullptr;
        target = GetNextDlgTabItem(window, focus, wParam != 0);
    }
    if (!target)
        return;
    SetFocus(target);
    // As the system's dialogs do: a one-line box entered by the keyboard has
    // its text selected. A multi-line one keeps its place in the text; what
    // entering it does is its handler's business.
    const Control* control = ControlOf(target);
    if (control && control->Kind() == ControlKind::Edit)
        SendMessageA(target, EM_SETSEL, 0, -1);
}

void FormImpl::FocusFirst() {
    if (HWND first = GetNextDlgTabItem(window_.get(), nullptr, FALSE))
        NextControl(reinterpret_cast<std::uintptr_t>(first), TRUE);
}

std::intptr_t FormImpl::Handle(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                               bool& handled) {
    handled = true;
    switch (message) {
    case WM_COMMAND:
        // Without a control it is the keyboard handling's Enter or Escape:
        // no button is the default one, and Escape presses the cancel
        // button where the window has one, as a click would.
        if (WindowHolder* holder = HolderOf(reinterpret_cast<HWND>(lParam)))
            holder->Notified(HIWORD(wParam));
        else if (lParam == 0 && LOWORD(wParam) == IDCANCEL && cancelButton_ &&
                 IsWindowVisible(cancelButton_) && IsWindowEnabled(cancelButton_))
            SendMessageA(cancelButton_, BM_CLICK, 0, 0);
        return 0;
    case DM_GETDEFID:
        return 0;
    case WM_NEXTDLGCTL:
        NextControl(wParam, lParam);
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN: {
        HWND child = reinterpret_cast<HWND>(lParam);
        const Control* control = ControlOf(child);
        if (!control)
            break;
        HDC dc = reinterpret_cast<HDC>(wParam);
        const bool box =
            control->Kind() == ControlKind::Edit || control->Kind() == ControlKind::Memo;
        const Color color = HolderOf(child)->TextColor();
        const int background = box ? COLOR_WINDOW : COLOR_BTNFACE;
        if (color != Color::Inherit && IsWindowEnabled(child))
            SetTextColor(dc, ReadableColorRef(color, GetSysColor(background)));
        SetBkColor(dc, GetSysColor(background));
        // Labels stand on their container, a group box's frame included.
        if (!box)
            SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<std::intptr_t>(GetSysColorBrush(background));
    }
    case WM_HELP: {
        // Plain F1 only: with Shift or Ctrl the key means something else.
        if (GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0)
            return TRUE;
        const auto* info = reinterpret_cast<const HELPINFO*>(lParam);
        HWND from = info && info->iContextType == HELPINFO_WINDOW
                        ? static_cast<HWND>(info->hItemHandle)
                        : GetFocus();
        const int context = HelpContextAt(from);
        if (context != 0)
            Guarded([this, context] { application_.HelpCommand(HelpContextCommand, context); });
        return TRUE;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) {
            // The focus goes back to the control that had it last.
            HWND last =
                lastFocused_ ? dynamic_cast<WindowHolder&>(*lastFocused_).Window() : nullptr;
            if (last && IsWindowVisible(last) && IsWindowEnabled(last))
                SetFocus(last);
            else
                FocusFirst();
        }
        return 0;
    case WM_SIZE:
        Align(window_.get());
        break;
    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMaxTrackSize.x = std::max<LONG>(limits->ptMaxTrackSize.x, frameSize_.cx);
        limits->ptMaxTrackSize.y = std::max<LONG>(limits->ptMaxTrackSize.y, frameSize_.cy);
        return 0;
    }
    case AlignMessage:
        Align(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_CLOSE:
        CloseRequested();
        return 0;
    case WM_GETOBJECT: {
        std::intptr_t result = 0;
        if (windowAccessible_.role != 0 &&
            AnswerGetObject(window_.get(), wParam, lParam, windowAccessible_, result))
            return result;
        break;
    }
    default:
        break;
    }
    handled = false;
    return 0;
}

WindowHandle WindowOf(Form& form) {
    return dynamic_cast<FormImpl&>(form).Window();
}

WindowHandle WindowOf(Control& control) {
    return dynamic_cast<WindowHolder&>(control).Window();
}

Form* FormOfWindow(WindowHandle window) {
    // Room for the longer name and one more character, so that a longer
    // name of another class does not pass for ours cut short.
    char name[sizeof WideFormClassName + 1] = {};
    if (!window || !GetClassNameA(window, name, sizeof name) ||
        (std::string_view{name} != FormClass && std::string_view{name} != WideFormClassName))
        return nullptr;
    return reinterpret_cast<FormImpl*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

Control* ControlOfWindow(Form& form, WindowHandle window) {
    return dynamic_cast<FormImpl&>(form).ControlOf(window);
}

TextEncoding TextsOf(Form& form) {
    return dynamic_cast<FormImpl&>(form).Texts();
}

bool RunsModally(Form& form) {
    return dynamic_cast<FormImpl&>(form).RunsModally();
}

bool ModalToTheMainWindowOnly(Form& form) {
    auto& impl = dynamic_cast<FormImpl&>(form);
    return impl.RunsModally() && impl.Application().MainForm() != &impl;
}

bool MadeBoldFont(Form& form) {
    return dynamic_cast<FormImpl&>(form).MadeBoldFont();
}

} // namespace toolkit::win32

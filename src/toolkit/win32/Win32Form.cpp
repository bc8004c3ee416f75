// A form: its window made from the description, its controls built and found, shown.
// clang-format off
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// clang-format on

#include "toolkit/win32/Win32Form.h"

#include "toolkit/BackendCommon.h"
#include "toolkit/win32/CreationOrder.h"
#include "toolkit/win32/FormClass.h"
#include "toolkit/win32/WideText.h"
#include "toolkit/win32/Win32Access.h"
#include "toolkit/win32/Win32Application.h"
#include "toolkit/win32/Win32Controls.h"
#include "toolkit/win32/Win32Text.h"

#include <stdexcept>

namespace toolkit::win32 {
namespace {

// Neither style has WS_VISIBLE, so the window is made hidden and Show decides when it appears. A
// dialog differs only in having no minimize and maximize boxes.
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

} // namespace

// The fitting comes first, as the window's size is worked out from it, and Build comes last, as
// the controls need their parent window. If a step throws after the window is made, the destructor
// does not run, but the members' own destructors still release it.
FormImpl::FormImpl(ApplicationImpl& application, const FormDescription& description)
    : application_(application), name_(description.name), caption_(description.caption),
      texts_(description.texts), helpContext_(description.helpContext),
      placement_(description.placement), left_(description.left), top_(description.top),
      fontPixels_(description.fontPixels) {
    // A faulty description makes no window at all.
    CheckDescription(description);

    const FittedForm fitted = Fit(description);

    const DWORD style = StyleFor(description.border);
    const DWORD exStyle = ExStyleFor(description.border);
    // AdjustWindowRectEx grows the rectangle outward from the client area, so left and top turn
    // negative and only the differences count. With borders of 8 and a top of 31, a client area of
    // 400 by 300 becomes -8, -31, 408, 308, a frame of 416 by 339. FALSE stands for no menu bar.
    RECT frame{0, 0, fitted.clientWidth, fitted.clientHeight};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    // The caption goes with the window, as SetTextOf would set it: up to a
    // NUL.
    const std::string caption = caption_.substr(0, caption_.find('\0'));
    // Made where it will first show, unless the screen changes before then.
    const Corner place = FrameCorner(frame.right - frame.left, frame.bottom - frame.top);
    // The W or A call goes with the matching window class, so the text encoding is settled for the
    // window's whole life. The last argument hands this object to the window procedure with the
    // creation messages. Those arrive before the call returns, while window_ is still empty.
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
    // SetWindowPos sends its messages before it returns, so frameSize_ is filled in before it is
    // called.
    RECT made;
    GetWindowRect(window, &made);
    if (made.right - made.left != frameSize_.cx || made.bottom - made.top != frameSize_.cy)
        SetWindowPos(window, nullptr, 0, 0, frameSize_.cx, frameSize_.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(Font(false)), FALSE);
    Build(description);
}

// The window goes while the rest of the object is still whole, as destroying it sends messages to
// the window procedure and to the children's.
FormImpl::~FormImpl() {
    window_.reset();
}

// Makes the controls in one pass, then groups and aligns them in later passes that need every
// child to exist. CreationOrder has to put a container before what it holds: the lookups by
// container name throw otherwise.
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
        // The reference stays good while other parents are added, as inserting into a std::map
        // moves no entries.
        std::vector<HWND>& siblings = children[parent];
        if (!d->labelledBy.empty())
            if (HWND namer =
                    NameFor(description, *d, parent, siblings.empty() ? nullptr : siblings.back()))
                siblings.push_back(namer);
        // A hidden label just made counts as the last sibling but is no control in byWindow_.
        // After a radio button and such a label, none is false and lastIsRadio is false too.
        const Control* last = siblings.empty() ? nullptr : ControlOf(siblings.back());
        const Siblings before{.none = siblings.empty(),
                              .lastIsRadio = last && last->Kind() == ControlKind::RadioButton};
        auto control = BuildControl(*this, *d, parent, id++, inherited, before);
        HWND window = dynamic_cast<WindowHolder&>(*control).Window();
        siblings.push_back(window);
        colors.emplace(d->name, dynamic_cast<WindowHolder&>(*control).TextColor());
        // A page goes to its page control and its own align is not looked at. Bottom controls
        // gather in creation order; of several Client controls in one container, the last one made
        // takes the place.
        if (container && container->Kind() == ControlKind::PageControl)
            AddPage(*container, dynamic_cast<TabSheet&>(*control));
        else if (d->align == Align::Bottom)
            aligned_[parent].first.push_back(window);
        else if (d->align == Align::Client)
            aligned_[parent].second = window;
        // The first button marked cancel wins; the mark on another kind of control has no effect.
        if (d->cancel && d->kind == ControlKind::Button && !cancelButton_)
            cancelButton_ = window;
        // The maps hold plain pointers, taken before the move below empties control. The object
        // itself stays where it is, so they hold as long as controls_ owns it.
        byName_.emplace(d->name, control.get());
        byWindow_.emplace(window, control.get());
        controls_.push_back(std::move(control));
    }
    MarkGroups(children[window_.get()]);
    for (const auto& control : controls_)
        if (HoldsControls(control->Kind()))
            MarkGroups(children[dynamic_cast<WindowHolder&>(*control).Window()]);
    // The form goes first and then the containers in creation order, so an outer container has its
    // final size before those inside it are aligned to theirs.
    Align(window_.get());
    for (const auto& control : controls_)
        if (HoldsControls(control->Kind()))
            Align(dynamic_cast<WindowHolder&>(*control).Window());
    TellScreenReaders(description);
}

Control& FormImpl::Find(std::string_view name) {
    return FindControl(byName_, name_, name);
}

// caption_ keeps the whole text even where the window shows less: of "a", a NUL and "b", the title
// bar has only "a" while Caption returns all three.
void FormImpl::SetCaption(std::string_view caption) {
    caption_ = caption;
    SetTextOf(window_.get(), caption_, texts_);
}

void FormImpl::Show() {
    HWND window = window_.get();
    if (IsIconic(window))
        ShowWindow(window, SW_RESTORE);
    // A minimized window still counts as visible, so restoring one does not run OnShow. The
    // handler runs each time a hidden form is shown, before the window appears, so what it changes
    // is there from the first painting.
    if (!IsWindowVisible(window)) {
        // Placed only once: a form hidden and shown again comes back where the user left it.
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

// SendMessageA returns only after the window procedure has dealt with the request, the same
// message the title bar's close button leads to.
void FormImpl::Close() {
    SendMessageA(window_.get(), WM_CLOSE, 0, 0);
}

void FormImpl::Guarded(const std::function<void()>& handler) {
    application_.Guarded(handler);
}

// Zero means no context of its own. An edit with 0 in a panel with 12 gives 12; if the panel has 0
// too, the form's is given. Windows that are no control of the form are passed over, and a null
// window gives the form's at once.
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

// Only the exact window of a control is found; a window nested inside it, or a hidden label, gives
// null.
Control* FormImpl::ControlOf(WindowHandle window) const {
    const auto found = byWindow_.find(window);
    return found == byWindow_.end() ? nullptr : found->second;
}

// Focus that comes back to the same control, as after a switch to another program, is no entry.
// The control is noted before Entered runs, so a focus change made in there is compared with the
// right one.
void FormImpl::FocusEntered(Control& control) {
    if (lastFocused_ == &control)
        return;
    lastFocused_ = &control;
    if (WindowHolder* holder = dynamic_cast<WindowHolder*>(&control))
        holder->Entered();
}

// The casts to a reference here and below throw std::bad_cast for an object that is not of this
// backend.
WindowHandle WindowOf(Form& form) {
    return dynamic_cast<FormImpl&>(form).Window();
}

WindowHandle WindowOf(Control& control) {
    return dynamic_cast<WindowHolder&>(control).Window();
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

// False for the main form even while it runs modally, as there is then no main window behind it to
// hold back.
bool ModalToTheMainWindowOnly(Form& form) {
    auto& impl = dynamic_cast<FormImpl&>(form);
    return impl.RunsModally() && impl.Application().MainForm() != &impl;
}

bool MadeBoldFont(Form& form) {
    return dynamic_cast<FormImpl&>(form).MadeBoldFont();
}

} // namespace toolkit::win32

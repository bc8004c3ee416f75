// What a screen reader is told of a form's controls beyond the system's own objects.
// clang-format off
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <oleacc.h>
// clang-format on

#include "toolkit/BackendCommon.h"
#include "toolkit/win32/WideText.h"
#include "toolkit/win32/Win32Controls.h"
#include "toolkit/win32/Win32Form.h"
#include "toolkit/win32/Win32Text.h"

#include <algorithm>
#include <stdexcept>

namespace toolkit::win32 {

// The system names a text box after the label before it (NameFor) and a
// button by its caption; a panel gets no name that way, nor a radio button
// the question its group answers, and the system's object says nothing of a
// panel being one.
void FormImpl::TellScreenReaders(const FormDescription& description) {
    const auto textOf = [&](const std::string& name) {
        const auto found =
            std::find_if(description.controls.begin(), description.controls.end(),
                         [&](const ControlDescription& other) { return other.name == name; });
        if (found == description.controls.end() || !HasNamingText(found->kind))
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
    return WideFromAnsi(text.substr(0, text.find('\0')));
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

} // namespace toolkit::win32

#pragma once

#include "toolkit/BackendCommon.h"
#include "toolkit/FormFitting.h"
#include "toolkit/Toolkit.h"
#include "toolkit/win32/Handles.h"
#include "toolkit/win32/Win32Accessible.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace toolkit::win32 {

class ApplicationImpl;
class WindowHolder;

// The window class of the forms' own windows, registered while an
// application object lives.
void RegisterFormClass();
void UnregisterFormClass();

class FormImpl final : public Form {
public:
    FormImpl(ApplicationImpl& application, const FormDescription& description);
    ~FormImpl() override;
    FormImpl(const FormImpl&) = delete;
    FormImpl& operator=(const FormImpl&) = delete;

    [[nodiscard]] const std::string& Name() const override { return name_; }
    [[nodiscard]] Control& Find(std::string_view name) override;
    [[nodiscard]] std::string Caption() const override { return caption_; }
    void SetCaption(std::string_view caption) override;
    [[nodiscard]] int HelpContext() const override { return helpContext_; }
    void SetHelpContext(int context) override { helpContext_ = context; }
    void Show() override;
    [[nodiscard]] bool Visible() const override;
    void Close() override;
    int ShowModal() override;
    void SetModalResult(int result) override;
    [[nodiscard]] bool RunsModally() const { return inModal_; }
    // What the bytes of its texts and its controls' texts mean.
    [[nodiscard]] TextEncoding Texts() const { return texts_; }

    [[nodiscard]] WindowHandle Window() const { return window_.get(); }
    [[nodiscard]] ApplicationImpl& Application() const { return application_; }
    void Guarded(const std::function<void()>& handler);
    // The help context F1 asks for with window focused: that of the nearest
    // control, from window outward, or of the form, that has one.
    [[nodiscard]] int HelpContextAt(WindowHandle window) const;
    [[nodiscard]] WindowHolder* HolderOf(WindowHandle window) const;
    [[nodiscard]] Control* ControlOf(WindowHandle window) const;
    // A control's text is now this; the names it gives follow it.
    void TextChanged(const Control& control, std::string_view text);
    // A screen reader is told the window is a dialog, not a plain window.
    void MarkAsDialog();
    // A screen reader calls control so from now on, whatever labels it
    // otherwise.
    void NameControl(WindowHandle control, std::string_view name);
    // A control of this form received the focus.
    void FocusEntered(Control& control);
    // The container's aligned controls fill it again.
    void Align(WindowHandle container);
    // The form's font, or its bold face, made the first time a control asks
    // for it: most forms have no bold text.
    [[nodiscard]] FontHandle Font(bool bold) const;
    // The designer's face at the size asked, or its scalable twin where
    // the face cannot be drawn at that size.
    [[nodiscard]] static FontHandle MakeFont(int pixels, bool bold);
    [[nodiscard]] bool MadeBoldFont() const { return boldFont_ != nullptr; }
    // The width a one-line text takes in the form's font.
    [[nodiscard]] int TextWidth(std::string_view text, bool bold) const;
    // Designed pixels, at 96 dots per inch, in the screen's.
    [[nodiscard]] int Scale(int pixels) const;
    // A control's place in its container, in the screen's pixels, as the
    // form was fitted around its texts.
    [[nodiscard]] const Bounds& PlaceOf(const ControlDescription& control) const;

    // The window procedure's work; forwarded here from the containers too.
    // Sets handled when the message is answered with the result.
    std::intptr_t Handle(unsigned message, std::uintptr_t wParam, std::intptr_t lParam,
                         bool& handled);

private:
    [[nodiscard]] FittedForm Fit(const FormDescription& description);
    void Build(const FormDescription& description);
    // The hidden label made to name the control, if one is; madeLast is the
    // window made last on parent.
    WindowHandle NameFor(const FormDescription& description, const ControlDescription& d,
                         WindowHandle parent, WindowHandle madeLast);
    void MarkGroups(const std::vector<WindowHandle>& children);
    void TellScreenReaders(const FormDescription& description);
    [[nodiscard]] std::wstring WideOf(std::string_view text) const;
    // Where the frame's outer corner goes when the form first shows.
    struct Corner {
        int x;
        int y;
    };
    [[nodiscard]] Corner FrameCorner(int width, int height) const;
    void Place();
    void CloseRequested();
    void NextControl(std::uintptr_t wParam, std::intptr_t lParam);
    void FocusFirst();

    ApplicationImpl& application_;
    std::string name_;
    std::string caption_;
    TextEncoding texts_;
    int helpContext_;
    Placement placement_;
    int left_;
    int top_;
    bool placed_ = false;
    struct {
        long cx = 0;
        long cy = 0;
    } frameSize_; // as fitted, which the system must not cut to the screen
    int modalResult_ = 0;
    bool inModal_ = false;
    Control* lastFocused_ = nullptr;      // the control that had the focus last
    WindowHandle cancelButton_ = nullptr; // Escape presses it
    std::vector<std::unique_ptr<Control>> controls_;
    ControlsByName byName_;
    std::map<WindowHandle, Control*> byWindow_;
    // Where each control stands, by its name.
    std::map<std::string, Bounds, std::less<>> fittedPlaces_;
    // The hidden labels that give a box the text of the control that
    // describes it, by that control's name.
    std::multimap<std::string, WindowHandle, std::less<>> namers_;
    // What a screen reader is told beyond the system's own objects: of the
    // window itself, and of the controls whose description says more.
    AccessibleOverride windowAccessible_;
    std::vector<std::unique_ptr<AccessibleOverride>> controlAccessible_;
    // The hidden labels NameControl made, by the window they name.
    std::map<WindowHandle, WindowHandle> ownNames_;
    // For each container, its controls aligned to the bottom and the one
    // that fills the rest.
    std::map<WindowHandle, std::pair<std::vector<WindowHandle>, WindowHandle>> aligned_;
    int fontPixels_;
    mutable UniqueFont font_;
    mutable UniqueFont boldFont_;
    // One for every text the form measures: a window's own costs the
    // system a round trip to lend and more to set up with a font each time.
    mutable UniqueDeviceContext measuring_;
    mutable FontHandle measuringFont_ = nullptr;
    // Declared last: the window and its children go first.
    UniqueWindow window_;
};

} // namespace toolkit::win32

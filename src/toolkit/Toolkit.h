#pragma once

#include "toolkit/FormDescription.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

// The few window operations the forms use. A backend (qt/, win32/)
// implements them; handlers run on the one user-interface thread, and an
// exception escaping a handler is shown in the application's error box while
// the loop goes on.
namespace toolkit {

class Control {
public:
    virtual ~Control() = default;
    [[nodiscard]] virtual const std::string& Name() const = 0;
    [[nodiscard]] virtual ControlKind Kind() const = 0;
    [[nodiscard]] virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetFocus() = 0;
    [[nodiscard]] virtual bool Focused() const = 0;
    [[nodiscard]] virtual int HelpContext() const = 0;
    virtual void SetHelpContext(int context) = 0;
};

// Controls with a caption or a text: labels, edits, buttons, check boxes,
// radio buttons, group boxes, memos.
class TextControl : public Control {
public:
    [[nodiscard]] virtual std::string Text() const = 0;
    virtual void SetText(std::string_view text) = 0;
};

class Button : public TextControl {
public:
    std::function<void()> OnClick;
};

// Check boxes and radio buttons: a caption and a state.
class Checkable : public TextControl {
public:
    [[nodiscard]] virtual bool Checked() const = 0;
    virtual void SetChecked(bool checked) = 0;
};

// The kinds below add nothing to their interface; each is a type of its own
// so that Form::Get can tell, say, an edit from a label.
class CheckBox : public Checkable {};
class RadioButton : public Checkable {};
class Edit : public TextControl {};
class Label : public TextControl {};
class GroupBox : public TextControl {};

class Memo : public TextControl {
public:
    // Text() gives back exactly what SetText() was given, line ends included.
    virtual void SelectAll() = 0;
    // The selection, as plain text with the text's own line ends.
    [[nodiscard]] virtual std::string SelectedText() const = 0;
    // Puts the selection on the clipboard; false when the clipboard could
    // not be had (another program kept it), nothing copied. An empty
    // selection copies nothing and is no failure.
    [[nodiscard]] virtual bool CopyToClipboard() = 0;
    // What a screen reader calls the box, for a box whose subject changes
    // with its text (the topic a viewer shows).
    virtual void SetAccessibleName(std::string_view name) = 0;
    std::function<void()> OnEnter; // the memo received the focus
};

class TabSheet : public Control {};
class Panel : public Control {};

class PageControl : public Control {
public:
    [[nodiscard]] virtual TabSheet& ActivePage() const = 0;
    virtual void SetActivePage(TabSheet& page) = 0;
};

// The kind of control each type stands for; Form::Get checks it.
template <typename T> struct KindOf;
template <ControlKind K> using IsKind = std::integral_constant<ControlKind, K>;
template <> struct KindOf<PageControl> : IsKind<ControlKind::PageControl> {};
template <> struct KindOf<TabSheet> : IsKind<ControlKind::TabSheet> {};
template <> struct KindOf<GroupBox> : IsKind<ControlKind::GroupBox> {};
template <> struct KindOf<Panel> : IsKind<ControlKind::Panel> {};
template <> struct KindOf<Label> : IsKind<ControlKind::Label> {};
template <> struct KindOf<Edit> : IsKind<ControlKind::Edit> {};
template <> struct KindOf<Memo> : IsKind<ControlKind::Memo> {};
template <> struct KindOf<CheckBox> : IsKind<ControlKind::CheckBox> {};
template <> struct KindOf<RadioButton> : IsKind<ControlKind::RadioButton> {};
template <> struct KindOf<Button> : IsKind<ControlKind::Button> {};

inline constexpr int ModalResultOk = 1;
inline constexpr int ModalResultCancel = 2;

class Form {
public:
    virtual ~Form() = default;
    [[nodiscard]] virtual const std::string& Name() const = 0;
    // The control of that name; throws std::out_of_range when there is none.
    [[nodiscard]] virtual Control& Find(std::string_view name) = 0;
    // The control of that name and of the kind T stands for (KindOf); throws
    // std::out_of_range when there is none or it is of another kind.
    template <typename T> [[nodiscard]] T& Get(std::string_view name) {
        Control& control = Find(name);
        T* typed = control.Kind() == KindOf<T>::value ? dynamic_cast<T*>(&control) : nullptr;
        if (!typed)
            throw std::out_of_range(Name() + ": " + std::string{name} +
                                    " is a control of another kind");
        return *typed;
    }
    [[nodiscard]] virtual std::string Caption() const = 0;
    virtual void SetCaption(std::string_view caption) = 0;
    [[nodiscard]] virtual int HelpContext() const = 0;
    virtual void SetHelpContext(int context) = 0;
    virtual void Show() = 0; // shows and raises
    [[nodiscard]] virtual bool Visible() const = 0;
    virtual void Close() = 0;
    // Shows the window modally to the main window and returns its modal
    // result; the close box gives ModalResultCancel.
    virtual int ShowModal() = 0;
    virtual void SetModalResult(int result) = 0;
    std::function<void()> OnShow; // each time, before it becomes visible
};

enum class MessageIcon { None, Warning };

// The help engine's command for "show this topic".
inline constexpr int HelpContextCommand = 1;

class Application {
public:
    virtual ~Application() = default;
    [[nodiscard]] virtual std::string Title() const = 0;
    virtual void SetTitle(std::string_view title) = 0;
    [[nodiscard]] virtual std::string HelpFile() const = 0;
    virtual void SetHelpFile(std::string_view helpFile) = 0;
    // Builds a window, hidden. The first one made is the main window: closing
    // it ends Run().
    virtual Form& CreateForm(const FormDescription& description) = 0;
    virtual void Run() = 0;
    virtual void Terminate() = 0;
    // Asks the help engine (SetHelpHandler) for a topic of the help file;
    // the F1 key comes here too, with the context of the focused control's
    // nearest container that has one. Without a handler (an empty one set)
    // nothing happens.
    virtual void HelpCommand(int command, int context) = 0;
    using HelpHandler = std::function<void(const std::string& helpFile, int context)>;
    virtual void SetHelpHandler(HelpHandler handler) = 0;
    // The error box: the title as caption, the message as text, one OK.
    virtual void ShowException(const std::exception& error) = 0;
    // A modal message with one OK button, owned by owner.
    virtual void ShowMessage(Form& owner, std::string_view text, std::string_view caption,
                             MessageIcon icon) = 0;
    // The chooser of a file to open. Accepts a name typed for a file that does
    // not exist. initialFile is where it starts; nothing when cancelled.
    [[nodiscard]] virtual std::optional<std::string>
    ChooseFileToOpen(Form& owner, std::string_view title, std::string_view filter,
                     std::string_view initialFile) = 0;
};

// The backend's application object. Made once, before any window.
[[nodiscard]] std::unique_ptr<Application> CreateApplication(int& argc, char** argv);

} // namespace toolkit

#include "toolkit/qt/QtControls.h"

#include "toolkit/ReadableColor.h"
#include "toolkit/qt/MemoText.h"
#include "toolkit/qt/QtAccessibility.h"
#include "toolkit/qt/QtForm.h"
#include "toolkit/qt/QtText.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QShortcutEvent>
#include <QStackedWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>

namespace toolkit::qt {
namespace {

QColor ToQColor(Rgb c) {
    return QColor(c.red, c.green, c.blue);
}

Rgb ToRgb(const QColor& c) {
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())};
}

// The colour of the text a control writes on the window, which the controls
// inside it take as well unless they have one of their own. Buttons and
// text boxes keep the desktop's own colours: the style paints their faces
// in shades of its own that no fixed colour can be matched against. Made
// again whenever the colours around it change, so that a desktop turning
// dark while the program runs keeps it readable. Only the enabled look
// changes: a disabled control keeps the grey that tells it is.
class TextColor final : public QObject {
public:
    TextColor(QWidget* widget, Color color) : QObject(widget), widget_(widget), color_(color) {
        Apply();
        widget_->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::PaletteChange)
            Apply();
        return false;
    }

private:
    void Apply() {
        const QPalette now = widget_->palette();
        const std::optional<Rgb> fixed = FixedRgb(color_);
        const Rgb designed =
            fixed ? *fixed
                  : ToRgb(QApplication::palette().color(QPalette::Active, QPalette::WindowText));
        QPalette own;
        bool changed = !applied_;
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            const QColor readable =
                ToQColor(ReadableOn(designed, ToRgb(now.color(group, QPalette::Window))));
            own.setColor(group, QPalette::WindowText, readable);
            changed = changed || now.color(group, QPalette::WindowText) != readable;
        }
        // Setting the same colours again would only bring it back here.
        if (changed)
            widget_->setPalette(own);
        applied_ = true;
    }

    QWidget* widget_;
    Color color_;
    bool applied_ = false;
};

void ApplyColor(QWidget* widget, Color color) {
    if (color != Color::Inherit)
        new TextColor(widget, color); // the widget owns it
}

// Only the weight is set, so the family and size still come from the window.
void ApplyBold(QWidget* widget, bool bold) {
    if (!bold)
        return;
    QFont font;
    font.setBold(true);
    widget->setFont(font);
}

// A tab sheet or a panel: there to hold controls.
template <typename Interface> class PlainControl final : public QtControl<Interface> {
public:
    using QtControl<Interface>::QtControl;
};

// A label that tells when its font changes, as it does when the window's
// font is set after the label was made.
class FittingLabel final : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> onFontChange;

protected:
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange && onFontChange)
            onFontChange();
    }
};

class LabelControl final : public QtControl<Label> {
public:
    LabelControl(const ControlDescription& d, FittingLabel* label)
        : QtControl(d, label), label_(label), designedWidth_(d.bounds.width) {
        // Shown as written: an "&" is no access key and no text is markup.
        label_->setTextFormat(Qt::PlainText);
        label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label_->setWordWrap(d.wordWrap);
        label_->setFocusPolicy(Qt::NoFocus);
        label_->onFontChange = [this] {
            Fit();
        };
        SetText(d.text);
    }
    [[nodiscard]] std::string Text() const override { return ToUtf8(label_->text()); }
    void SetText(std::string_view text) override {
        label_->setText(FromUtf8(text));
        Fit();
    }
    // The fitted width is the least it keeps from now on.
    void Place(const Bounds& b) override {
        designedWidth_ = b.width;
        label_->setGeometry(b.left, b.top, b.width, b.height);
        Fit();
    }

private:
    // A one-line label grows to show its whole text, as labels sized to
    // their text in the designer's font do when the font here is wider; it
    // never gets narrower than designed.
    void Fit() {
        if (label_->wordWrap())
            return;
        label_->resize(std::max(designedWidth_, label_->sizeHint().width()), label_->height());
    }

    FittingLabel* label_;
    int designedWidth_;
};

class EditControl final : public QtControl<Edit> {
public:
    EditControl(const ControlDescription& d, QLineEdit* edit) : QtControl(d, edit), edit_(edit) {
        edit_->setMaxLength(std::numeric_limits<int>::max());
        edit_->setReadOnly(d.readOnly);
        edit_->setFocusPolicy(Qt::StrongFocus);
        SetText(d.text);
    }
    [[nodiscard]] std::string Text() const override { return ToUtf8(edit_->text()); }
    void SetText(std::string_view text) override { edit_->setText(FromUtf8(text)); }

private:
    QLineEdit* edit_;
};

class GroupBoxControl final : public QtControl<GroupBox> {
public:
    GroupBoxControl(const ControlDescription& d, QGroupBox* box) : QtControl(d, box), box_(box) {
        box_->setFocusPolicy(Qt::NoFocus);
        SetText(d.text);
    }
    [[nodiscard]] std::string Text() const override { return ToUtf8(box_->title()); }
    void SetText(std::string_view text) override { box_->setTitle(FromUtf8(text)); }

private:
    QGroupBox* box_;
};

// A check box or a radio button.
template <typename Interface> class CheckControl final : public QtControl<Interface> {
public:
    CheckControl(const ControlDescription& d, QAbstractButton* button)
        : QtControl<Interface>(d, button), button_(button) {
        SetText(d.text);
        SetChecked(d.checked);
        if (qobject_cast<QRadioButton*>(button_)) {
            // Tab reaches only the selected radio button of a container, the
            // arrow keys move between them.
            const auto follow = [b = button_](bool checked) {
                b->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
            };
            follow(button_->isChecked());
            QObject::connect(button_, &QAbstractButton::toggled, button_, follow);
        } else {
            button_->setFocusPolicy(Qt::StrongFocus);
        }
    }
    [[nodiscard]] std::string Text() const override { return ToUtf8(button_->text()); }
    void SetText(std::string_view text) override { button_->setText(FromUtf8(text)); }
    [[nodiscard]] bool Checked() const override { return button_->isChecked(); }
    void SetChecked(bool checked) override {
        // Qt keeps the selected button of an exclusive set from being cleared
        // directly; the program may clear it.
        const bool exclusive = button_->autoExclusive();
        if (!checked && exclusive)
            button_->setAutoExclusive(false);
        button_->setChecked(checked);
        button_->setAutoExclusive(exclusive);
    }

private:
    QAbstractButton* button_;
};

class ButtonWidget final : public QPushButton {
public:
    explicit ButtonWidget(QWidget* parent) : QPushButton(parent) {
        // No button is a default button: Enter has no meaning of its own in
        // a window.
        setAutoDefault(false);
        setDefault(false);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    // The access key presses the button at once. Qt would show the press
    // for a moment and only then click, so that a key pressed right after,
    // such as F1 for the page that button shows, would still find the
    // window as it was.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Shortcut) {
            const auto* shortcut = static_cast<QShortcutEvent*>(event);
            if (!shortcut->isAmbiguous() && shortcut->key() == this->shortcut()) {
                click();
                return true;
            }
        }
        return QPushButton::event(event);
    }
    // Enter presses the focused button, as Space does.
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
        if (enter && modifiers == Qt::NoModifier) {
            event->accept();
            if (!event->isAutoRepeat())
                click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

class ButtonControl final : public QtControl<Button> {
public:
    ButtonControl(FormImpl& form, const ControlDescription& d, ButtonWidget* button)
        : QtControl(d, button), button_(button), modalResult_(d.modalResult) {
        SetText(d.text);
        if (d.cancel) {
            auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), button_);
            escape->setContext(Qt::WindowShortcut);
            QObject::connect(escape, &QShortcut::activated, button_, &QAbstractButton::click);
        }
        QObject::connect(button_, &QAbstractButton::clicked, button_, [this, &form] {
            // The result goes to the window first, then the handler runs,
            // and the modal run ends once the click is done.
            if (modalResult_ != 0)
                form.SetModalResult(modalResult_);
            if (OnClick)
                form.Guarded(OnClick);
        });
    }
    [[nodiscard]] std::string Text() const override { return ToUtf8(button_->text()); }
    void SetText(std::string_view text) override { button_->setText(FromUtf8(text)); }

private:
    ButtonWidget* button_;
    int modalResult_;
};

class MemoWidget final : public QPlainTextEdit {
public:
    explicit MemoWidget(QWidget* parent) : QPlainTextEdit(parent) {}
    std::function<void()> entered;
    std::function<std::string()> selection; // the selected bytes of the text

protected:
    // What the user copies (Ctrl+C) or drags is the text's own, line ends
    // included, as CopyToClipboard gives it.
    QMimeData* createMimeDataFromSelection() const override {
        if (!selection)
            return QPlainTextEdit::createMimeDataFromSelection();
        auto data = std::make_unique<QMimeData>();
        data->setText(FromUtf8(selection()));
        return data.release(); // the caller takes it
    }
    void focusInEvent(QFocusEvent* event) override {
        QPlainTextEdit::focusInEvent(event);
        // Getting the focus back with its window is no entering: the focus
        // stayed on the memo within the window.
        const bool back = returning_ && (event->reason() == Qt::ActiveWindowFocusReason ||
                                         event->reason() == Qt::PopupFocusReason);
        returning_ = false;
        if (!back && entered)
            entered();
    }
    void focusOutEvent(QFocusEvent* event) override {
        returning_ = event->reason() == Qt::ActiveWindowFocusReason ||
                     event->reason() == Qt::PopupFocusReason;
        QPlainTextEdit::focusOutEvent(event);
    }

private:
    bool returning_ = false;
};

class MemoControl final : public QtControl<Memo> {
public:
    MemoControl(FormImpl& form, const ControlDescription& d, MemoWidget* memo)
        : QtControl(d, memo), memo_(memo) {
        memo_->setTabChangesFocus(true);
        memo_->setLineWrapMode(d.wordWrap && !d.scrollBars ? QPlainTextEdit::WidgetWidth
                                                           : QPlainTextEdit::NoWrap);
        const auto bars = d.scrollBars ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
        memo_->setHorizontalScrollBarPolicy(bars);
        memo_->setVerticalScrollBarPolicy(bars);
        memo_->setReadOnly(d.readOnly);
        if (d.readOnly) {
            // Still a stop for Tab and a click, and its text can be selected
            // from the keyboard.
            memo_->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
        }
        memo_->setFocusPolicy(Qt::StrongFocus);
        SetText(d.text);
        QObject::connect(memo_->document(), &QTextDocument::contentsChanged, memo_, [this] {
            if (!settingText_)
                edited_ = true;
        });
        memo_->selection = [this] {
            return SelectedText();
        };
        memo_->entered = [this, &form] {
            if (OnEnter)
                form.Guarded(OnEnter);
        };
    }
    [[nodiscard]] std::string Text() const override {
        if (!edited_)
            return text_.Text();
        return FromShown(memo_->document()->toRawText(), text_.LineEnd());
    }
    void SetText(std::string_view text) override {
        text_ = MemoText(text);
        settingText_ = true;
        memo_->setPlainText(text_.Shown());
        settingText_ = false;
        edited_ = false;
    }
    void SelectAll() override { memo_->selectAll(); }
    [[nodiscard]] std::string SelectedText() const override {
        const QTextCursor cursor = memo_->textCursor();
        if (!edited_)
            return text_.Between(cursor.selectionStart(), cursor.selectionEnd());
        return FromShown(cursor.selectedText(), text_.LineEnd());
    }
    // Qt's clipboard takes the text into its own keeping: it cannot be
    // refused here.
    bool CopyToClipboard() override {
        if (memo_->textCursor().hasSelection())
            QGuiApplication::clipboard()->setText(FromUtf8(SelectedText()));
        return true;
    }
    void SetAccessibleName(std::string_view name) override {
        memo_->setAccessibleName(FromUtf8(name));
    }

private:
    MemoWidget* memo_;
    MemoText text_;
    bool settingText_ = false;
    bool edited_ = false;
};

} // namespace

namespace {

// Marked before anything of it can make Qt ask for its accessible object.
QStackedWidget* NewPageStack(QWidget* parent) {
    auto* stack = new QStackedWidget(parent);
    SetAccessibleRole(stack, AccessibleRole::Layout);
    return stack;
}

} // namespace

PageControlImpl::PageControlImpl(const ControlDescription& description, QWidget* parent)
    : QtControl(description, NewPageStack(parent)) {
    Widget()->setFocusPolicy(Qt::NoFocus);
}

TabSheet& PageControlImpl::ActivePage() const {
    const QWidget* current = static_cast<QStackedWidget*>(Widget())->currentWidget();
    for (TabSheet* page : pages_)
        if (dynamic_cast<const WidgetHolder&>(*page).Widget() == current)
            return *page;
    throw std::logic_error("page control " + Name() + " has no pages");
}

void PageControlImpl::SetActivePage(TabSheet& page) {
    auto* stack = static_cast<QStackedWidget*>(Widget());
    QWidget* widget = dynamic_cast<WidgetHolder&>(page).Widget();
    if (stack->indexOf(widget) < 0)
        throw std::invalid_argument(page.Name() + " is not a page of " + Name());
    // The keyboard goes from the page hidden straight to the first stop of
    // the page shown. Qt would first hand it on by Tab, as it does for any
    // control hidden with the keyboard, to the next stop outside the page
    // (Next, when the page changes by its access key): a screen reader
    // announces that stop, and then the button greyed, before the new page.
    QWidget* focus = QApplication::focusWidget();
    QWidget* shown = stack->currentWidget();
    const bool focusOnHidden = focus && shown && shown != widget && shown->isAncestorOf(focus);
    if (focusOnHidden)
        focus->clearFocus();
    stack->setCurrentWidget(widget);
    if (!focusOnHidden)
        return;
    for (QWidget* next = widget->nextInFocusChain(); next && next != widget;
         next = next->nextInFocusChain()) {
        if (widget->isAncestorOf(next) && next->isVisible() && next->isEnabled() &&
            (next->focusPolicy() & Qt::TabFocus)) {
            next->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void PageControlImpl::AddPage(TabSheet& page) {
    auto* stack = static_cast<QStackedWidget*>(Widget());
    stack->addWidget(dynamic_cast<WidgetHolder&>(page).Widget());
    pages_.push_back(&page);
}

std::unique_ptr<Control> BuildControl(FormImpl& form, const ControlDescription& d,
                                      QWidget* parent) {
    std::unique_ptr<Control> control;
    switch (d.kind) {
    case ControlKind::PageControl:
        control = std::make_unique<PageControlImpl>(d, parent);
        break;
    case ControlKind::TabSheet:
        control = std::make_unique<PlainControl<TabSheet>>(d, new QWidget(parent));
        break;
    case ControlKind::GroupBox:
        control = std::make_unique<GroupBoxControl>(d, new QGroupBox(parent));
        break;
    case ControlKind::Panel: {
        auto* panel = new QFrame(parent);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        panel->setLineWidth(1);
        SetAccessibleRole(panel, AccessibleRole::Panel);
        control = std::make_unique<PlainControl<Panel>>(d, panel);
        break;
    }
    case ControlKind::Label:
        control = std::make_unique<LabelControl>(d, new FittingLabel(parent));
        break;
    case ControlKind::Edit:
        control = std::make_unique<EditControl>(d, new QLineEdit(parent));
        break;
    case ControlKind::Memo:
        control = std::make_unique<MemoControl>(form, d, new MemoWidget(parent));
        break;
    case ControlKind::CheckBox:
        control = std::make_unique<CheckControl<CheckBox>>(d, new QCheckBox(parent));
        break;
    case ControlKind::RadioButton: {
        auto* radio = new QRadioButton(parent);
        SetAccessibleRole(radio, AccessibleRole::RadioButton);
        control = std::make_unique<CheckControl<RadioButton>>(d, radio);
        break;
    }
    case ControlKind::Button:
        control = std::make_unique<ButtonControl>(form, d, new ButtonWidget(parent));
        break;
    }
    QWidget* widget = dynamic_cast<WidgetHolder&>(*control).Widget();
    if (!TakesFocus(d.kind))
        widget->setFocusPolicy(Qt::NoFocus);
    ApplyColor(widget, d.color);
    ApplyBold(widget, d.bold);
    return control;
}

} // namespace toolkit::qt

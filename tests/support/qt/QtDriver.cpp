/*
 * Drives the program's Qt windows for tests written against the toolkit-neutral Driver: it finds
 * windows and controls by object name, copies their state into plain structs and sends keys and
 * clicks through QTest. Answers to modal windows are callbacks, registered before the step that
 * opens the window, since that step may not return until the window closes. The callbacks share a
 * counter with the driver, whose destructor fails the test if an answer is still owed. Failures
 * are added to the running test without stopping it, so the code goes on to handle the null or the
 * wrong window itself.
 */
#include "../../toolkit/qt/ScreenReading.h"
#include "support/Driver.h"
#include "support/GuiTest.h"
#include "toolkit/qt/QtApplication.h"
#include "toolkit/qt/QtForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <gtest/gtest.h>

namespace testsupport {
namespace {

AccessibleRole NeutralRole(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Window:
        return AccessibleRole::Window;
    case QAccessible::Dialog:
        return AccessibleRole::Dialog;
    case QAccessible::Pane:
        return AccessibleRole::Panel;
    case QAccessible::Grouping:
        return AccessibleRole::Grouping;
    default:
        return AccessibleRole::Other;
    }
}

QString FromUtf8(std::string_view text) {
    // The size goes along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Each character as a key of its own. Qt's test keys know the ASCII
// characters only; any other comes as a key that carries its text, as an
// input method gives it.
void TypeText(QWidget* w, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            QTest::keyClick(w, c.toLatin1());
            continue;
        }
        // A character outside the basic plane is two UTF-16 units and has to travel in one key
        // event. For "a" followed by an emoji (size 3), i = 0 is a plain key click; at i = 1 units
        // is 2, i moves to 2, and the loop's own step ends it at 3.
        const qsizetype units = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text.mid(i, units), Qt::NoModifier);
        i += units - 1;
    }
}

// Only the program's own windows count: a message box or a chooser is
// answered, not looked up by name.
QWidget* ProgramWindow(std::string_view name) {
    const QString wanted = FromUtf8(name);
    // Hidden windows are in this list too, which lets ShowAndActivate find one that has not been
    // shown yet.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (dynamic_cast<toolkit::qt::FormWidget*>(top) && top->objectName() == wanted)
            return top;
    return nullptr;
}

QWidget* ControlWidget(std::string_view window, std::string_view control) {
    QWidget* top = ProgramWindow(window);
    // The search goes down through all levels, so a control inside nested containers is found by
    // its name alone. A missing window and a missing control both give null.
    return top ? top->findChild<QWidget*>(FromUtf8(control)) : nullptr;
}

// A step that names what is not there fails the test, as a user would find
// nothing to click.
QWidget* Existing(std::string_view window, std::string_view control) {
    QWidget* widget = ControlWidget(window, control);
    // The failure does not end the test function, so callers still have to check for null. A
    // missing window is reported here as well, as a missing control.
    if (!widget)
        ADD_FAILURE() << window << " has no control " << control << " to work";
    return widget;
}

// The toolkit's own inner widgets have no name; the designed container is
// the nearest named one.
QWidget* NamedContainer(const QWidget* widget) {
    // Starts at the parent, so the widget's own name does not count. The result is null when no
    // ancestor has a name.
    QWidget* parent = widget->parentWidget();
    while (parent && parent->objectName().isEmpty())
        parent = parent->parentWidget();
    return parent;
}

toolkit::Rgb RgbOf(const QColor& c) {
    return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
            static_cast<std::uint8_t>(c.blue())};
}

// The palette entry from which a widget of this kind draws its text. Control() reads the text
// colour through it; another role could hold a colour that is not the one on the screen.
QPalette::ColorRole TextRole(const QWidget* widget) {
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget))
        return QPalette::Text;
    if (qobject_cast<const QPushButton*>(widget))
        return QPalette::ButtonText;
    return QPalette::WindowText;
}

// A caption as drawn: "&" marks the access key, "&&" is one "&".
QString Drawn(const QString& caption) {
    QString drawn;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skips the mark and takes the next character as it is, so "&Save && Go" becomes "Save &
        // Go". A lone "&" at the very end has nothing to mark and stays.
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        drawn += caption[i];
    }
    return drawn;
}

// Whether the widget shows its whole text in its own font: a label's lines
// within its size, a check box's or radio button's text after its mark.
bool WholeTextShown(const QWidget* widget, const QString& text) {
    const QFontMetrics metrics = widget->fontMetrics();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        // A wrapped label can trade width for height, so the question is how high the text gets at
        // the present width. Without wrapping, the width it asks for decides, with room for one
        // line of the font.
        if (label->wordWrap())
            return label->heightForWidth(label->width()) <= label->height();
        return label->width() >= label->sizeHint().width() && label->height() >= metrics.height();
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(widget))
        return metrics.horizontalAdvance(box->title()) <= box->width();
    const auto* check = qobject_cast<const QCheckBox*>(widget);
    const auto* radio = qobject_cast<const QRadioButton*>(widget);
    if (check || radio) {
        const auto* button = static_cast<const QAbstractButton*>(widget);
        QStyleOptionButton option;
        option.initFrom(button);
        // The style knows where the text starts after the mark. With contents starting at 20 and a
        // text 60 wide, a button 80 wide passes and one 79 wide does not.
        const QRect contents = button->style()->subElementRect(
            check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, button);
        return contents.left() + metrics.horizontalAdvance(Drawn(button->text())) <=
                   button->width() &&
               metrics.height() <= button->height();
    }
    // Other widgets are measured as one line, without access key marks, against the area inside
    // their frame.
    return metrics.horizontalAdvance(Drawn(text)) <= widget->contentsRect().width();
}

QWidget* KeyboardTarget() {
    // Keys go to the focused widget as from a real keyboard. With no widget focused the active
    // window takes them; with neither, the failure is recorded and the caller gets null.
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = QApplication::activeWindow();
    if (!target)
        ADD_FAILURE() << "no window has the keyboard";
    return target;
}

BoxIcon IconOf(const QMessageBox& box) {
    switch (box.icon()) {
    case QMessageBox::NoIcon:
        return BoxIcon::None;
    case QMessageBox::Warning:
        return BoxIcon::Warning;
    case QMessageBox::Critical:
        return BoxIcon::Error;
    default:
        return BoxIcon::Other;
    }
}

std::string NameOf(const QWidget* window) {
    const QString name = window->objectName();
    // A window without a name is described by its class, so that a failure message still tells
    // which kind of window came up.
    return name.isEmpty()
               ? std::string{"(a window of class "} + window->metaObject()->className() + ")"
               : name.toStdString();
}

// Calls answer for the first modal window that opens after now; it returns
// whether it took that window. pending counts the answers not given yet.
void WhenNewModal(const std::shared_ptr<int>& pending, std::function<bool(QWidget*)> answer) {
    // The window already open now is not the awaited one: registered while box A is open, the
    // answer passes over A and waits for B. The QPointer turns null when A is destroyed, so a new
    // window at the same address is not taken for A.
    QPointer<QWidget> openBefore = QApplication::activeModalWidget();
    ++*pending;
    // The counter is captured as a shared pointer because the wait may outlast the driver that
    // started it.
    WhenModalWindow([pending, openBefore, answer = std::move(answer)](QWidget* modal) {
        if (modal == openBefore.data() || !answer(modal))
            return false;
        // Reached only when the answer took the window. One that declined leaves the count as it
        // was, and so still counts as owed when the driver goes.
        --*pending;
        return true;
    });
}

// Closes modal windows that a test did not expect and remembers that there was one. The timer also
// fires inside a modal window's own event loop, so a call blocked there gets to return. The timer
// is a member, so its connection ends with the object and the captured this stays valid.
class QtModalWatch final : public ModalWatch {
public:
    QtModalWatch() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                saw_ = true;
                modal->close();
            }
        });
        timer_.start(5);
    }
    [[nodiscard]] bool SawOne() const override { return saw_; }

private:
    QTimer timer_;
    bool saw_ = false;
};

class QtDriver final : public Driver {
public:
    QtDriver() = default;
    QtDriver(const QtDriver&) = delete;
    QtDriver& operator=(const QtDriver&) = delete;
    // A test that ends before a modal window it awaited opened has missed it
    // too, though the wait had not timed out yet.
    ~QtDriver() override {
        // Counts answers registered through WhenNewModal and not yet given, whichever kind of
        // window they awaited.
        if (*pending_ > 0)
            ADD_FAILURE() << *pending_ << " awaited modal window(s) did not open";
    }

    std::optional<WindowState> Window(std::string_view window) override {
        const QWidget* w = ProgramWindow(window);
        if (!w)
            return std::nullopt;
        WindowState state;
        // As the frame shows it: a doubled modified mark is one written mark.
        state.caption =
            w->windowTitle().replace(QStringLiteral("[*][*]"), QStringLiteral("[*]")).toStdString();
        state.visible = w->isVisible();
        state.active = w->isActiveWindow();
        // width() and height() leave out the title bar and borders; frameGeometry() below includes
        // them.
        state.clientWidth = w->width();
        state.clientHeight = w->height();
        const QRect frame = w->frameGeometry();
        state.frameLeft = frame.left();
        state.frameTop = frame.top();
        state.frameWidth = frame.width();
        state.frameHeight = frame.height();
        if (const QScreen* screen = w->screen()) {
            // The screen without what the system reserves, such as a task bar, so a test can check
            // that the frame lies within it.
            const QRect area = screen->availableGeometry();
            state.workArea = {area.x(), area.y(), area.width(), area.height()};
        }
        state.minimizeBox = w->windowFlags().testFlag(Qt::WindowMinimizeButtonHint);
        state.maximizeBox = w->windowFlags().testFlag(Qt::WindowMaximizeButtonHint);
        switch (w->windowModality()) {
        case Qt::NonModal:
            state.modality = Modality::None;
            break;
        case Qt::WindowModal:
            state.modality = Modality::OverItsOwner;
            break;
        case Qt::ApplicationModal:
            state.modality = Modality::OverTheApplication;
            break;
        }
        state.accessibleRole = NeutralRole(AccessibleRoleOf(const_cast<QWidget*>(w)));
        return state;
    }

    std::vector<std::string> WindowNames() override {
        std::vector<std::string> names;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (dynamic_cast<toolkit::qt::FormWidget*>(top))
                names.push_back(top->objectName().toStdString());
        return names;
    }

    bool ShowAndActivate(std::string_view window) override {
        QWidget* w = ProgramWindow(window);
        if (!w)
            return false;
        if (!w->isVisible())
            w->show();
        // Exposure comes first: a window the system has not yet put on the screen cannot be relied
        // on to take the keyboard. Either wait can time out, and then the result is false.
        if (!QTest::qWaitForWindowExposed(w))
            return false;
        toolkit::qt::ActivateAtOnce(w);
        return QTest::qWaitForWindowActive(w);
    }

    bool WaitUntilActive(std::string_view window) override {
        QWidget* w = ProgramWindow(window);
        // Both conditions are needed: while a modal window is open, input does not belong to w,
        // whatever the active window is. The lambda keeps a plain pointer, so w has to live
        // through the wait.
        return w && testsupport::WaitFor([w] {
                   return !QApplication::activeModalWidget() && QApplication::activeWindow() == w;
               });
    }

    void CloseBox(std::string_view window) override {
        if (QWidget* w = ProgramWindow(window))
            w->close();
        else
            ADD_FAILURE() << "no window " << window << " to close";
    }

    std::optional<ControlState> Control(std::string_view window,
                                        std::string_view control) override {
        const QWidget* w = ControlWidget(window, control);
        if (!w)
            return std::nullopt;
        ControlState state;
        const QString text = FromUtf8(TextOf(const_cast<QWidget*>(w)));
        state.text = text.toStdString();
        state.enabled = w->isEnabled();
        state.visible = w->isVisible();
        const auto* button = qobject_cast<const QAbstractButton*>(w);
        // False for a control that is not a button, as well as for a button that is not checked.
        state.checked = button && button->isChecked();
        if (const QWidget* container = NamedContainer(w)) {
            state.container = container->objectName().toStdString();
            // Measured from the named container and not from the direct parent. A control at (5,
            // 5) in an unnamed inner widget that lies at (10, 20) in the container gets (15, 25).
            const QPoint at = w->mapTo(container, QPoint(0, 0));
            state.bounds = {at.x(), at.y(), w->width(), w->height()};
        }
        // The Active group is named outright, so the colour read does not change when the window
        // loses the keyboard or the control is disabled.
        state.textColor = RgbOf(w->palette().color(QPalette::Active, TextRole(w)));
        state.bold = w->font().bold();
        if (const auto* label = qobject_cast<const QLabel*>(w))
            state.wordWrap = label->wordWrap();
        if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w)) {
            state.wordWrap = memo->lineWrapMode() != QPlainTextEdit::NoWrap;
            state.readOnly = memo->isReadOnly();
        }
        if (const auto* edit = qobject_cast<const QLineEdit*>(w))
            state.readOnly = edit->isReadOnly();
        // An auto-default button becomes the default while it has the focus.
        if (const auto* push = qobject_cast<const QPushButton*>(w))
            state.defaultButton = push->isDefault() || (push->autoDefault() && push->hasFocus());
        state.wholeTextShown = WholeTextShown(w, text);
        // The accessibility helpers take a non-const widget; here they are used for reading only.
        auto* reading = const_cast<QWidget*>(w);
        state.accessibleName = AccessibleName(reading);
        if (const QObject* label = AccessibleLabel(reading))
            state.accessibleLabel = label->objectName().toStdString();
        state.accessibleDescription = AccessibleDescription(reading);
        state.accessibleRole = NeutralRole(AccessibleRoleOf(reading));
        return state;
    }

    std::string FocusedControl() override {
        const QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName().toStdString() : "";
    }

    std::string ShownPage(std::string_view window, std::string_view pageControl) override {
        // The cast passes null through, so a missing control, one of another kind and a stack
        // without pages all give an empty name.
        const auto* pages = qobject_cast<QStackedWidget*>(ControlWidget(window, pageControl));
        if (!pages || !pages->currentWidget())
            return "";
        return pages->currentWidget()->objectName().toStdString();
    }

    void Click(std::string_view window, std::string_view control) override {
        // A missing control is a test failure, while one that exists but is hidden is passed over
        // without a failure.
        QWidget* w = Existing(window, control);
        // The pointer cannot reach a control that is not on the screen.
        if (!w || !w->isVisible())
            return;
        // A check box or a radio button takes a click on its mark or its
        // text only, which may not reach its middle: the mark is clicked.
        const bool check = qobject_cast<const QCheckBox*>(w) != nullptr;
        if (check || qobject_cast<const QRadioButton*>(w)) {
            const int mark = w->style()->pixelMetric(
                check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, w);
            // Just right of the mark's middle: a mark 13 wide in a box 20 high is clicked at (7,
            // 10).
            QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(mark / 2 + 1, w->height() / 2));
            return;
        }
        QTest::mouseClick(w, Qt::LeftButton);
    }

    void Focus(std::string_view window, std::string_view control) override {
        QWidget* w = Existing(window, control);
        if (!w)
            return;
        w->setFocus(Qt::OtherFocusReason);
        // A window just opened may be made active a moment later (seen under
        // load): the focus reaches the control then, and the next key must
        // not go to the window that still had the keyboard.
        (void)QTest::qWaitFor([w] { return w->hasFocus(); }, 2000);
    }

    void TypeInto(std::string_view window, std::string_view control,
                  std::string_view text) override {
        QWidget* w = Existing(window, control);
        if (!w)
            return;
        w->setFocus(Qt::OtherFocusReason);
        // Selects the old contents so that the first character typed replaces them. An empty text
        // types nothing that could do so, hence the Delete key.
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        if (text.empty())
            QTest::keyClick(w, Qt::Key_Delete);
        else
            TypeText(w, FromUtf8(text));
    }

    void Select(std::string_view window, std::string_view control, int from, int to) override {
        QWidget* w = Existing(window, control);
        if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
            QTextCursor cursor = memo->textCursor();
            // The first call moves cursor and anchor together; the second moves the cursor alone,
            // which leaves the range between them selected.
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
            memo->setTextCursor(cursor);
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // A line edit wants a start and a length: from 2 to 5 becomes (2, 3).
            edit->setSelection(from, to - from);
        } else if (w) {
            // Only for a control that exists; Existing has already reported a missing one.
            ADD_FAILURE() << control << " holds no text to select";
        }
    }

    void Press(Key key) override { KeyClick(Qt::NoModifier, key); }

    void PressWith(Modifier modifier, Key key) override {
        // Whatever is not Shift is sent as Control.
        KeyClick(modifier == Modifier::Shift ? Qt::ShiftModifier : Qt::ControlModifier, key);
    }

    void PressAlt(char letter) override {
        if (QWidget* target = KeyboardTarget())
            QTest::keyClick(target, letter, Qt::AltModifier);
    }

    void TypeKeys(std::string_view text) override {
        if (QWidget* target = KeyboardTarget())
            TypeText(target, FromUtf8(text));
    }

    void AnswerNextMessage(std::function<void(const MessageSeen&)> seen) override {
        WhenNewModal(pending_, [seen = std::move(seen)](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) {
                // The wrong window counts as the answer's window: it fails the test and is closed,
                // so the code that opened it can go on and does not wait for an answer that will
                // not come.
                ADD_FAILURE() << "a message box was awaited; " << NameOf(modal) << " opened";
                modal->close();
                return true;
            }
            // The parent may be a control inside a form; window() leads to the top-level window
            // that owns the box.
            const QWidget* owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
            const Modality modality =
                box->windowModality() == Qt::WindowModal        ? Modality::OverItsOwner
                : box->windowModality() == Qt::ApplicationModal ? Modality::OverTheApplication
                                                                : Modality::None;
            // Called while the box is still open, before the click below closes it.
            seen({box->windowTitle().toStdString(), box->text().toStdString(), IconOf(*box),
                  static_cast<int>(box->buttons().size()),
                  owner ? owner->objectName().toStdString() : "", modality});
            // A real click where there is an OK button; a box with other buttons only is closed
            // through accept().
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                QTest::mouseClick(ok, Qt::LeftButton);
            else
                box->accept();
            return true;
        });
    }

    void AnswerNextWindow(std::function<void(const std::string& window)> drive) override {
        WhenNewModal(pending_, [drive = std::move(drive)](QWidget* modal) {
            if (!dynamic_cast<toolkit::qt::FormWidget*>(modal)) {
                ADD_FAILURE() << "one of the program's windows was awaited; " << NameOf(modal)
                              << " opened";
                modal->close();
                return true;
            }
            // As a user meets it: once it has the keyboard. Shown, it asks
            // the window system for that, whose answer may come after a
            // timer of a loaded machine, and until then the keyboard is still
            // the main window's.
            if (!modal->isActiveWindow())
                return false;
            // The callback may close the window, so modal is not used after it.
            drive(modal->objectName().toStdString());
            return true;
        });
    }

    void AnswerNextChooser(
        std::function<std::optional<std::string>(const ChooserSeen&)> answer) override {
        WhenNewModal(pending_, [answer = std::move(answer)](QWidget* modal) {
            auto* chooser = qobject_cast<QFileDialog*>(modal);
            // Unlike the two answers above, this one lets a different modal window pass without a
            // failure and stays owed until a chooser opens.
            if (!chooser)
                return false;
            const QStringList selected = chooser->selectedFiles();
            std::vector<std::string> fileTypes;
            // These are the object names inside Qt's own file dialog. Without the combo box the
            // list of file types stays empty.
            if (auto* types = chooser->findChild<QComboBox*>("fileTypeCombo"))
                for (int i = 0; i < types->count(); ++i)
                    fileTypes.push_back(types->itemText(i).toStdString());
            // An empty optional stands for the user cancelling; a value is the name to type.
            const auto chosen =
                answer({chooser->windowTitle().toStdString(),
                        selected.isEmpty() ? std::string{} : selected.front().toStdString(),
                        std::move(fileTypes)});
            if (!chosen) {
                static_cast<QDialog*>(chooser)->reject();
            } else {
                // As a user would: the name typed into the chooser's box, with
                // nothing picked in its list, which would win over the box.
                auto* list = chooser->findChild<QListView*>("listView");
                auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
                if (list && name) {
                    list->clearSelection();
                    name->setText(FromUtf8(*chosen));
                } else {
                    ADD_FAILURE() << "the chooser has no list or no box for the name";
                }
                // accept() is protected in QFileDialog but public in QDialog. The call is virtual,
                // so the chooser's own version still runs and may refuse the name, which leaves it
                // open for the check below.
                static_cast<QDialog*>(chooser)->accept();
            }
            // A chooser that did not take its answer would hang the test.
            if (chooser->isVisible()) {
                ADD_FAILURE() << "the chooser did not close";
                static_cast<QDialog*>(chooser)->reject();
            }
            return true;
        });
    }

    bool AnyModalOpen() override { return QApplication::activeModalWidget() != nullptr; }

    std::unique_ptr<ModalWatch> WatchModalWindows() override {
        return std::make_unique<QtModalWatch>();
    }

    std::string Clipboard() override { return QGuiApplication::clipboard()->text().toStdString(); }
    void ClearClipboard() override { QGuiApplication::clipboard()->clear(); }
    void SetClipboard(const std::string& text) override {
        QGuiApplication::clipboard()->setText(QString::fromStdString(text));
    }

    void Soon(std::function<void()> step, int delayMs) override {
        // Runs from the event loop, also that of a modal window, so a step can be set before a
        // call that blocks. With qApp as context it is dropped if the application goes first.
        QTimer::singleShot(delayMs, qApp, std::move(step));
    }
    bool WaitFor(const std::function<bool()>& condition, int timeoutMs) override {
        // Qualified, since the plain name would find this member and call it again without end.
        return testsupport::WaitFor(condition, timeoutMs);
    }
    // Events are still handled during the wait, which a plain sleep would hold up.
    void Pause(int ms) override { QTest::qWait(ms); }

private:
    static void KeyClick(Qt::KeyboardModifiers modifiers, Key key) {
        // Looked up anew for each key, because the key before may have moved the focus or opened a
        // window.
        QWidget* target = KeyboardTarget();
        if (!target)
            return;
        switch (key) {
        case Key::Tab:
            QTest::keyClick(target, Qt::Key_Tab, modifiers);
            break;
        case Key::BackTab:
            // Sent as Tab with Shift added to the given modifiers, so with Control it becomes
            // Ctrl+Shift+Tab.
            QTest::keyClick(target, Qt::Key_Tab, modifiers | Qt::ShiftModifier);
            break;
        case Key::Return:
            QTest::keyClick(target, Qt::Key_Return, modifiers);
            break;
        case Key::Enter:
            // Enter is the key on the number pad and carries the keypad modifier; Return is the
            // one on the main keyboard.
            QTest::keyClick(target, Qt::Key_Enter, modifiers | Qt::KeypadModifier);
            break;
        case Key::Escape:
            QTest::keyClick(target, Qt::Key_Escape, modifiers);
            break;
        case Key::F1:
            QTest::keyClick(target, Qt::Key_F1, modifiers);
            break;
        case Key::Delete:
            QTest::keyClick(target, Qt::Key_Delete, modifiers);
            break;
        case Key::Backspace:
            QTest::keyClick(target, Qt::Key_Backspace, modifiers);
            break;
        case Key::Space:
            QTest::keyClick(target, Qt::Key_Space, modifiers);
            break;
        }
    }

    // Answers awaited and not yet given: raised and lowered in WhenNewModal, read by the
    // destructor.
    std::shared_ptr<int> pending_ = std::make_shared<int>(0);
};

} // namespace

std::unique_ptr<Driver> MakeDriver() {
    return std::make_unique<QtDriver>();
}

} // namespace testsupport

#include "toolkit/qt/QtForm.h"

#include "toolkit/FormFitting.h"
#include "toolkit/WindowPlace.h"
#include "toolkit/qt/QtAccess.h"
#include "toolkit/qt/QtApplication.h"
#include "toolkit/qt/QtControls.h"
#include "toolkit/qt/QtText.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHideEvent>
#include <QLabel>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWindow>
#include <algorithm>
#include <limits>
#include <stdexcept>

namespace toolkit::qt {
namespace {

Qt::WindowFlags FlagsFor(BorderStyle border) {
    switch (border) {
    case BorderStyle::Dialog:
        return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
               Qt::WindowCloseButtonHint;
    case BorderStyle::Single:
        break;
    }
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
           Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
}

// "[*]" in a window title stands for the document's modified mark; doubled,
// it is shown as written.
QString TitleText(std::string_view caption) {
    QString title = FromUtf8(caption);
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return title;
}

// The font asked for, else one with the metrics the layout was designed
// with (Arial's, which free fonts such as Liberation Sans share), else the
// system's sans-serif: the wider ones cut the designed labels short.
QFont FormFont(const FormDescription& description) {
    QFont font(QString::fromLatin1(DesignersFont));
    QStringList families{font.family()};
    for (const char* similar : {"Microsoft Sans Serif", "Arial", "Liberation Sans"})
        if (!families.contains(QLatin1String(similar)))
            families.append(QLatin1String(similar));
    font.setFamilies(families);
    font.setPixelSize(description.fontPixels);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// Room a push button's face keeps on either side of its caption, and a group
// box before and after its caption, in designed pixels.
constexpr int ButtonMargin = 3;
constexpr int CaptionMargin = 8;

// Each text measured as its own widget shows it: its own font, and the
// style's marks and margins as the widget asks for them.
class WidgetMeasurer final : public TextMeasurer {
public:
    explicit WidgetMeasurer(const ControlsByName& controls) : controls_(controls) {}

    TextNeed OneLine(const ControlDescription& d) override {
        QWidget* w = WidgetOf(*controls_.at(d.name));
        const QFontMetrics metrics = w->fontMetrics();
        const int line = metrics.height();
        if (auto* label = qobject_cast<QLabel*>(w))
            return {label->sizeHint().width(), line};
        if (auto* box = qobject_cast<QGroupBox*>(w))
            return {metrics.horizontalAdvance(CaptionAsShown(box->title())) + 2 * CaptionMargin, 0};
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (!button)
            return {};
        if (d.kind == ControlKind::Button)
            return {metrics.horizontalAdvance(CaptionAsShown(button->text())) + 2 * ButtonMargin,
                    line};
        // A check box's or radio button's mark and the gap after it, where
        // the style starts its text.
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = QRect(0, 0, std::numeric_limits<short>::max(), button->height());
        const QStyle::SubElement contents = d.kind == ControlKind::CheckBox
                                                ? QStyle::SE_CheckBoxContents
                                                : QStyle::SE_RadioButtonContents;
        const int textStart = button->style()->subElementRect(contents, &option, button).left();
        return {textStart + metrics.horizontalAdvance(CaptionAsShown(button->text())), line};
    }

    int WrappedHeight(const ControlDescription& d, int width) override {
        auto* label = qobject_cast<QLabel*>(WidgetOf(*controls_.at(d.name)));
        return label ? label->heightForWidth(width) : 0;
    }

private:
    const ControlsByName& controls_;
};

// Keeps the controls aligned to the bottom at the foot of their container
// over its full width, and the one aligned to the client area filling what
// is left, whenever the container changes its size.
class Aligner final : public QObject {
public:
    Aligner(QWidget* container, std::vector<QWidget*> bottom, QWidget* client)
        : QObject(container), container_(container), bottom_(std::move(bottom)), client_(client) {
        container_->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == container_ && event->type() == QEvent::Resize)
            Align();
        return false;
    }

private:
    void Align() {
        QRect free = container_->rect();
        for (QWidget* w : bottom_) {
            const int height = w->height();
            w->setGeometry(free.left(), free.bottom() + 1 - height, free.width(), height);
            free.setBottom(free.bottom() - height);
        }
        if (client_)
            client_->setGeometry(free);
    }

    QWidget* container_;
    std::vector<QWidget*> bottom_;
    QWidget* client_;
};

} // namespace

FormWidget::FormWidget(FormImpl& form, Qt::WindowFlags flags)
    : QWidget(nullptr, flags), form_(form) {}

void FormWidget::setVisible(bool visible) {
    if (visible && !isVisible())
        form_.AboutToShow();
    QWidget::setVisible(visible);
}

// The introduction is heard by the time the user leaves the window, or the
// page it introduces.
bool FormWidget::event(QEvent* event) {
    if (event->type() == QEvent::WindowDeactivate)
        form_.Introduced();
    return QWidget::event(event);
}

bool FormWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched != this)
        form_.Introduced();
    return QWidget::eventFilter(watched, event);
}

void FormWidget::closeEvent(QCloseEvent* event) {
    event->accept();
    form_.CloseRequested();
}

void FormWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A minimised window is hidden only on the screen.
    if (!isVisible())
        form_.Hidden();
}

FormImpl::FormImpl(ApplicationImpl& application, const FormDescription& description,
                   AccessibleRole role)
    : application_(application), name_(description.name), caption_(description.caption),
      helpContext_(description.helpContext), placement_(description.placement),
      left_(description.left), top_(description.top),
      widget_(std::make_unique<FormWidget>(*this, FlagsFor(description.border))) {
    // First: Qt 6.8 makes the accessible object as the title is set and
    // never asks the factory again, so a mark set later would go unread.
    SetAccessibleRole(widget_.get(), role);
    // A faulty description makes no widget of its controls.
    CheckDescription(description);
    widget_->setObjectName(QString::fromStdString(name_));
    widget_->setWindowTitle(TitleText(caption_));
    // Closing a window ends the program only when it is the main window, and
    // the application decides that.
    widget_->setAttribute(Qt::WA_QuitOnClose, false);
    widget_->setFont(FormFont(description));

    Build(description);
    SetTabOrder(description);
    Fit(description);
}

// Qt's pixels are the designer's at every density: only the texts, in the
// font found here, can make the form larger.
void FormImpl::Fit(const FormDescription& description) {
    WidgetMeasurer measurer(byName_);
    const FittedForm fitted = FitForm(description, 1.0, measurer);
    for (std::size_t i = 0; i < description.controls.size(); ++i) {
        const ControlDescription& d = description.controls[i];
        // A page takes its page control's area, whatever it was designed at.
        if (d.kind == ControlKind::TabSheet)
            continue;
        Control* control = byName_.at(d.name);
        const Bounds& b = fitted.bounds[i];
        if (b != d.bounds || d.kind == ControlKind::Label)
            dynamic_cast<WidgetHolder&>(*control).Place(b);
    }
    const QSize client(fitted.clientWidth, fitted.clientHeight);
    if (description.border == BorderStyle::Dialog) {
        widget_->setFixedSize(client);
    } else {
        // The window managers here offer no "maximise, but no resizing by
        // dragging": it may grow, never below its designed size.
        widget_->setMinimumSize(client);
        widget_->resize(client);
    }
}

FormImpl::~FormImpl() {
    // Nothing of the window may call back into a half-destroyed form.
    modalLoop_ = nullptr;
    widget_.reset();
}

void FormImpl::Build(const FormDescription& description) {
    std::map<QWidget*, std::pair<std::vector<QWidget*>, QWidget*>> aligned;
    for (const ControlDescription& d : description.controls) {
        QWidget* parent = widget_.get();
        Control* container = nullptr;
        if (!d.container.empty()) {
            container = byName_.at(d.container);
            parent = WidgetOf(*container);
        }
        const bool onPageControl = container && container->Kind() == ControlKind::PageControl;
        auto control = BuildControl(*this, d, parent);
        QWidget* widget = WidgetOf(*control);
        if (onPageControl)
            static_cast<PageControlImpl&>(*container).AddPage(dynamic_cast<TabSheet&>(*control));
        else if (d.align == Align::Bottom)
            aligned[parent].first.push_back(widget);
        else if (d.align == Align::Client)
            aligned[parent].second = widget;
        byName_.emplace(d.name, control.get());
        byWidget_.emplace(widget, control.get());
        controls_.push_back(std::move(control));
    }
    for (auto& [container, children] : aligned)
        new Aligner(container, std::move(children.first), children.second);
    NameForScreenReaders(description);
}

// Qt names a box without a label of its own after the group box around it,
// which gives several boxes the same name; the description says which text
// names each.
void FormImpl::NameForScreenReaders(const FormDescription& description) {
    QStringList introduction;
    for (const std::string& name : description.introducedBy)
        introduction << FromUtf8(dynamic_cast<TextControl&>(*byName_.at(name)).Text()).trimmed();
    introduction_ = introduction.join(u' ');
    // Readers differ in where they tell a description as a window opens:
    // some with the window, others with the first group around the
    // keyboard, the page the introducing labels stand in.
    introduced_ = {widget_.get()};
    if (!description.introducedBy.empty()) {
        QWidget* page = WidgetOf(*byName_.at(description.introducedBy.front()))->parentWidget();
        if (page && page != widget_.get()) {
            introduced_.push_back(page);
            page->installEventFilter(widget_.get());
        }
    }
    for (const ControlDescription& d : description.controls) {
        // CheckDescription made sure each names a control with a text.
        if (!d.describedBy.empty()) {
            auto& label = dynamic_cast<TextControl&>(*byName_.at(d.describedBy));
            QWidget* widget = WidgetOf(*byName_.at(d.name));
            widget->setAccessibleDescription(QString::fromStdString(label.Text()).trimmed());
            auto* qtLabel = qobject_cast<QLabel*>(WidgetOf(label));
            if (d.kind == ControlKind::RadioButton) {
                // The question the buttons answer names their group too.
                SetGroupLabel(widget, WidgetOf(label));
            } else if (qtLabel && !qtLabel->buddy() && !qtLabel->text().contains(u'&')) {
                // A label tied to nothing is read out as loose text each time
                // a reader announces a container around it.
                qtLabel->setBuddy(widget);
            }
        }
        if (d.labelledBy.empty())
            continue;
        auto* label = &dynamic_cast<TextControl&>(*byName_.at(d.labelledBy));
        QWidget* widget = WidgetOf(*byName_.at(d.name));
        widget->setAccessibleName(QString::fromStdString(label->Text()).trimmed());
        // The label is then also told as the box's label. Not where the
        // label holds an "&": as a buddy it would take that for an access
        // key, and our labels are shown as written.
        auto* qtLabel = qobject_cast<QLabel*>(WidgetOf(*label));
        if (qtLabel && !qtLabel->text().contains(u'&'))
            qtLabel->setBuddy(widget);
    }
}

// Tab walks each container's controls by their tab order, and a container's
// own controls right where the container stands in that order, as it does
// in the system the windows were designed on.
void FormImpl::SetTabOrder(const FormDescription& description) {
    const ControlsByContainer children = ChildrenInTabOrder(description.controls);
    std::vector<QWidget*> chain;
    const std::function<void(const std::string&)> walk = [&](const std::string& container) {
        const auto found = children.find(container);
        if (found == children.end())
            return;
        for (const ControlDescription* d : found->second) {
            if (TakesFocus(d->kind))
                chain.push_back(WidgetOf(*byName_.at(d->name)));
            walk(d->name);
        }
    };
    walk("");
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

Control& FormImpl::Find(std::string_view name) {
    return FindControl(byName_, name_, name);
}

void FormImpl::SetCaption(std::string_view caption) {
    caption_ = caption;
    widget_->setWindowTitle(TitleText(caption_));
}

void FormImpl::Show() {
    if (widget_->isMinimized())
        widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
    widget_->show();
    widget_->raise();
    widget_->activateWindow();
}

bool FormImpl::Visible() const {
    return widget_->isVisible();
}

void FormImpl::Close() {
    widget_->close();
}

int FormImpl::ShowModal() {
    if (widget_->isVisible())
        throw std::logic_error("Cannot make a visible window modal");
    FormImpl* main = application_.MainForm();
    const bool overMain = main && main != this;
    // Modal to the main window only, so that the help viewer stays usable.
    widget_->setWindowModality(overMain ? Qt::WindowModal : Qt::ApplicationModal);
    if (overMain) {
        main->widget_->winId();
        widget_->winId();
        widget_->windowHandle()->setTransientParent(main->widget_->windowHandle());
    }
    modalResult_ = 0;
    QEventLoop loop;
    modalLoop_ = &loop;
    Show();
    if (modalResult_ == 0 && widget_->isVisible())
        loop.exec(QEventLoop::DialogExec);
    modalLoop_ = nullptr;
    // Ended otherwise (the window hidden, the application ending): cancelled.
    if (modalResult_ == 0)
        modalResult_ = ModalResultCancel;
    widget_->hide();
    widget_->setWindowModality(Qt::NonModal);
    if (overMain) {
        widget_->windowHandle()->setTransientParent(nullptr);
        GiveBackTheKeyboard(main->widget_.get());
    }
    return modalResult_;
}

void FormImpl::SetModalResult(int result) {
    modalResult_ = result;
    if (result != 0 && modalLoop_)
        modalLoop_->exit();
}

void FormImpl::EndModal() {
    if (modalLoop_)
        modalLoop_->exit();
}

void FormImpl::Guarded(const std::function<void()>& handler) {
    application_.Guarded(handler);
}

int FormImpl::HelpContextAt(const QWidget* widget) const {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w == widget_.get())
            return helpContext_;
        const auto found = byWidget_.find(w);
        if (found != byWidget_.end() && found->second->HelpContext() != 0)
            return found->second->HelpContext();
    }
    return helpContext_;
}

void FormImpl::AboutToShow() {
    if (!placed_) {
        Place();
        placed_ = true;
        // Told as the window is first announced, and taken back once the
        // user has left it or its page (Introduced): a reader announces the
        // window and the page again on every return, and the user has heard
        // it by then.
        if (!introduction_.isEmpty())
            for (QWidget* introduced : introduced_)
                introduced->setAccessibleDescription(introduction_);
    }
    if (OnShow)
        Guarded(OnShow);
}

void FormImpl::Place() {
    // The screen the designed corner is on; a centred window goes on the
    // primary one.
    const QScreen* screen = placement_ == Placement::Designed
                                ? QGuiApplication::screenAt(QPoint(left_, top_))
                                : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (placement_ == Placement::Designed && !screen) {
        widget_->move(left_, top_);
        return;
    }
    if (!screen)
        return;
    // The frame's size is known before the window is mapped only on some
    // systems; elsewhere the client area is what is placed.
    widget_->winId();
    const QMargins frame = widget_->windowHandle()->frameMargins();
    const QSize outer = widget_->size().grownBy(frame);
    const QRect area = screen->availableGeometry();
    const ScreenPoint place = PlaceFrame(placement_, {left_, top_}, outer.width(), outer.height(),
                                         {area.x(), area.y(), area.width(), area.height()});
    widget_->move(place.x, place.y);
}

void FormImpl::CloseRequested() {
    if (modalLoop_ && modalResult_ == 0)
        SetModalResult(ModalResultCancel);
    if (application_.MainForm() == this)
        application_.MainFormClosed();
}

void FormImpl::Introduced() {
    if (introduction_.isEmpty())
        return;
    introduction_.clear();
    for (QWidget* introduced : introduced_)
        introduced->setAccessibleDescription(QString());
}

void FormImpl::Hidden() {
    if (modalLoop_)
        modalLoop_->exit();
}

QWidget* WidgetOf(Form& form) {
    return dynamic_cast<FormImpl&>(form).Widget();
}

QWidget* WidgetOf(Control& control) {
    return dynamic_cast<WidgetHolder&>(control).Widget();
}

QString CaptionAsShown(const QString& caption) {
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

} // namespace toolkit::qt

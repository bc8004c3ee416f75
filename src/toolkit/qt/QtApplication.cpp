#include "toolkit/qt/QtApplication.h"

#include "toolkit/BackendCommon.h"
#include "toolkit/qt/FileFilter.h"
#include "toolkit/qt/QtAccessibility.h"
#include "toolkit/qt/QtForm.h"
#include "toolkit/qt/QtText.h"

#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <stdexcept>
#include <utility>

namespace toolkit {

std::unique_ptr<Application> CreateApplication(int& argc, char** argv) {
    return std::make_unique<qt::ApplicationImpl>(argc, argv);
}

} // namespace toolkit

namespace toolkit::qt {
namespace {

// Shows one message with one OK button, window-modal to parent when there is
// one, else modal to the whole application.
void ExecMessageBox(QWidget* parent, QMessageBox::Icon icon, std::string_view caption,
                    std::string_view text) {
    QMessageBox box(icon, FromUtf8(caption), FromUtf8(text), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    box.exec();
    GiveBackTheKeyboard(parent);
}

} // namespace

void ActivateAtOnce(QWidget* window) {
    // Qt 6.5 deprecates this for activateWindow(), which only asks the window
    // system; no other call of Qt's does it at once.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QApplication::setActiveWindow(window);
    QT_WARNING_POP
}

void GiveBackTheKeyboard(QWidget* owner) {
    if (!owner || !owner->isVisible())
        return;
    owner->activateWindow();
    // At once, so that focus given right after the modal run lands, as on
    // the system the program was designed on: the window system's own
    // answer comes later, and some never give it.
    ActivateAtOnce(owner->window());
}

bool HelpKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (!widget)
        return false;
    const FormImpl* form = application_.FormOfWindow(widget->window());
    if (!form)
        return false;
    const int context = form->HelpContextAt(widget);
    if (context != 0)
        application_.Guarded(
            [this, context] { application_.HelpCommand(HelpContextCommand, context); });
    return true;
}

ApplicationImpl::ApplicationImpl(int& argc, char** argv) {
    if (QCoreApplication::instance())
        throw std::logic_error("only one application object may exist at a time");
    qtApplication_ = std::make_unique<QApplication>(argc, argv);
    // The program ends when its main window closes, whatever else is open.
    QApplication::setQuitOnLastWindowClosed(false);
    InstallAccessibility();
    helpKeys_ = std::make_unique<HelpKeyFilter>(*this);
    qtApplication_->installEventFilter(helpKeys_.get());
}

ApplicationImpl::~ApplicationImpl() {
    forms_.clear();
    if (qtApplication_)
        qtApplication_->removeEventFilter(helpKeys_.get());
}

void ApplicationImpl::SetTitle(std::string_view title) {
    title_ = title;
    QCoreApplication::setApplicationName(FromUtf8(title_));
}

Form& ApplicationImpl::CreateForm(const FormDescription& description) {
    // The first window is the program's own frame; every later one is a
    // dialog of it, the help viewer too.
    const AccessibleRole role =
        forms_.empty() ? AccessibleRole::MainWindow : AccessibleRole::Dialog;
    forms_.push_back(std::make_unique<FormImpl>(*this, description, role));
    return *forms_.back();
}

void ApplicationImpl::Run() {
    if (std::exchange(terminated_, false))
        return;
    FormImpl* main = MainForm();
    if (!main)
        return;
    main->Show();
    // A loop of our own rather than QApplication::exec(): QCoreApplication's
    // exit() would also make every later modal loop of the thread end at
    // once, as it stays set until the next exec().
    QEventLoop loop;
    runLoop_ = &loop;
    loop.exec();
    runLoop_ = nullptr;
    terminated_ = false;
}

void ApplicationImpl::Terminate() {
    terminated_ = true;
    // Modal runs end too, as cancelled; the main loop ends once they have.
    for (const auto& form : forms_)
        form->EndModal();
    if (runLoop_)
        runLoop_->exit();
}

void ApplicationImpl::HelpCommand(int command, int context) {
    if (command == HelpContextCommand && helpHandler_)
        helpHandler_(helpFile_, context);
}

void ApplicationImpl::ShowException(const std::exception& error) {
    ExecMessageBox(QApplication::activeWindow(), QMessageBox::Critical, title_, error.what());
}

void ApplicationImpl::ShowMessage(Form& owner, std::string_view text, std::string_view caption,
                                  MessageIcon icon) {
    const auto qtIcon = icon == MessageIcon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon;
    ExecMessageBox(dynamic_cast<FormImpl&>(owner).Widget(), qtIcon, caption, text);
}

std::optional<std::string> ApplicationImpl::ChooseFileToOpen(Form& owner, std::string_view title,
                                                             std::string_view filter,
                                                             std::string_view initialFile) {
    QFileDialog chooser(dynamic_cast<FormImpl&>(owner).Widget(), FromUtf8(title));
    // Qt's own chooser, the same on every desktop; it can be driven by tests.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    // A typed name is taken even when no such file exists.
    chooser.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = ChooserNameFilters(filter);
    if (!filters.isEmpty()) {
        chooser.setOption(QFileDialog::HideNameFilterDetails);
        chooser.setNameFilters(filters);
    }
    if (!initialFile.empty()) {
        const QFileInfo start(FromUtf8(initialFile));
        chooser.setDirectory(start.absolutePath());
        chooser.selectFile(start.absoluteFilePath());
    }
    chooser.setWindowModality(Qt::WindowModal);
    const int answer = chooser.exec();
    GiveBackTheKeyboard(chooser.parentWidget());
    if (answer != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = chooser.selectedFiles();
    if (chosen.isEmpty())
        return std::nullopt;
    return QFileInfo(chosen.front()).absoluteFilePath().toStdString();
}

void ApplicationImpl::Guarded(const std::function<void()>& handler) noexcept {
    RunGuarded(*this, handler);
}

FormImpl* ApplicationImpl::MainForm() const {
    return forms_.empty() ? nullptr : forms_.front().get();
}

FormImpl* ApplicationImpl::FormOfWindow(const QWidget* window) const {
    for (const auto& form : forms_)
        if (form->Widget() == window)
            return form.get();
    return nullptr;
}

} // namespace toolkit::qt

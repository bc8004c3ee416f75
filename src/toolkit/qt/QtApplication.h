#pragma once

#include "toolkit/Toolkit.h"

#include <QApplication>
#include <QEventLoop>
#include <QObject>
#include <memory>
#include <string>
#include <vector>

namespace toolkit::qt {

class FormImpl;
class ApplicationImpl;

// Once a modal window has closed, the window it belonged to has the keyboard
// again.
void GiveBackTheKeyboard(QWidget* owner);

// Makes window the active one now, not when the window system answers: focus
// given right afterwards lands in it, and no answer still on its way can take
// the keyboard back later from a window opened in between.
void ActivateAtOnce(QWidget* window);

// Sees every key press of the application before its widget does: F1 asks
// for help in any of the application's windows, a modal one included.
class HelpKeyFilter final : public QObject {
public:
    explicit HelpKeyFilter(ApplicationImpl& application) : application_(application) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ApplicationImpl& application_;
};

class ApplicationImpl final : public Application {
public:
    ApplicationImpl(int& argc, char** argv);
    ~ApplicationImpl() override;
    ApplicationImpl(const ApplicationImpl&) = delete;
    ApplicationImpl& operator=(const ApplicationImpl&) = delete;

    [[nodiscard]] std::string Title() const override { return title_; }
    void SetTitle(std::string_view title) override;
    [[nodiscard]] std::string HelpFile() const override { return helpFile_; }
    void SetHelpFile(std::string_view helpFile) override { helpFile_ = helpFile; }
    Form& CreateForm(const FormDescription& description) override;
    void Run() override;
    void Terminate() override;
    void HelpCommand(int command, int context) override;
    void SetHelpHandler(HelpHandler handler) override { helpHandler_ = std::move(handler); }
    void ShowException(const std::exception& error) override;
    void ShowMessage(Form& owner, std::string_view text, std::string_view caption,
                     MessageIcon icon) override;
    [[nodiscard]] std::optional<std::string>
    ChooseFileToOpen(Form& owner, std::string_view title, std::string_view filter,
                     std::string_view initialFile) override;

    // Runs a handler the toolkit calls; an exception escaping it is shown in
    // the error box, as it must never reach Qt's event loop.
    void Guarded(const std::function<void()>& handler) noexcept;
    [[nodiscard]] FormImpl* MainForm() const;
    // The form whose window this is, if it is one of ours.
    [[nodiscard]] FormImpl* FormOfWindow(const QWidget* window) const;
    // The main window closed.
    void MainFormClosed() { Terminate(); }

private:
    std::unique_ptr<QApplication> qtApplication_;
    std::unique_ptr<HelpKeyFilter> helpKeys_;
    std::string title_;
    std::string helpFile_;
    HelpHandler helpHandler_;
    bool terminated_ = false;
    QEventLoop* runLoop_ = nullptr; // while Run() runs
    // Declared last: the windows go before the application object.
    std::vector<std::unique_ptr<FormImpl>> forms_;
};

} // namespace toolkit::qt

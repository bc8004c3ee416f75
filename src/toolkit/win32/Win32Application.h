#pragma once

#include "toolkit/Toolkit.h"
#include "toolkit/win32/Handles.h"

#include <memory>
#include <string>
#include <vector>

struct tagMSG;

namespace toolkit::win32 {

class FormImpl;

class ApplicationImpl final : public Application {
public:
    ApplicationImpl();
    ~ApplicationImpl() override;
    ApplicationImpl(const ApplicationImpl&) = delete;
    ApplicationImpl& operator=(const ApplicationImpl&) = delete;

    [[nodiscard]] std::string Title() const override { return title_; }
    void SetTitle(std::string_view title) override { title_ = title; }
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
    // the error box, as it must never cross the system's window procedures.
    void Guarded(const std::function<void()>& handler) noexcept;
    [[nodiscard]] FormImpl* MainForm() const;
    [[nodiscard]] FormImpl* FormOfWindow(WindowHandle window) const;
    [[nodiscard]] const std::vector<std::unique_ptr<FormImpl>>& Forms() const { return forms_; }
    [[nodiscard]] bool Terminating() const { return terminated_; }
    // Waits for the next message and handles it; false once the thread is
    // told to quit (the quit is left for the outer loops too).
    bool HandleNextMessage();
    // Handles what is waiting, without waiting.
    void HandleWaitingMessages();
    // Dots per inch of the screen: the designed pixels are at 96.
    [[nodiscard]] int Dpi() const { return dpi_; }

private:
    void Handle(tagMSG& message);
    // The keyboard of a form's window: F1, Tab, access keys, Enter.
    bool HandleKeys(tagMSG& message);

    std::string title_;
    std::string helpFile_;
    HelpHandler helpHandler_;
    bool terminated_ = false;
    int dpi_ = 96;
    // Declared last: the windows go before the application object.
    std::vector<std::unique_ptr<FormImpl>> forms_;
};

} // namespace toolkit::win32

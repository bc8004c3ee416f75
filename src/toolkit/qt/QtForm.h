#pragma once

#include "toolkit/BackendCommon.h"
#include "toolkit/Toolkit.h"
#include "toolkit/qt/QtAccessibility.h"

#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QEventLoop;

namespace toolkit::qt {

class ApplicationImpl;
class FormImpl;

// A caption as it is drawn and said: its "&" marks the access key and is
// neither, "&&" is one "&".
QString CaptionAsShown(const QString& caption);

// The top-level widget of a form: it tells its form when it is about to be
// shown, asked to close, or hidden.
class FormWidget final : public QWidget {
public:
    FormWidget(FormImpl& form, Qt::WindowFlags flags);
    void setVisible(bool visible) override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    FormImpl& form_;
};

class FormImpl final : public Form {
public:
    // role is what the window is to a screen reader; it is marked before
    // anything can make the window's accessible object, which Qt keeps.
    FormImpl(ApplicationImpl& application, const FormDescription& description, AccessibleRole role);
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
    // Ends a modal run that is going on, as cancelled.
    void EndModal();

    [[nodiscard]] FormWidget* Widget() const { return widget_.get(); }
    // Runs a handler so that an exception escaping it is shown in the
    // error box and goes no further.
    void Guarded(const std::function<void()>& handler);
    // The help context F1 asks for when widget has the focus: that of the
    // nearest control, from widget outward, or of the window, that has one.
    [[nodiscard]] int HelpContextAt(const QWidget* widget) const;

    // From the widget.
    void AboutToShow();
    void CloseRequested();
    void Hidden();
    void Introduced(); // the user has left the window or the introduced page

private:
    void Build(const FormDescription& description);
    void SetTabOrder(const FormDescription& description);
    // The controls and the window sized to show every text whole.
    void Fit(const FormDescription& description);
    void NameForScreenReaders(const FormDescription& description);
    void Place();

    ApplicationImpl& application_;
    std::string name_;
    std::string caption_;
    int helpContext_;
    Placement placement_;
    int left_;
    int top_;
    bool placed_ = false;
    QString introduction_;             // told until the window is first left
    std::vector<QWidget*> introduced_; // the window and the page it tells of
    int modalResult_ = 0;
    QEventLoop* modalLoop_ = nullptr; // the running ShowModal's loop
    std::vector<std::unique_ptr<Control>> controls_;
    ControlsByName byName_;
    std::map<const QWidget*, Control*> byWidget_;
    // Declared last, so the widgets go before the controls that serve them.
    std::unique_ptr<FormWidget> widget_;
};

} // namespace toolkit::qt

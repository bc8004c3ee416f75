#include "browser/Unit2.h"

#include "app/Help.h"
#include "app/Program.h"
#include "browser/BrowserPath.h"

namespace browser {

using toolkit::ControlDescription;
using toolkit::ControlKind;

toolkit::FormDescription FormOptionsDescription() {
    toolkit::FormDescription form;
    form.name = "FormOptions";
    form.caption = "Options";
    form.clientWidth = 389;
    form.clientHeight = 185;
    form.border = toolkit::BorderStyle::Dialog;
    form.placement = toolkit::Placement::Designed;
    form.left = 373;
    form.top = 306;
    form.helpContext = app::HelpOptions;
    const auto make = [](ControlKind kind, const char* name, const char* container,
                         toolkit::Bounds bounds, int tabOrder, const char* text) {
        ControlDescription c;
        c.kind = kind;
        c.name = name;
        c.container = container;
        c.bounds = bounds;
        c.tabOrder = tabOrder;
        c.text = text;
        return c;
    };
    ControlDescription path =
        make(ControlKind::Edit, "EditBrowser", "GroupBox1", {8, 40, 265, 21}, 0, "");
    // The box's group has no caption; the label above the box names it.
    path.labelledBy = "Label1";
    ControlDescription cancel =
        make(ControlKind::Button, "Button3", "", {157, 144, 75, 25}, 2, "Cancel");
    cancel.modalResult = toolkit::ModalResultCancel;
    form.controls = {
        make(ControlKind::GroupBox, "GroupBox1", "", {16, 16, 353, 89}, 0, ""),
        make(ControlKind::Label, "Label1", "GroupBox1", {8, 24, 98, 13}, -1,
             "Path to your Browser"),
        path,
        make(ControlKind::Button, "Button1", "GroupBox1", {288, 40, 57, 25}, 1, "Browse..."),
        make(ControlKind::Button, "Button2", "", {57, 144, 75, 25}, 1, "Ok"),
        cancel,
        make(ControlKind::Button, "Button4", "", {257, 144, 75, 25}, 3, "Help"),
    };
    return form;
}

bool TOpenDialog::Execute(toolkit::Application& application, toolkit::Form& owner) {
    const auto chosen = application.ChooseFileToOpen(owner, Title, Filter, FileName);
    if (!chosen)
        return false;
    FileName = *chosen;
    return true;
}

TFormOptions::TFormOptions(toolkit::Application& application,
                           const platform::ProfileFiles& profiles)
    : Application(application), Window(application.CreateForm(FormOptionsDescription())),
      GroupBox1(Window.Get<toolkit::GroupBox>("GroupBox1")),
      Label1(Window.Get<toolkit::Label>("Label1")),
      EditBrowser(Window.Get<toolkit::Edit>("EditBrowser")),
      Button1(Window.Get<toolkit::Button>("Button1")),
      Button2(Window.Get<toolkit::Button>("Button2")),
      Button3(Window.Get<toolkit::Button>("Button3")),
      Button4(Window.Get<toolkit::Button>("Button4")), OpenDialog1{"Select Browser", "*.exe", ""},
      profiles_(profiles) {
    Window.OnShow = [this] {
        FormShow();
    };
    Button1.OnClick = [this] {
        Button1Click();
    };
    Button2.OnClick = [this] {
        Button2Click();
    };
    Button4.OnClick = [this] {
        Button4Click();
    };
}

void TFormOptions::FormShow() {
    EditBrowser.SetText(BrowserPath);
}

void TFormOptions::Button1Click() {
    if (OpenDialog1.Execute(Application, Window))
        EditBrowser.SetText(OpenDialog1.FileName);
}

void TFormOptions::Button2Click() {
    BrowserPath = EditBrowser.Text();
    // Recorded as detection records it, so the launcher really uses the
    // browser chosen here.
    if (!BrowserPath.empty())
        RecordBrowser(profiles_, BrowserPath);
    Window.SetModalResult(toolkit::ModalResultOk);
}

void TFormOptions::Button4Click() {
    app::ShowHelpTopic(Application, Window.HelpContext());
}

} // namespace browser

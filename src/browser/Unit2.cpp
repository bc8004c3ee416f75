/*
 * Builds the Options dialog, in which the user types or browses for the path of a browser.
 * TFormOptions creates its window from FormOptionsDescription, looks the controls up by name and
 * ties their events to its own methods. BrowserPath is the shared state: FormShow copies it into
 * the edit box, and Button2Click copies the box back and records it through RecordBrowser. The
 * Browse button changes only the box, so a file chosen there counts once Ok is pressed.
 */
#include "browser/Unit2.h"

#include "app/Help.h"
#include "app/Program.h"
#include "browser/BrowserPath.h"

namespace browser {

using toolkit::ControlKind;

namespace {

// Needs a record with saved false, because file and reason are filled only then.
std::string NotSavedMessage(const BrowserRecord& record) {
    return "Pricory could not save your browser in " + record.file + ": " + record.reason +
           "\n\nPricory keeps it until you close it, but Show in Browser may open pages in "
           "another browser.";
}

} // namespace

// The constructor finds the controls by the names given here, so a control renamed here must be
// renamed there too. Button3 carries the cancel result itself and therefore gets no click handler.
toolkit::FormDescription FormOptionsDescription() {
    return {
        .name = "FormOptions",
        .caption = "Options",
        .clientWidth = 389,
        .clientHeight = 185,
        .border = toolkit::BorderStyle::Dialog,
        .placement = toolkit::Placement::Designed,
        .left = 373,
        .top = 306,
        .helpContext = app::HelpOptions,
        .controls =
            {
                {.kind = ControlKind::GroupBox,
                 .name = "GroupBox1",
                 .container = "",
                 .bounds = {16, 16, 353, 89},
                 .tabOrder = 0,
                 .text = ""},
                {.kind = ControlKind::Label,
                 .name = "Label1",
                 .container = "GroupBox1",
                 .bounds = {8, 24, 98, 13},
                 .text = "Path to your Browser"},
                // The box's group has no caption; the label above the box names it.
                {.kind = ControlKind::Edit,
                 .name = "EditBrowser",
                 .container = "GroupBox1",
                 .bounds = {8, 40, 265, 21},
                 .tabOrder = 0,
                 .text = "",
                 .labelledBy = "Label1"},
                {.kind = ControlKind::Button,
                 .name = "Button1",
                 .container = "GroupBox1",
                 .bounds = {288, 40, 57, 25},
                 .tabOrder = 1,
                 .text = "Browse..."},
                {.kind = ControlKind::Button,
                 .name = "Button2",
                 .container = "",
                 .bounds = {57, 144, 75, 25},
                 .tabOrder = 1,
                 .text = "Ok"},
                {.kind = ControlKind::Button,
                 .name = "Button3",
                 .container = "",
                 .bounds = {157, 144, 75, 25},
                 .tabOrder = 2,
                 .text = "Cancel",
                 .modalResult = toolkit::ModalResultCancel},
                {.kind = ControlKind::Button,
                 .name = "Button4",
                 .container = "",
                 .bounds = {257, 144, 75, 25},
                 .tabOrder = 3,
                 .text = "Help"},
            },
    };
}

// FileName is both the starting value and the result: a cancelled choice leaves it alone, and the
// next call starts from the file chosen last.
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
    // The handlers capture this, so the object must stay at its address while they are set.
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

// Clears the handlers the constructor set, since they would call into a destroyed object if the
// window outlived this one. Button3 was given none.
TFormOptions::~TFormOptions() {
    Window.OnShow = nullptr;
    for (toolkit::Button* button : {&Button1, &Button2, &Button4})
        button->OnClick = nullptr;
}

// Reloads the box at each showing, which drops text left over from a cancelled one.
void TFormOptions::FormShow() {
    EditBrowser.SetText(BrowserPath);
}

void TFormOptions::Button1Click() {
    if (OpenDialog1.Execute(Application, Window))
        EditBrowser.SetText(OpenDialog1.FileName);
}

// An empty box clears the browser for this run but is not recorded, so a path saved earlier stays
// in the settings file.
void TFormOptions::Button2Click() {
    BrowserPath = EditBrowser.Text();
    // Recorded as detection records it, so the launcher really uses the
    // browser chosen here, and the next start knows it.
    if (!BrowserPath.empty()) {
        const BrowserRecord record = RecordBrowser(profiles_, BrowserPath);
        // Otherwise the launcher would quietly show pages in another
        // browser, and the choice would be gone at the next start.
        if (!record.saved)
            Application.ShowMessage(Window, NotSavedMessage(record), app::ProgramTitle,
                                    toolkit::MessageIcon::Warning);
    }
    // Ok stands even when saving failed, because BrowserPath already holds the new text.
    Window.SetModalResult(toolkit::ModalResultOk);
}

void TFormOptions::Button4Click() {
    app::ShowHelpTopic(Application, Window.HelpContext());
}

} // namespace browser

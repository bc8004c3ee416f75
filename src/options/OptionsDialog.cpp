/*
 * Lays out the Options dialog and carries the browser path between the shared browser::BrowserPath
 * and the edit box. The constructor has the application build the window from the description,
 * finds the controls by name and attaches the handlers. Showing the window copies the path into
 * the box, Browse... changes only the box, and Ok copies the text back and has it recorded through
 * the profile files. Cancel therefore has nothing to undo.
 */
#include "options/OptionsDialog.h"

#include "browser/BrowserPath.h"
#include "help/Help.h"
#include "options/OptionsNames.h"
#include "settings/Program.h"

namespace options {

using toolkit::ControlKind;

namespace {

// Meant for a record whose saved is false: its file and reason tell the user what failed and
// where.
std::string NotSavedMessage(const browser::BrowserRecord& record) {
    return "Pricory could not save your browser in " + record.file + ": " + record.reason +
           "\n\nPricory keeps it until you close it, but Show in Browser may open pages in "
           "another browser.";
}

} // namespace

toolkit::FormDescription OptionsDialogDescription() {
    // Each name here must match the one the constructor looks up. Tab orders count within a
    // container: the edit box and Browse... are 0 and 1 inside the group, while the group, Ok,
    // Cancel and Help are 0 to 3 in the window.
    return {
        .name = names::Window,
        .caption = "Options",
        .clientWidth = 389,
        .clientHeight = 185,
        .border = toolkit::BorderStyle::Dialog,
        .placement = toolkit::Placement::Designed,
        .left = 373,
        .top = 306,
        .helpContext = settings::HelpOptions,
        // A browser's path of any script, typed or chosen, is kept as the
        // characters it is: the platform hands every name on whole.
        .texts = toolkit::TextEncoding::Utf8,
        .controls =
            {
                {.kind = ControlKind::GroupBox,
                 .name = names::GroupBrowser,
                 .container = "",
                 .bounds = {16, 16, 353, 89},
                 .tabOrder = 0,
                 .text = ""},
                {.kind = ControlKind::Label,
                 .name = names::LabelBrowser,
                 .container = names::GroupBrowser,
                 .bounds = {8, 24, 98, 13},
                 .text = "Path to your Browser"},
                // The box's group has no caption; the label above the box names it.
                {.kind = ControlKind::Edit,
                 .name = names::EditBrowser,
                 .container = names::GroupBrowser,
                 .bounds = {8, 40, 265, 21},
                 .tabOrder = 0,
                 .text = "",
                 .labelledBy = names::LabelBrowser},
                {.kind = ControlKind::Button,
                 .name = names::ButtonBrowse,
                 .container = names::GroupBrowser,
                 .bounds = {288, 40, 57, 25},
                 .tabOrder = 1,
                 .text = "Browse..."},
                {.kind = ControlKind::Button,
                 .name = names::ButtonOk,
                 .container = "",
                 .bounds = {57, 144, 75, 25},
                 .tabOrder = 1,
                 .text = "Ok"},
                {.kind = ControlKind::Button,
                 .name = names::ButtonCancel,
                 .container = "",
                 .bounds = {157, 144, 75, 25},
                 .tabOrder = 2,
                 .text = "Cancel",
                 .modalResult = toolkit::ModalResultCancel},
                {.kind = ControlKind::Button,
                 .name = names::ButtonHelp,
                 .container = "",
                 .bounds = {257, 144, 75, 25},
                 .tabOrder = 3,
                 .text = "Help"},
            },
    };
}

bool BrowserChooser::Execute(toolkit::Application& application, toolkit::Form& owner) {
    // FileName goes in with the request and is replaced only after an accepted choice, so
    // cancelling keeps the earlier file and returns false.
    const auto chosen = application.ChooseFileToOpen(owner, Title, Filter, FileName);
    if (!chosen)
        return false;
    FileName = *chosen;
    return true;
}

// Members are initialised in the order the class declares them, so Window must stay declared ahead
// of the controls, which are looked up in it.
OptionsDialog::OptionsDialog(toolkit::Application& application,
                             const platform::ProfileFiles& profiles)
    : Application(application), Window(application.CreateForm(OptionsDialogDescription())),
      GroupBrowser(Window.Get<toolkit::GroupBox>(names::GroupBrowser)),
      LabelBrowser(Window.Get<toolkit::Label>(names::LabelBrowser)),
      EditBrowser(Window.Get<toolkit::Edit>(names::EditBrowser)),
      ButtonBrowse(Window.Get<toolkit::Button>(names::ButtonBrowse)),
      ButtonOk(Window.Get<toolkit::Button>(names::ButtonOk)),
      ButtonCancel(Window.Get<toolkit::Button>(names::ButtonCancel)),
      ButtonHelp(Window.Get<toolkit::Button>(names::ButtonHelp)), profiles_(profiles) {
    // The handlers capture this, so they may run only while this object lives; the destructor
    // clears them.
    Window.OnShow = [this] {
        FormShow();
    };
    ButtonBrowse.OnClick = [this] {
        ButtonBrowseClick();
    };
    ButtonOk.OnClick = [this] {
        ButtonOkClick();
    };
    ButtonHelp.OnClick = [this] {
        ButtonHelpClick();
    };
}

OptionsDialog::~OptionsDialog() {
    Window.OnShow = nullptr;
    // Cancel is left out because the constructor gives it no handler: its modal result comes from
    // the description.
    for (toolkit::Button* button : {&ButtonBrowse, &ButtonOk, &ButtonHelp})
        button->OnClick = nullptr;
}

void OptionsDialog::FormShow() {
    // Refilling on show replaces text left over from a visit that ended without Ok.
    EditBrowser.SetText(browser::BrowserPath);
}

void OptionsDialog::ButtonBrowseClick() {
    if (Chooser.Execute(Application, Window))
        EditBrowser.SetText(Chooser.FileName);
}

void OptionsDialog::ButtonOkClick() {
    // Set before recording, so the choice holds for this run even when saving fails. An empty box
    // clears the path too, but writes no record.
    browser::BrowserPath = EditBrowser.Text();
    // Recorded as detection records it, so the launcher really uses the
    // browser chosen here, and the next start knows it.
    if (!browser::BrowserPath.empty()) {
        const browser::BrowserRecord record =
            browser::RecordBrowser(profiles_, browser::BrowserPath);
        // Otherwise the launcher would quietly show pages in another
        // browser, and the choice would be gone at the next start.
        if (!record.saved)
            Application.ShowMessage(Window, NotSavedMessage(record), settings::ProgramTitle,
                                    toolkit::MessageIcon::Warning);
    }
    // The result is Ok even after the warning, since the shared path already holds the choice.
    Window.SetModalResult(toolkit::ModalResultOk);
}

void OptionsDialog::ButtonHelpClick() {
    help::ShowHelpTopic(Application, Window.HelpContext());
}

} // namespace options

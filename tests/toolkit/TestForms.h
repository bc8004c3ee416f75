/*
 * Supplies plain data for testing a toolkit backend: window descriptions to build, requests for
 * controls by the wrong type, and control lists to be refused. Each function builds a fresh value,
 * so a test may change what it gets without affecting another. The mismatch table works on a form
 * made from MainDescription, and the faulty lists become windows through WithControls. Controls
 * refer to each other by name, and in the windows meant to be built a container is listed before
 * what it holds.
 */
#pragma once

#include "toolkit/Toolkit.h"

#include <functional>
#include <string>
#include <vector>

// The windows the mapping tests of every backend build: each backend checks
// that its own windows show the same descriptions.
namespace toolkittest {

using toolkit::Align;
using toolkit::Color;
using toolkit::ControlDescription;
using toolkit::ControlKind;
using toolkit::FormDescription;

// A main window with one of everything: two pages above a strip of buttons,
// containers inside containers, and the controls listed out of their tab
// order, so that the order comes from the numbers and not from the list.
inline FormDescription MainDescription() {
    // Tab numbers count separately in each container. On PageOne, Group is listed first with 1 and
    // EditTop second with 0, so EditTop comes first. Inside Group the order is EditOther 0,
    // EditName 1, CheckOne 2, RadioA 3, RadioB 4, Inner 5, ButtonAfter 6, though ButtonAfter is
    // listed ahead of Inner. Strip goes from ButtonNext at 1 to ButtonOff at 3, so the numbers
    // give an order and need not be consecutive. The heights add up: 260 for Pages and 40 for
    // Strip make 300.
    return {
        .name = "TestMain",
        .caption = "Test Main",
        .clientWidth = 420,
        .clientHeight = 300,
        .helpContext = 500,
        .controls =
            {
                {.kind = ControlKind::PageControl,
                 .name = "Pages",
                 .container = "",
                 .bounds = {0, 0, 420, 260},
                 .tabOrder = 0,
                 .align = Align::Client},
                {.kind = ControlKind::TabSheet,
                 .name = "PageOne",
                 .container = "Pages",
                 .bounds = {0, 0, 420, 260},
                 .helpContext = 501},
                {.kind = ControlKind::TabSheet,
                 .name = "PageTwo",
                 .container = "Pages",
                 .bounds = {0, 0, 420, 260}},

                {.kind = ControlKind::GroupBox,
                 .name = "Group",
                 .container = "PageOne",
                 .bounds = {10, 30, 400, 220},
                 .tabOrder = 1,
                 .text = "Entries"},
                {.kind = ControlKind::Edit,
                 .name = "EditTop",
                 .container = "PageOne",
                 .bounds = {10, 4, 200, 21},
                 .tabOrder = 0,
                 .text = "top"},
                {.kind = ControlKind::Label,
                 .name = "LabelName",
                 .container = "Group",
                 .bounds = {8, 20, 100, 13},
                 .text = "Name & <b>address</b>",
                 .color = Color::Maroon},
                {.kind = ControlKind::Edit,
                 .name = "EditName",
                 .container = "Group",
                 .bounds = {8, 36, 150, 21},
                 .tabOrder = 1,
                 .text = "initial"},
                {.kind = ControlKind::Edit,
                 .name = "EditOther",
                 .container = "Group",
                 .bounds = {170, 36, 150, 21},
                 .tabOrder = 0,
                 .text = ""},
                {.kind = ControlKind::CheckBox,
                 .name = "CheckOne",
                 .container = "Group",
                 .bounds = {8, 64, 120, 17},
                 .tabOrder = 2,
                 .text = "Check"},
                {.kind = ControlKind::RadioButton,
                 .name = "RadioA",
                 .container = "Group",
                 .bounds = {8, 84, 80, 17},
                 .tabOrder = 3,
                 .text = "A"},
                {.kind = ControlKind::RadioButton,
                 .name = "RadioB",
                 .container = "Group",
                 .bounds = {100, 84, 80, 17},
                 .tabOrder = 4,
                 .text = "B",
                 .checked = true},
                {.kind = ControlKind::Button,
                 .name = "ButtonAfter",
                 .container = "Group",
                 .bounds = {300, 180, 75, 25},
                 .tabOrder = 6,
                 .text = "A&fter"},
                {.kind = ControlKind::Panel,
                 .name = "Inner",
                 .container = "Group",
                 .bounds = {8, 110, 300, 60},
                 .tabOrder = 5},
                {.kind = ControlKind::Button,
                 .name = "ButtonInner",
                 .container = "Inner",
                 .bounds = {8, 8, 75, 25},
                 .tabOrder = 0,
                 .text = "&Inner"},
                {.kind = ControlKind::Label,
                 .name = "LabelBold",
                 .container = "Inner",
                 .bounds = {100, 8, 150, 13},
                 .text = "Bold",
                 .color = Color::Navy,
                 .bold = true},
                {.kind = ControlKind::Label,
                 .name = "LabelWrap",
                 .container = "Inner",
                 .bounds = {100, 24, 150, 26},
                 .text = "A label long enough to wrap onto its second line",
                 .wordWrap = true},

                {.kind = ControlKind::GroupBox,
                 .name = "CodeBox",
                 .container = "PageTwo",
                 .bounds = {8, 8, 400, 240},
                 .tabOrder = 0,
                 .text = "",
                 .color = Color::Black},
                {.kind = ControlKind::Label,
                 .name = "LabelCode",
                 .container = "CodeBox",
                 .bounds = {8, 16, 200, 13},
                 .text = "Code"},
                {.kind = ControlKind::Memo,
                 .name = "Memo",
                 .container = "CodeBox",
                 .bounds = {8, 32, 380, 160},
                 .tabOrder = 0,
                 .text = "",
                 .readOnly = true,
                 .scrollBars = true},
                {.kind = ControlKind::Button,
                 .name = "ButtonCopy",
                 .container = "CodeBox",
                 .bounds = {8, 200, 75, 25},
                 .tabOrder = 1,
                 .text = "Copy"},

                {.kind = ControlKind::Panel,
                 .name = "Strip",
                 .container = "",
                 .bounds = {0, 260, 420, 40},
                 .tabOrder = 1,
                 .align = Align::Bottom},
                {.kind = ControlKind::Button,
                 .name = "ButtonAct",
                 .container = "Strip",
                 .bounds = {8, 8, 75, 25},
                 .tabOrder = 0,
                 .text = "&Act"},
                {.kind = ControlKind::Button,
                 .name = "ButtonOff",
                 .container = "Strip",
                 .bounds = {88, 8, 75, 25},
                 .tabOrder = 3,
                 .text = "&Disabled",
                 .enabled = false},
                {.kind = ControlKind::Button,
                 .name = "ButtonAmp",
                 .container = "Strip",
                 .bounds = {168, 8, 90, 25},
                 .tabOrder = 4,
                 .text = "Fish && &Chips"},
                {.kind = ControlKind::Button,
                 .name = "ButtonNext",
                 .container = "Strip",
                 .bounds = {330, 8, 75, 25},
                 .tabOrder = 1,
                 .text = "&Next"},
            },
    };
}

// A dialog as an options box would have it: fixed frame, designed place, a
// group box with an edit and a button, three buttons at the foot.
inline FormDescription DialogDescription() {
    // Box and the three foot buttons share one tab sequence, 0 to 3, while EditPath and
    // ButtonBrowse start again at 0 inside Box. ButtonCancel carries a named modal result and
    // ButtonSeven a bare number, so a result is seen to pass through whether or not it has a name;
    // ButtonOk leaves the field at its default. Designated initializers have to follow the
    // declaration order of the fields, so a field added to an entry goes in its place and not
    // simply at the end.
    return {
        .name = "TestDialog",
        .caption = "Test Dialog",
        .clientWidth = 320,
        .clientHeight = 130,
        .border = toolkit::BorderStyle::Dialog,
        .placement = toolkit::Placement::Designed,
        .left = 123,
        .top = 145,
        .helpContext = 600,
        .controls =
            {
                {.kind = ControlKind::GroupBox,
                 .name = "Box",
                 .container = "",
                 .bounds = {8, 8, 304, 70},
                 .tabOrder = 0,
                 .text = ""},
                {.kind = ControlKind::Edit,
                 .name = "EditPath",
                 .container = "Box",
                 .bounds = {8, 30, 200, 21},
                 .tabOrder = 0,
                 .text = ""},
                {.kind = ControlKind::Button,
                 .name = "ButtonBrowse",
                 .container = "Box",
                 .bounds = {216, 28, 75, 25},
                 .tabOrder = 1,
                 .text = "Browse..."},
                {.kind = ControlKind::Button,
                 .name = "ButtonOk",
                 .container = "",
                 .bounds = {20, 96, 75, 25},
                 .tabOrder = 1,
                 .text = "Ok"},
                {.kind = ControlKind::Button,
                 .name = "ButtonCancel",
                 .container = "",
                 .bounds = {120, 96, 75, 25},
                 .tabOrder = 2,
                 .text = "Cancel",
                 .modalResult = toolkit::ModalResultCancel},
                {.kind = ControlKind::Button,
                 .name = "ButtonSeven",
                 .container = "",
                 .bounds = {220, 96, 75, 25},
                 .tabOrder = 3,
                 .text = "Seven",
                 .modalResult = 7},
            },
    };
}

// A plain second window, as the help viewer is.
inline FormDescription ViewerDescription() {
    // Border and help context are not given, so both keep the defaults of FormDescription, whereas
    // the dialog sets them. The place of 500, 40 differs from the dialog's 123, 145, so the two
    // windows can be told apart by position.
    return {
        .name = "TestViewer",
        .caption = "Viewer",
        .clientWidth = 200,
        .clientHeight = 100,
        .placement = toolkit::Placement::Designed,
        .left = 500,
        .top = 40,
        .controls =
            {
                {.kind = ControlKind::Button,
                 .name = "ViewerButton",
                 .container = "",
                 .bounds = {8, 8, 75, 25},
                 .tabOrder = 0,
                 .text = "Go"},
            },
    };
}

// A window of a page control with one page, whose page no other page
// control takes.
inline FormDescription OtherPagesDescription() {
    // The page is tied to its page control by the container name alone and is listed after it.
    // Caption and bounds keep their defaults, so this window suits checks of structure, not of
    // layout. Its names differ from those in MainDescription, so a lookup by name stays
    // unambiguous when both windows exist.
    return {
        .name = "Other",
        .clientWidth = 100,
        .clientHeight = 100,
        .controls = {{.kind = ControlKind::PageControl, .name = "OtherPages", .tabOrder = 0},
                     {.kind = ControlKind::TabSheet,
                      .name = "OtherPage",
                      .container = "OtherPages"}},
    };
}

// A group of text boxes, each named for screen readers by the control its
// description says: a label before it or below it, the group around it, a
// label outside the group, or none; and a check box named by its caption.
inline FormDescription LabelledDescription() {
    // Nearness does not give the right answer here. LabelBelow covers y 128 to 141; EditAbove ends
    // at 125, just above it, and is named by it, while EditNone starts at 146, just below it, and
    // has no labelledBy. A backend that guessed from position would name the wrong box. The texts
    // vary too: LabelPlain has blanks at both ends, LabelAmp and LabelOutside a lone ampersand.
    // LabelOutside sits on the form itself, so the name for EditFar has to be looked up beyond its
    // own container.
    return {
        .name = "Named",
        .clientWidth = 300,
        .clientHeight = 300,
        .controls =
            {
                {.kind = ControlKind::GroupBox,
                 .name = "NamedGroup",
                 .bounds = {0, 0, 300, 300},
                 .tabOrder = 0,
                 .text = "The group"},
                {.kind = ControlKind::Label,
                 .name = "LabelPlain",
                 .container = "NamedGroup",
                 .bounds = {8, 20, 100, 13},
                 .text = " Title for it  "},
                {.kind = ControlKind::Label,
                 .name = "LabelAmp",
                 .container = "NamedGroup",
                 .bounds = {8, 60, 100, 13},
                 .text = "Fish & Chips"},
                {.kind = ControlKind::Label,
                 .name = "LabelBelow",
                 .container = "NamedGroup",
                 .bounds = {8, 128, 100, 13},
                 .text = "Written below its box"},
                {.kind = ControlKind::Edit,
                 .name = "EditTitled",
                 .container = "NamedGroup",
                 .bounds = {8, 36, 150, 21},
                 .tabOrder = 1,
                 .labelledBy = "LabelPlain"},
                {.kind = ControlKind::Edit,
                 .name = "EditAbove",
                 .container = "NamedGroup",
                 .bounds = {8, 104, 150, 21},
                 .tabOrder = 0,
                 .labelledBy = "LabelBelow"},
                {.kind = ControlKind::Edit,
                 .name = "EditNone",
                 .container = "NamedGroup",
                 .bounds = {8, 146, 150, 21},
                 .tabOrder = 2},
                {.kind = ControlKind::Memo,
                 .name = "MemoGroup",
                 .container = "NamedGroup",
                 .bounds = {8, 172, 150, 60},
                 .tabOrder = 3,
                 .labelledBy = "NamedGroup"},
                {.kind = ControlKind::Label,
                 .name = "LabelOutside",
                 .bounds = {0, 0, 100, 13},
                 .text = "Named from & outside"},
                {.kind = ControlKind::Edit,
                 .name = "EditFar",
                 .container = "NamedGroup",
                 .bounds = {160, 36, 100, 21},
                 .tabOrder = 4,
                 .labelledBy = "LabelOutside"},
                {.kind = ControlKind::Edit,
                 .name = "EditAmp",
                 .container = "NamedGroup",
                 .bounds = {8, 76, 150, 21},
                 .tabOrder = 5,
                 .labelledBy = "LabelAmp"},
                {.kind = ControlKind::CheckBox,
                 .name = "Check",
                 .container = "NamedGroup",
                 .bounds = {8, 240, 100, 17},
                 .tabOrder = 6,
                 .text = "&Own caption"},
            },
    };
}

// Kinds that share their operations are still told apart: an edit is no
// label, a check box no radio button. Each asks MainDescription's window for
// a control by a type it is not.
struct KindMismatch {
    // The requested type in words. It has to match the template argument inside get, which the
    // compiler cannot check against this string.
    const char* asked;
    // The control asked for. Renaming it in MainDescription means changing it both here and in the
    // lambda, which repeats the name as a literal.
    const char* name;
    // Makes the request. The type is a template argument fixed at compile time, so each row needs
    // a lambda of its own and cannot work from the two strings. It returns nothing, so a test can
    // judge only by how the call ends.
    std::function<void(toolkit::Form&)> get;
};
// Several pairs run both ways, such as Edit on LabelName and Label on EditTop, or Panel on PageOne
// and TabSheet on Inner, which is a panel. A check that took one kind for a special case of the
// other would get only one direction right. The names all exist in MainDescription, so a refusal
// is about the kind and not a failed lookup.
inline std::vector<KindMismatch> KindMismatches() {
    return {
        {"Edit", "LabelName",
         [](toolkit::Form& f) {
             (void)f.Get<toolkit::Edit>("LabelName");
         }},
        {"Label", "EditTop",
         [](toolkit::Form& f) {
             (void)f.Get<toolkit::Label>("EditTop");
         }},
        {"GroupBox", "EditTop",
         [](toolkit::Form& f) {
             (void)f.Get<toolkit::GroupBox>("EditTop");
         }},
        {"Edit", "Group",
         [](toolkit::Form& f) {
             (void)f.Get<toolkit::Edit>("Group");
         }},
        {"RadioButton", "CheckOne",
         [](toolkit::Form& f) {
             (void)f.Get<toolkit::RadioButton>("CheckOne");
         }},
        {"CheckBox", "RadioA",
         [](toolkit::Form& f) {
             (void)f.Get<toolkit::CheckBox>("RadioA");
         }},
        {"Panel", "PageOne",
         [](toolkit::Form& f) {
             (void)f.Get<toolkit::Panel>("PageOne");
         }},
        {"TabSheet", "Inner",
         [](toolkit::Form& f) {
             (void)f.Get<toolkit::TabSheet>("Inner");
         }},
        {"Button", "EditTop",
         [](toolkit::Form& f) {
             (void)f.Get<toolkit::Button>("EditTop");
         }},
        {"Memo", "EditTop",
         [](toolkit::Form& f) {
             (void)f.Get<toolkit::Memo>("EditTop");
         }},
        {"PageControl", "PageOne",
         [](toolkit::Form& f) {
             (void)f.Get<toolkit::PageControl>("PageOne");
         }},
    };
}

// An edit whose screen-reader name comes from the control named label.
inline ControlDescription Labelled(std::string label) {
    // Whether the reference holds depends on what the caller lists beside it. Alone,
    // Labelled("Missing") refers to nothing; after PanelP, Labelled("P") finds a control, but one
    // without a text. The string is taken by value and moved into the description.
    return {.kind = ControlKind::Edit, .name = "E", .tabOrder = 0, .labelledBy = std::move(label)};
}

// Serves as a container in one faulty row and as a label in another. The second use relies on its
// having no text: giving it one would remove the fault.
inline const ControlDescription PanelP{.kind = ControlKind::Panel, .name = "P"};
// For the row that puts a button straight on a page control. In MainDescription only tab sheets
// have a page control as container, and the buttons sit deeper.
inline const ControlDescription PageControlPC{
    .kind = ControlKind::PageControl, .name = "PC", .tabOrder = 0};

// Descriptions every backend refuses, each with the fault it has.
struct FaultyDescription {
    // Says which rule the list breaks. It is no part of the window, so the list alone has to bring
    // about the refusal.
    const char* fault;
    // The whole content of the window, in order, which counts because containers are looked for
    // among the controls described earlier.
    std::vector<ControlDescription> controls;
};
// Each row holds just enough to reach its fault. The tab sheet and the button follow their
// container, so P or PC is found and only its kind is wrong; likewise E comes before the label
// placed in it and fails as a container because it is an edit. The two controls called Same differ
// in kind, so a name has to be unique across kinds. Keep the rest of a new row valid, or the
// refusal may have another cause.
inline std::vector<FaultyDescription> FaultyDescriptions() {
    return {
        {"two controls of one name",
         {{.kind = ControlKind::Label, .name = "Same"},
          {.kind = ControlKind::Edit, .name = "Same", .tabOrder = 0}}},
        {"a control without a name", {{.kind = ControlKind::Label, .name = ""}}},
        {"a container not described before",
         {{.kind = ControlKind::Label, .name = "L", .container = "Later"}}},
        {"a container that holds nothing",
         {{.kind = ControlKind::Edit, .name = "E", .tabOrder = 0},
          {.kind = ControlKind::Label, .name = "L", .container = "E"}}},
        {"a tab sheet off a page control",
         {PanelP, {.kind = ControlKind::TabSheet, .name = "T", .container = "P"}}},
        {"a button on a page control",
         {PageControlPC,
          {.kind = ControlKind::Button, .name = "B", .container = "PC", .tabOrder = 0}}},
        {"named by a control that is not there", {Labelled("Missing")}},
        {"named by a control without a text", {PanelP, Labelled("P")}},
    };
}

// A window of these controls only.
inline FormDescription WithControls(std::vector<ControlDescription> controls) {
    // The window gets a name and a size of its own, so only the controls vary between cases. The
    // list is taken by value and moved: passing a row's controls copies them and leaves the table
    // intact, while a temporary is not copied.
    return FormDescription{
        .name = "Faulty", .clientWidth = 100, .clientHeight = 100, .controls = std::move(controls)};
}

} // namespace toolkittest

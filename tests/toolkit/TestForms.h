#pragma once

#include "toolkit/Toolkit.h"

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

inline ControlDescription Make(ControlKind kind, std::string name, std::string container,
                               toolkit::Bounds bounds, int tabOrder = -1, std::string text = "") {
    ControlDescription c{};
    c.kind = kind;
    c.name = std::move(name);
    c.container = std::move(container);
    c.bounds = bounds;
    c.tabOrder = tabOrder;
    c.text = std::move(text);
    return c;
}

// A main window with one of everything: two pages above a strip of buttons,
// containers inside containers, and the controls listed out of their tab
// order, so that the order comes from the numbers and not from the list.
inline FormDescription MainDescription() {
    FormDescription form;
    form.name = "TestMain";
    form.caption = "Test Main";
    form.clientWidth = 420;
    form.clientHeight = 300;
    form.helpContext = 500;
    auto& c = form.controls;
    auto pages = Make(ControlKind::PageControl, "Pages", "", {0, 0, 420, 260}, 0);
    pages.align = Align::Client;
    c.push_back(pages);
    auto pageOne = Make(ControlKind::TabSheet, "PageOne", "Pages", {0, 0, 420, 260});
    pageOne.helpContext = 501;
    c.push_back(pageOne);
    c.push_back(Make(ControlKind::TabSheet, "PageTwo", "Pages", {0, 0, 420, 260}));

    c.push_back(Make(ControlKind::GroupBox, "Group", "PageOne", {10, 30, 400, 220}, 1, "Entries"));
    c.push_back(Make(ControlKind::Edit, "EditTop", "PageOne", {10, 4, 200, 21}, 0, "top"));
    auto caption = Make(ControlKind::Label, "LabelName", "Group", {8, 20, 100, 13}, -1,
                        "Name & <b>address</b>");
    caption.color = Color::Maroon;
    c.push_back(caption);
    c.push_back(Make(ControlKind::Edit, "EditName", "Group", {8, 36, 150, 21}, 1, "initial"));
    c.push_back(Make(ControlKind::Edit, "EditOther", "Group", {170, 36, 150, 21}, 0));
    c.push_back(Make(ControlKind::CheckBox, "CheckOne", "Group", {8, 64, 120, 17}, 2, "Check"));
    c.push_back(Make(ControlKind::RadioButton, "RadioA", "Group", {8, 84, 80, 17}, 3, "A"));
    auto radioB = Make(ControlKind::RadioButton, "RadioB", "Group", {100, 84, 80, 17}, 4, "B");
    radioB.checked = true;
    c.push_back(radioB);
    c.push_back(Make(ControlKind::Button, "ButtonAfter", "Group", {300, 180, 75, 25}, 6, "A&fter"));
    c.push_back(Make(ControlKind::Panel, "Inner", "Group", {8, 110, 300, 60}, 5));
    c.push_back(Make(ControlKind::Button, "ButtonInner", "Inner", {8, 8, 75, 25}, 0, "&Inner"));
    auto bold = Make(ControlKind::Label, "LabelBold", "Inner", {100, 8, 150, 13}, -1, "Bold");
    bold.bold = true;
    bold.color = Color::Navy;
    c.push_back(bold);
    auto wrap = Make(ControlKind::Label, "LabelWrap", "Inner", {100, 24, 150, 26}, -1,
                     "A label long enough to wrap onto its second line");
    wrap.wordWrap = true;
    c.push_back(wrap);

    auto codeBox = Make(ControlKind::GroupBox, "CodeBox", "PageTwo", {8, 8, 400, 240}, 0, "");
    codeBox.color = Color::Black;
    c.push_back(codeBox);
    c.push_back(Make(ControlKind::Label, "LabelCode", "CodeBox", {8, 16, 200, 13}, -1, "Code"));
    auto memo = Make(ControlKind::Memo, "Memo", "CodeBox", {8, 32, 380, 160}, 0);
    memo.readOnly = true;
    memo.scrollBars = true;
    c.push_back(memo);
    c.push_back(Make(ControlKind::Button, "ButtonCopy", "CodeBox", {8, 200, 75, 25}, 1, "Copy"));

    auto strip = Make(ControlKind::Panel, "Strip", "", {0, 260, 420, 40}, 1);
    strip.align = Align::Bottom;
    c.push_back(strip);
    c.push_back(Make(ControlKind::Button, "ButtonAct", "Strip", {8, 8, 75, 25}, 0, "&Act"));
    auto off = Make(ControlKind::Button, "ButtonOff", "Strip", {88, 8, 75, 25}, 3, "&Disabled");
    off.enabled = false;
    c.push_back(off);
    c.push_back(
        Make(ControlKind::Button, "ButtonAmp", "Strip", {168, 8, 90, 25}, 4, "Fish && &Chips"));
    c.push_back(Make(ControlKind::Button, "ButtonNext", "Strip", {330, 8, 75, 25}, 1, "&Next"));
    return form;
}

// A dialog as an options box would have it: fixed frame, designed place, a
// group box with an edit and a button, three buttons at the foot.
inline FormDescription DialogDescription() {
    FormDescription form;
    form.name = "TestDialog";
    form.caption = "Test Dialog";
    form.clientWidth = 320;
    form.clientHeight = 130;
    form.border = toolkit::BorderStyle::Dialog;
    form.placement = toolkit::Placement::Designed;
    form.left = 123;
    form.top = 145;
    form.helpContext = 600;
    auto& c = form.controls;
    c.push_back(Make(ControlKind::GroupBox, "Box", "", {8, 8, 304, 70}, 0));
    c.push_back(Make(ControlKind::Edit, "EditPath", "Box", {8, 30, 200, 21}, 0));
    c.push_back(
        Make(ControlKind::Button, "ButtonBrowse", "Box", {216, 28, 75, 25}, 1, "Browse..."));
    c.push_back(Make(ControlKind::Button, "ButtonOk", "", {20, 96, 75, 25}, 1, "Ok"));
    auto cancel = Make(ControlKind::Button, "ButtonCancel", "", {120, 96, 75, 25}, 2, "Cancel");
    cancel.modalResult = toolkit::ModalResultCancel;
    c.push_back(cancel);
    auto yes = Make(ControlKind::Button, "ButtonSeven", "", {220, 96, 75, 25}, 3, "Seven");
    yes.modalResult = 7;
    c.push_back(yes);
    return form;
}

// A plain second window, as the help viewer is.
inline FormDescription ViewerDescription() {
    FormDescription form;
    form.name = "TestViewer";
    form.caption = "Viewer";
    form.clientWidth = 200;
    form.clientHeight = 100;
    form.placement = toolkit::Placement::Designed;
    form.left = 500;
    form.top = 40;
    form.controls.push_back(Make(ControlKind::Button, "ViewerButton", "", {8, 8, 75, 25}, 0, "Go"));
    return form;
}

// Descriptions every backend refuses, each with the fault it has.
struct FaultyDescription {
    const char* fault;
    std::vector<ControlDescription> controls;
};
inline std::vector<FaultyDescription> FaultyDescriptions() {
    return {
        {"two controls of one name",
         {Make(ControlKind::Label, "Same", "", {}), Make(ControlKind::Edit, "Same", "", {}, 0)}},
        {"a control without a name", {Make(ControlKind::Label, "", "", {})}},
        {"a container not described before", {Make(ControlKind::Label, "L", "Later", {})}},
        {"a container that holds nothing",
         {Make(ControlKind::Edit, "E", "", {}, 0), Make(ControlKind::Label, "L", "E", {})}},
        {"a tab sheet off a page control",
         {Make(ControlKind::Panel, "P", "", {}), Make(ControlKind::TabSheet, "T", "P", {})}},
        {"a button on a page control",
         {Make(ControlKind::PageControl, "PC", "", {}, 0),
          Make(ControlKind::Button, "B", "PC", {}, 0)}},
    };
}

// A window of these controls only.
inline FormDescription WithControls(std::vector<ControlDescription> controls) {
    FormDescription form;
    form.name = "Faulty";
    form.clientWidth = 100;
    form.clientHeight = 100;
    form.controls = std::move(controls);
    return form;
}

} // namespace toolkittest

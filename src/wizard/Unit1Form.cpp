/*
 * Describes the wizard's window as plain data: its size, two pages, a bottom strip and the
 * controls in them. Nothing is created here; TForm1 hands the result to CreateForm and then finds
 * controls by the names given. The list is flat, and nesting comes from each entry naming its
 * container, with containers and labels added before the entries that refer to them. Small helpers
 * fill in an entry or return a changed copy, so they can be nested in one expression.
 */
#include "wizard/Unit1Form.h"

#include "app/Program.h"
#include "shopcode/ServiceSettings.h"

#include <string>

namespace wizard {

using toolkit::Align;
using toolkit::Color;
using toolkit::ControlDescription;
using toolkit::ControlKind;

namespace {

// Fields not set here keep the defaults of ControlDescription, and callers change them afterwards.
// An empty container means the form itself, as for PageControl1 and Panel1. Bounds are left, top,
// width and height, measured inside the container. Tab orders count from 0 within each container.
ControlDescription Make(ControlKind kind, std::string name, std::string container,
                        toolkit::Bounds bounds, int tabOrder, std::string text) {
    ControlDescription c;
    c.kind = kind;
    c.name = std::move(name);
    c.container = std::move(container);
    c.bounds = bounds;
    c.tabOrder = tabOrder;
    c.text = std::move(text);
    return c;
}

ControlDescription Label(std::string name, std::string container, toolkit::Bounds bounds,
                         std::string text) {
    // Labels get -1 in place of a tab position, as the two tab sheets do.
    return Make(ControlKind::Label, std::move(name), std::move(container), bounds, -1,
                std::move(text));
}

// For texts of two lines: the labels wrapped here are 26 high, twice the 13 of the others.
ControlDescription Wrapping(ControlDescription c) {
    c.wordWrap = true;
    return c;
}

// Named for a screen reader by that control's text, not by the group box
// around it.
ControlDescription LabelledBy(ControlDescription c, std::string label) {
    c.labelledBy = std::move(label);
    return c;
}

// Writes bold as well as the colour, so leaving the argument out resets a bold set earlier to
// false.
ControlDescription Colored(ControlDescription c, Color color, bool bold = false) {
    c.color = color;
    c.bold = bold;
    return c;
}

} // namespace

toolkit::FormDescription Form1Description() {
    toolkit::FormDescription form;
    form.name = "Form1";
    form.caption = std::string{app::ProgramTitle};
    form.clientWidth = 688;
    // The page control's 411 plus the strip's 41 make 452; change one and the others must follow.
    form.clientHeight = 452;
    form.border = toolkit::BorderStyle::Single;
    form.placement = toolkit::Placement::ScreenCenter;
    // The same topic as T4, the page TForm1 shows first. Next and Back then move the window's
    // context along with the page.
    form.helpContext = app::HelpFirstPage;

    auto& c = form.controls;
    ControlDescription pages =
        Make(ControlKind::PageControl, "PageControl1", "", {0, 0, 688, 411}, 0, "");
    // Takes the room that the bottom-aligned Panel1 leaves.
    pages.align = Align::Client;
    c.push_back(pages);
    ControlDescription t4 =
        Make(ControlKind::TabSheet, "T4", "PageControl1", {0, 0, 688, 411}, -1, "");
    t4.helpContext = app::HelpFirstPage;
    t4.align = Align::Client;
    c.push_back(t4);

    // Placed inside T4: 20 + 649 ends at 669 of the 688 across, and 6 + 385 at 391 of the 411
    // down.
    c.push_back(Make(ControlKind::GroupBox, "GroupBox4", "T4", {20, 6, 649, 385}, 0,
                     "Build Your Comparison Shopper"));
    c.push_back(Wrapping(Label("Label3", "GroupBox4", {10, 20, 603, 26},
                               "Our comparison shopper makes it easy for visitors to your website "
                               "to find the best values on a wide variety of products, including "
                               "books, music, electronics, computer hardware and software, and "
                               "much more. ")));
    c.push_back(Wrapping(Label("Label4", "GroupBox4", {10, 56, 608, 26},
                               "You can customize the comparison shopper so it appears to be an "
                               "integral part of your website--with your site's name, links to "
                               "your home page, and even your logo.")));
    c.push_back(Colored(Label("Label2", "GroupBox4", {10, 88, 601, 13},
                              "A Comparison shopping service adds interest and value to your "
                              "website -- giving your visitors a reason to return again and "
                              "again!"),
                        Color::Maroon));
    c.push_back(Label("Label21", "GroupBox4", {12, 120, 352, 13},
                      "Style of Comparsion Shopper (Click the Show in Browser button for "
                      "details):"));
    // The order of adding is not the tab order. In GroupBox4 the keyboard goes from the check box
    // (0) to title (1), home page (2), Compact (3), Full (4), Show in Browser (5) and logo (6).
    c.push_back(Make(ControlKind::RadioButton, "RadioShopCompact", "GroupBox4", {388, 120, 73, 17},
                     3, "Compact"));
    ControlDescription full =
        Make(ControlKind::RadioButton, "RadioShopFull", "GroupBox4", {468, 120, 49, 17}, 4, "Full");
    // Exactly one style is preset, so pressing Next without touching the pair passes Compact as
    // false.
    full.checked = true;
    c.push_back(full);
    c.push_back(Make(ControlKind::Button, "ButtonShowShop", "GroupBox4", {72, 150, 153, 25}, 5,
                     "Show in Browser"));
    c.push_back(Make(ControlKind::CheckBox, "CheckWantCustom", "GroupBox4", {20, 184, 249, 17}, 0,
                     "I want to create a custom comparison shopper"));
    c.push_back(
        Label("Label19", "GroupBox4", {76, 206, 162, 13}, "Title for your Comparison Shopper "));
    c.push_back(Label("Label20", "GroupBox4", {318, 206, 106, 13}, "Your Home Page URL"));
    c.push_back(LabelledBy(Make(ControlKind::Edit, "EditShopTitle", "GroupBox4", {76, 228, 225, 21},
                                1, "MYSITE Comparison Shopper"),
                           "Label19"));
    // An untouched box yields the seven characters of this prefix, not an empty text, and TForm1
    // passes them on to ComposeShopCode as they are. The same holds for EditLogo below.
    c.push_back(LabelledBy(
        Make(ControlKind::Edit, "EditShopURL", "GroupBox4", {316, 228, 209, 21}, 2, "http://"),
        "Label20"));
    c.push_back(
        Label("Label9", "GroupBox4", {366, 260, 156, 13}, "(Suggested Size: 180x180 pixels)"));
    c.push_back(
        Label("Label6", "GroupBox4", {76, 262, 168, 13}, "URL for your custom logo (Optional)"));
    c.push_back(LabelledBy(
        Make(ControlKind::Edit, "EditLogo", "GroupBox4", {78, 276, 451, 21}, 6, "http://"),
        "Label6"));
    // A container of its own inside the group box: the positions of Label7 and Label8 count from
    // its corner, not from that of GroupBox4.
    c.push_back(Make(ControlKind::Panel, "Panel2", "GroupBox4", {18, 310, 607, 69}, 7, ""));
    c.push_back(Colored(Label("Label7", "Panel2", {10, 8, 332, 13},
                              "Have a high traffic site? Want to earn additional revenue?"),
                        Color::Navy, true));
    c.push_back(Colored(
        Wrapping(Label("Label8", "Panel2", {12, 29, 566, 26},
                       "If your website gets at least 250,000 page views per month, please "
                       "contact us at " +
                           std::string{shopcode::PartnerContact} +
                           " to find out how you can earn cash by placing our comparison shopper "
                           "on your site.")),
        Color::Navy));

    // Has the same bounds as T4, since the two sheets share one place and the active page decides
    // which is seen. Its own help context is what the Help button opens while this page is active.
    ControlDescription t5 =
        Make(ControlKind::TabSheet, "T5", "PageControl1", {0, 0, 688, 411}, -1, "");
    t5.helpContext = app::HelpCodePage;
    t5.align = Align::Client;
    c.push_back(t5);
    c.push_back(Colored(Make(ControlKind::GroupBox, "GroupBox6", "T5", {16, 8, 649, 361}, 0,
                             "Code to Place on Your Website"),
                        Color::Black));
    c.push_back(Label("Label29", "GroupBox6", {16, 24, 605, 13},
                      "The code for your comparison shopper is shown below. Simply copy this code "
                      "to your home page teh Copy button below makes ."));
    // Carries on the sentence of Label29, which does not wrap, 16 units further down; the two
    // texts have to be changed together.
    c.push_back(Label("Label1", "GroupBox6", {16, 40, 44, 13}, "this easy."));
    ControlDescription memo =
        Make(ControlKind::Memo, "MemoShopCode", "GroupBox6", {16, 72, 617, 241}, 0, "");
    // The text can be selected and copied but not typed over, so the box keeps what
    // ButtonNextClick put there.
    memo.readOnly = true;
    memo.scrollBars = true;
    // The page's heading says what the box holds; the line above it tells
    // how to use it.
    memo.labelledBy = "GroupBox6";
    c.push_back(memo);
    c.push_back(Make(ControlKind::Button, "Button1", "GroupBox6", {16, 326, 57, 25}, 1, "Copy"));

    // Belongs to the form and not to a page, so its buttons stay in view on both pages. Its tab
    // order of 1 puts it after PageControl1.
    ControlDescription strip = Make(ControlKind::Panel, "Panel1", "", {0, 411, 688, 41}, 1, "");
    strip.align = Align::Bottom;
    c.push_back(strip);
    c.push_back(
        Label("Label32", "Panel1", {26, 8, 164, 13}, std::string{shopcode::PublisherNotice}));
    c.push_back(
        Label("Label42", "Panel1", {36, 22, 140, 13}, std::string{shopcode::ServiceHomeUrl}));
    // On Windows the ampersand marks the access key, here Alt+H. Back and Next have theirs on the
    // < and > signs.
    c.push_back(Make(ControlKind::Button, "Button7", "Panel1", {240, 8, 75, 25}, 2, "&Help"));
    c.push_back(Make(ControlKind::Button, "Button9", "Panel1", {320, 8, 73, 25}, 3, "&Options"));
    c.push_back(Make(ControlKind::Button, "Button14", "Panel1", {408, 8, 75, 25}, 4, "&Close"));
    ControlDescription back =
        Make(ControlKind::Button, "ButtonBack", "Panel1", {504, 8, 75, 25}, 1, "&< Back");
    // The wizard opens on T4, where there is nothing to go back to; ButtonNextClick enables it and
    // ButtonBackClick disables it again.
    back.enabled = false;
    c.push_back(back);
    // Added last but first in the strip's tab order, so that tabbing out of the page reaches Next
    // before Back, Help, Options and Close.
    c.push_back(Make(ControlKind::Button, "ButtonNext", "Panel1", {592, 8, 75, 25}, 0, "Next &>"));
    return form;
}

} // namespace wizard

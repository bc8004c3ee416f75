#include "Win32Fixture.h"
#include "toolkit/ReadableColor.h"

#include <cstdlib>
#include <stdexcept>
#include <tuple>
#include <typeinfo>

namespace win32test {
namespace {

// The system's class and style of each kind of control.
struct KindLook {
    const char* windowClass;
    LONG style;  // bits that must be set
    LONG absent; // bits that must not be
};

KindLook LookOf(const ControlDescription& d) {
    switch (d.kind) {
    case ControlKind::PageControl:
    case ControlKind::TabSheet:
    case ControlKind::Panel:
        return {"PricoryContainer", 0, WS_TABSTOP};
    case ControlKind::GroupBox:
        return {"Button", BS_GROUPBOX, WS_TABSTOP};
    case ControlKind::Label:
        return {"Static", SS_NOPREFIX | (d.wordWrap ? 0 : SS_LEFTNOWORDWRAP), WS_TABSTOP};
    case ControlKind::Edit:
        return {"Edit", WS_TABSTOP | ES_AUTOHSCROLL, ES_MULTILINE};
    case ControlKind::Memo:
        return {"Edit", WS_TABSTOP | ES_MULTILINE, 0};
    case ControlKind::CheckBox:
        return {"Button", BS_AUTOCHECKBOX | WS_TABSTOP, 0};
    case ControlKind::RadioButton:
        return {"Button", BS_AUTORADIOBUTTON, 0};
    case ControlKind::Button:
        return {"Button", WS_TABSTOP, BS_DEFPUSHBUTTON};
    }
    return {"", 0, 0};
}

TEST_F(Win32ToolkitTest, EveryControlIsBuiltAsDescribed) {
    ShowActive(mainWindow);
    for (const ControlDescription& d : MainDescription().controls) {
        SCOPED_TRACE(d.name);
        HWND w = Of(mainWindow.Find(d.name));
        ASSERT_TRUE(IsWindow(w));

        const KindLook look = LookOf(d);
        EXPECT_EQ(ClassOf(w), look.windowClass);
        const LONG style = StyleOf(w);
        if (d.kind == ControlKind::GroupBox || d.kind == ControlKind::CheckBox ||
            d.kind == ControlKind::RadioButton)
            EXPECT_EQ(style & BS_TYPEMASK, look.style & BS_TYPEMASK);
        else
            EXPECT_EQ(style & look.style, look.style);
        if (d.kind != ControlKind::RadioButton) {
            EXPECT_EQ(style & look.absent, 0);
        }

        HWND parent = GetParent(w);
        EXPECT_EQ(parent, d.container.empty() ? Of(mainWindow) : W(d.container));
        const RECT r = PlaceOf(w);
        if (d.kind == ControlKind::TabSheet) {
            RECT area;
            GetClientRect(parent, &area);
            EXPECT_EQ(r.right - r.left, area.right) << "a page fills its page control";
            EXPECT_EQ(r.bottom - r.top, area.bottom);
        } else {
            EXPECT_EQ(r.left, Scaled(d.bounds.left));
            EXPECT_EQ(r.top, Scaled(d.bounds.top));
            EXPECT_EQ(r.bottom - r.top, Scaled(d.bounds.height));
            if (d.kind == ControlKind::Label && !d.wordWrap)
                EXPECT_GE(r.right - r.left, Scaled(d.bounds.width)) << "grows to its text only";
            else
                EXPECT_EQ(r.right - r.left, Scaled(d.bounds.width));
        }
        if (d.kind == ControlKind::Edit || d.kind == ControlKind::Memo) {
            EXPECT_GT(static_cast<DWORD>(SendMessageA(w, EM_GETLIMITTEXT, 0, 0)), 1u << 30)
                << "no length limit";
        }
        if (d.kind == ControlKind::PageControl || d.kind == ControlKind::TabSheet ||
            d.kind == ControlKind::GroupBox || d.kind == ControlKind::Panel) {
            EXPECT_TRUE(GetWindowLongA(w, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)
                << "Tab walks into it";
        }
    }
    // The code box: both scroll bars, long lines stay whole.
    const LONG memo = StyleOf(W("Memo"));
    EXPECT_TRUE(memo & WS_HSCROLL);
    EXPECT_TRUE(memo & WS_VSCROLL);
    EXPECT_TRUE(memo & ES_AUTOHSCROLL) << "no word wrap";
    EXPECT_FALSE(StyleOf(W("LabelWrap")) & SS_LEFTNOWORDWRAP) << "the wrapping label wraps";
    // Only the first page shows.
    EXPECT_TRUE(IsWindowVisible(W("PageOne")));
    EXPECT_FALSE(StyleOf(W("PageTwo")) & WS_VISIBLE);
}

TEST_F(Win32ToolkitTest, TheWindowsHaveTheirFramesSizesAndPlaces) {
    ShowActive(mainWindow);
    HWND w = Of(mainWindow);
    EXPECT_EQ(TextOf(w), "Test Main");
    const LONG style = StyleOf(w);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_MAXIMIZEBOX);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_THICKFRAME) << "not resized by dragging";
    EXPECT_FALSE(style & WS_CHILD);
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, Scaled(420));
    EXPECT_EQ(client.bottom, Scaled(300));
    // The exe's own icon in the frame, as Explorer shows the program.
    const HICON icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1));
    ASSERT_NE(icon, nullptr) << "the test exe carries the programs' resources";
    EXPECT_EQ(reinterpret_cast<HICON>(GetClassLongPtrA(w, GCLP_HICON)), icon);

    ShowActive(dialog);
    HWND d = Of(dialog);
    EXPECT_EQ(TextOf(d), "Test Dialog");
    const LONG dialogStyle = StyleOf(d);
    EXPECT_TRUE(dialogStyle & WS_SYSMENU) << "the close box";
    EXPECT_FALSE(dialogStyle & WS_MINIMIZEBOX);
    EXPECT_FALSE(dialogStyle & WS_MAXIMIZEBOX);
    EXPECT_FALSE(dialogStyle & WS_THICKFRAME);
    EXPECT_TRUE(GetWindowLongA(d, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    GetClientRect(d, &client);
    EXPECT_EQ(client.right, Scaled(320));
    EXPECT_EQ(client.bottom, Scaled(130));
    RECT frame;
    GetWindowRect(d, &frame);
    EXPECT_EQ(frame.left, Scaled(123)) << "the frame at its designed place";
    EXPECT_EQ(frame.top, Scaled(145));

    // A place is given when first shown only: where the user moved the
    // window, it reopens.
    SetWindowPos(w, nullptr, 10, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    mainWindow.Close();
    EXPECT_FALSE(mainWindow.Visible());
    mainWindow.Show();
    GetWindowRect(w, &frame);
    EXPECT_EQ(frame.left, 10);
    EXPECT_EQ(frame.top, 20);
}

TEST_F(Win32ToolkitTest, CaptionsAndTextsAreTheBytesGiven) {
    // In the system's code page: the bytes typed are the bytes read.
    const std::string bytes = "Report [*] \xE9\xFC & \"quoted\" <b>";
    mainWindow.SetCaption(bytes);
    EXPECT_EQ(mainWindow.Caption(), bytes);
    EXPECT_EQ(TextOf(Of(mainWindow)), bytes);
    auto& edit = mainWindow.Get<toolkit::Edit>("EditTop");
    edit.SetText(bytes);
    EXPECT_EQ(edit.Text(), bytes);
    EXPECT_EQ(TextOf(W("EditTop")), bytes);
    // Typed into the box, as the system's input does it.
    SendMessageA(W("EditTop"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("typed \xE9"));
    EXPECT_EQ(edit.Text(), "typed \xE9");
    const std::string long_(40000, 'x');
    edit.SetText(long_);
    EXPECT_EQ(edit.Text(), long_) << "no length limit";
}

TEST_F(Win32ToolkitTest, AWindowOfUtf8TextsShowsTheirCharacters) {
    // Characters of the ANSI code page and beyond it, one beyond the basic
    // plane too.
    const std::string text = "caf\xC3\xA9 \xE2\x80\x94 \xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x86\x92 "
                             "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xF0\x9F\x98\x80";
    const std::wstring shown = L"caf\u00E9 \u2014 \u201Cquoted\u201D \u2192 "
                               L"\u03A9\u03BC\u03AD\u03B3\u03B1 \U0001F600";
    toolkit::Form& window = Made({
        .name = "Utf8Window",
        .caption = text,
        .clientWidth = 400,
        .clientHeight = 300,
        .texts = toolkit::TextEncoding::Utf8,
        .controls =
            {
                {.kind = ControlKind::GroupBox,
                 .name = "Utf8Group",
                 .bounds = {0, 0, 400, 300},
                 .tabOrder = 0,
                 .text = text},
                {.kind = ControlKind::Label,
                 .name = "Utf8Label",
                 .container = "Utf8Group",
                 .bounds = {8, 20, 380, 13},
                 .text = text},
                {.kind = ControlKind::Edit,
                 .name = "Utf8Edit",
                 .container = "Utf8Group",
                 .bounds = {8, 40, 380, 21},
                 .tabOrder = 0,
                 .text = text,
                 .labelledBy = "Utf8Group"},
                {.kind = ControlKind::Button,
                 .name = "Utf8Button",
                 .container = "Utf8Group",
                 .bounds = {8, 70, 380, 25},
                 .tabOrder = 1,
                 .text = text},
                {.kind = ControlKind::Memo,
                 .name = "Utf8Memo",
                 .container = "Utf8Group",
                 .bounds = {8, 100, 380, 190},
                 .tabOrder = 2,
                 .readOnly = true},
            },
    });
    EXPECT_TRUE(IsWindowUnicode(Of(window))) << "made with the wide functions";
    EXPECT_EQ(WideTextOf(Of(window)), shown);
    EXPECT_EQ(window.Caption(), text);
    for (const char* name : {"Utf8Group", "Utf8Label", "Utf8Edit", "Utf8Button"}) {
        EXPECT_EQ(WideTextOf(W(name)), shown) << name;
        EXPECT_EQ(dynamic_cast<toolkit::TextControl&>(window.Find(name)).Text(), text) << name;
    }
    // The hidden label that names the box has the characters too.
    EXPECT_EQ(WideTextOf(GetWindow(W("Utf8Edit"), GW_HWNDPREV)), shown);
    window.SetCaption("\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(WideTextOf(Of(window)), L"\u00E9t\u00E9");

    // A text box's text comes back as given, bytes that are not UTF-8
    // shown as U+FFFD; a selection in the box is the bytes behind it.
    auto& memo = window.Get<toolkit::Memo>("Utf8Memo");
    const std::string given = text + "\n\xFF end";
    memo.SetText(given);
    EXPECT_EQ(WideTextOf(W("Utf8Memo")), shown + L"\r\n\uFFFD end");
    EXPECT_EQ(memo.Text(), given);
    const std::size_t greek = shown.find(L'\u03A9');
    SendMessageW(W("Utf8Memo"), EM_SETSEL, greek, greek + 5);
    EXPECT_EQ(memo.SelectedText(), "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1");
    // From the character past the basic plane to the end: the line end and
    // the stray byte as they were given.
    const std::size_t smiley = shown.size() - 2;
    SendMessageW(W("Utf8Memo"), EM_SETSEL, smiley, -1);
    EXPECT_EQ(memo.SelectedText(), "\xF0\x9F\x98\x80\n\xFF end");
    SendMessageW(W("Utf8Memo"), EM_SETSEL, greek, greek + 5);
    EXPECT_TRUE(memo.CopyToClipboard());
    ASSERT_TRUE(OpenClipboard(nullptr));
    std::wstring copied;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        copied = static_cast<const wchar_t*>(GlobalLock(data));
        GlobalUnlock(data);
    }
    CloseClipboard();
    EXPECT_EQ(copied, shown.substr(greek, 5));

    // The other windows keep the bytes of the ANSI code page beside it.
    mainWindow.SetCaption("Report \xE9");
    EXPECT_FALSE(IsWindowUnicode(Of(mainWindow)));
    EXPECT_EQ(TextOf(Of(mainWindow)), "Report \xE9");
}

// Typed through the system's input and the application's own loop: a
// character outside the ANSI code page would be lost on the way through an
// ANSI loop, as "?".
TEST_F(Win32ToolkitTest, CharactersTypedIntoAWindowOfUtf8TextsAreTheCharactersTyped) {
    toolkit::Form& window = Made({
        .name = "Typed",
        .caption = "Typed",
        .clientWidth = 300,
        .clientHeight = 100,
        .texts = toolkit::TextEncoding::Utf8,
        .controls =
            {
                {.kind = ControlKind::Edit,
                 .name = "TypedEdit",
                 .bounds = {8, 8, 280, 21},
                 .tabOrder = 0,
                 .text = ""},
            },
    });
    ShowActive(window);
    auto& edit = window.Get<toolkit::Edit>("TypedEdit");
    edit.SetFocus();
    ASSERT_TRUE(edit.Focused());
    TypeCharacters(*app, L"\u0141\u00F3d\u017A \u65E5\u672C Caf\u00E9");
    EXPECT_EQ(WideTextOf(W("TypedEdit")), L"\u0141\u00F3d\u017A \u65E5\u672C Caf\u00E9");
    EXPECT_EQ(edit.Text(), "\xC5\x81\xC3\xB3"
                           "d\xC5\xBA \xE6\x97\xA5\xE6\x9C\xAC Caf\xC3\xA9");
}

TEST_F(Win32ToolkitTest, FontsAreTheDesignersAtTheScreensDensity) {
    const auto fontOf = [](HWND w) {
        LOGFONTA font{};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0)), sizeof font, &font);
        return font;
    };
    for (const char* name : {"EditName", "LabelCode", "ButtonAct", "Memo", "Group"}) {
        const LOGFONTA font = fontOf(W(name));
        EXPECT_STREQ(font.lfFaceName, "MS Sans Serif") << name;
        EXPECT_EQ(font.lfHeight, -Scaled(11)) << name << ": 8 point, 11 pixels at 96 dpi";
        EXPECT_LT(font.lfWeight, FW_BOLD) << name;
    }
    EXPECT_EQ(fontOf(W("LabelBold")).lfWeight, FW_BOLD);
    EXPECT_STREQ(fontOf(W("LabelBold")).lfFaceName, "MS Sans Serif");
}

// A font is a system object every start pays for: the bold one only where
// a text is bold.
TEST_F(Win32ToolkitTest, OnlyAFormWithBoldTextMakesABoldFont) {
    ShowActive(mainWindow);
    dialog.Show();
    EXPECT_TRUE(toolkit::win32::MadeBoldFont(mainWindow));
    EXPECT_FALSE(toolkit::win32::MadeBoldFont(dialog));
    for (const char* name : {"EditPath", "ButtonOk"}) {
        LOGFONTA font{};
        GetObjectA(reinterpret_cast<HFONT>(SendMessageA(W(name), WM_GETFONT, 0, 0)), sizeof font,
                   &font);
        EXPECT_STREQ(font.lfFaceName, "MS Sans Serif") << name;
    }
}

TEST_F(Win32ToolkitTest, ColoursComeWithTheControlsBackgroundMessages) {
    ShowActive(mainWindow);
    // What the control is told to draw with, as it asks its container.
    const auto colorsOf = [](HWND w, UINT message) {
        HDC dc = CreateCompatibleDC(nullptr);
        SetTextColor(dc, RGB(1, 2, 3));
        const auto brush = reinterpret_cast<HBRUSH>(SendMessageA(
            GetParent(w), message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(w)));
        const COLORREF text = GetTextColor(dc);
        const int mode = GetBkMode(dc);
        DeleteDC(dc);
        return std::make_tuple(text, mode, brush);
    };
    const struct {
        const char* name;
        UINT message;
        COLORREF text;
    } cases[] = {
        {"LabelName", WM_CTLCOLORSTATIC, RGB(0x80, 0, 0)},
        {"LabelBold", WM_CTLCOLORSTATIC, RGB(0, 0, 0x80)},
        // A colour given to a container is its controls' colour too.
        {"LabelCode", WM_CTLCOLORSTATIC, RGB(0, 0, 0)},
        // Text boxes keep the scheme's colours, whatever their container's.
        {"CodeBox", WM_CTLCOLORSTATIC, GetSysColor(COLOR_WINDOWTEXT)},
        {"Memo", WM_CTLCOLORSTATIC, GetSysColor(COLOR_WINDOWTEXT)},
        {"EditTop", WM_CTLCOLOREDIT, GetSysColor(COLOR_WINDOWTEXT)},
        // The others are told the scheme's text colour on the face: the
        // device context's own (black from the start) could be the face's.
        {"LabelWrap", WM_CTLCOLORSTATIC, GetSysColor(COLOR_BTNTEXT)},
        {"CheckOne", WM_CTLCOLORSTATIC, GetSysColor(COLOR_BTNTEXT)},
    };
    for (const auto& c : cases) {
        const auto [text, mode, brush] = colorsOf(W(c.name), c.message);
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_NE(brush, nullptr) << c.name;
    }
    // Labels are transparent over their container, a group box included.
    const auto [text, mode, brush] = colorsOf(W("LabelName"), WM_CTLCOLORSTATIC);
    EXPECT_EQ(mode, TRANSPARENT);
    EXPECT_EQ(brush, GetSysColorBrush(COLOR_BTNFACE));
    // The read-only code box keeps a text box's background.
    EXPECT_EQ(std::get<2>(colorsOf(W("Memo"), WM_CTLCOLORSTATIC)), GetSysColorBrush(COLOR_WINDOW));

    // On a dark desktop the designed colours give way to lighter ones of
    // their hue, readable on what they stand on; the system's own colours
    // come back at the end.
    const int elements[] = {COLOR_BTNFACE, COLOR_WINDOW, COLOR_WINDOWTEXT};
    COLORREF saved[std::size(elements)];
    for (std::size_t i = 0; i < std::size(elements); ++i)
        saved[i] = GetSysColor(elements[i]);
    const COLORREF dark[] = {RGB(0x20, 0x20, 0x20), RGB(0x10, 0x10, 0x10), RGB(0xE0, 0xE0, 0xE0)};
    ASSERT_TRUE(SetSysColors(static_cast<int>(std::size(elements)), elements, dark));
    const auto rgb = [](COLORREF c) {
        return toolkit::Rgb{GetRValue(c), GetGValue(c), GetBValue(c)};
    };
    const struct {
        const char* name;
        COLORREF background;
    } onDark[] = {
        {"LabelName", dark[0]},
        {"LabelBold", dark[0]},
        {"LabelCode", dark[0]},
        {"Memo", dark[1]},
    };
    for (const auto& c : onDark) {
        const COLORREF text = std::get<0>(colorsOf(W(c.name), WM_CTLCOLORSTATIC));
        EXPECT_GE(toolkit::ContrastRatio(rgb(text), rgb(c.background)),
                  toolkit::MinimumTextContrast)
            << c.name;
    }
    const COLORREF maroon = std::get<0>(colorsOf(W("LabelName"), WM_CTLCOLORSTATIC));
    EXPECT_GT(GetRValue(maroon), GetGValue(maroon)) << "still of the maroon's hue";
    EXPECT_EQ(GetGValue(maroon), GetBValue(maroon));
    SetSysColors(static_cast<int>(std::size(elements)), elements, saved);
}

TEST_F(Win32ToolkitTest, EachLabelIsMadeRightBeforeTheControlItNames) {
    // Screen readers name a text box after the label made right before it;
    // the description says which label that is, wherever it stands.
    toolkit::Form& window = Made(LabelledDescription());
    const auto before = [&](const char* name) {
        return GetWindow(Of(window.Find(name)), GW_HWNDPREV);
    };
    EXPECT_EQ(before("EditTitled"), Of(window.Find("LabelPlain")));
    EXPECT_EQ(before("EditAbove"), Of(window.Find("LabelBelow"))) << "whatever their places";
    EXPECT_EQ(before("EditNone"), Of(window.Find("EditTitled"))) << "named by no label";
    // Where the describing control cannot stand right before the box, a
    // hidden label of its own carries the text there, after the box before.
    const struct {
        const char* box;
        const char* madeBefore;
        const char* name;
        bool prefix; // an "&" marks an access key, as in the describing caption
    } namedFromElsewhere[] = {
        {"MemoGroup", "EditNone", "The group", true},
        {"EditFar", "MemoGroup", "Named from & outside", false},
    };
    for (const auto& c : namedFromElsewhere) {
        HWND namer = before(c.box);
        EXPECT_EQ(ClassOf(namer), "Static") << c.box;
        EXPECT_EQ(TextOf(namer), c.name) << c.box;
        EXPECT_FALSE(StyleOf(namer) & WS_VISIBLE) << c.box << ": not drawn";
        EXPECT_EQ((StyleOf(namer) & SS_NOPREFIX) == 0, c.prefix) << c.box;
        EXPECT_EQ(GetWindow(namer, GW_HWNDPREV), Of(window.Find(c.madeBefore))) << c.box;
    }
    // The name follows the describing text when it changes.
    window.Get<toolkit::GroupBox>("NamedGroup").SetText("Renamed group");
    window.Get<toolkit::Label>("LabelOutside").SetText("Renamed label");
    EXPECT_EQ(TextOf(before("MemoGroup")), "Renamed group");
    EXPECT_EQ(TextOf(before("EditFar")), "Renamed label");
    // The tab order is the description's still.
    EXPECT_EQ(GetWindow(Of(window.Find("NamedGroup")), GW_CHILD), Of(window.Find("LabelBelow")));
}

// One page window at a time is visible: the active one.
TEST_F(Win32ToolkitTest, OnlyTheActivePageIsVisible) {
    auto& pages = mainWindow.Get<toolkit::PageControl>("Pages");
    pages.SetActivePage(mainWindow.Get<toolkit::TabSheet>("PageTwo"));
    EXPECT_TRUE(StyleOf(W("PageTwo")) & WS_VISIBLE);
    EXPECT_FALSE(StyleOf(W("PageOne")) & WS_VISIBLE) << "one page at a time";
    pages.SetActivePage(mainWindow.Get<toolkit::TabSheet>("PageOne"));
    EXPECT_TRUE(StyleOf(W("PageOne")) & WS_VISIBLE);
    EXPECT_FALSE(StyleOf(W("PageTwo")) & WS_VISIBLE);
}

TEST_F(Win32ToolkitTest, TheClientAreaFollowsTheWindowsSize) {
    ShowActive(mainWindow);
    ShowWindow(Of(mainWindow), SW_MAXIMIZE);
    Process(*app);
    RECT client;
    GetClientRect(Of(mainWindow), &client);
    ASSERT_GT(client.right, Scaled(420)) << "maximised";
    const auto is = [](HWND w, LONG left, LONG top, LONG width, LONG height) {
        const RECT r = PlaceOf(w);
        return r.left == left && r.top == top && r.right - r.left == width &&
               r.bottom - r.top == height;
    };
    const LONG strip = Scaled(40);
    EXPECT_TRUE(is(W("Pages"), 0, 0, client.right, client.bottom - strip)) << "the page area grows";
    EXPECT_TRUE(is(W("Strip"), 0, client.bottom - strip, client.right, strip))
        << "the strip stays at the bottom over the full width";
    EXPECT_TRUE(is(W("PageOne"), 0, 0, client.right, client.bottom - strip));
    EXPECT_TRUE(is(W("Group"), Scaled(10), Scaled(30), Scaled(400), Scaled(220)))
        << "everything else keeps its place from the top left";
    EXPECT_TRUE(is(W("ButtonNext"), Scaled(330), Scaled(8), Scaled(75), Scaled(25)));
    ShowWindow(Of(mainWindow), SW_RESTORE);
    Process(*app);
    EXPECT_TRUE(is(W("Strip"), 0, Scaled(260), Scaled(420), strip));
}

} // namespace
} // namespace win32test

// The program's windows as the system draws them, read from a picture of
// each: every text in the colours of the user's scheme or in a designed
// colour readable on what it stands on, and every text in a font of the
// screen's density. Run in the test command's usual pass, in a pass with a
// high-contrast scheme set in the registry (PRICORY_TEST_SCHEME) and in the
// passes at other densities.
// clang-format off
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// clang-format on

#include "../ProgramWindows.h"
#include "support/Driver.h"
#include "support/win32/Win32GuiTest.h"
#include "toolkit/ReadableColor.h"
#include "toolkit/win32/Win32Access.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using toolkit::Rgb;

const std::string HelpFile = std::string{PRICORY_SOURCE_DIR} + "/data/pricory.hlp";

Rgb RgbOf(COLORREF c) {
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

Rgb SystemColor(int index) {
    return RgbOf(GetSysColor(index));
}

std::string Hex(Rgb c) {
    return ::testing::PrintToString(c);
}

// A window's client area as the system drew it.
class Picture {
public:
    explicit Picture(HWND window) {
        RECT client;
        GetClientRect(window, &client);
        width_ = client.right;
        height_ = client.bottom;
        pixels_.resize(static_cast<std::size_t>(width_) * height_);
        HDC source = GetDC(window);
        HDC copy = CreateCompatibleDC(source);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -height_; // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(copy, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ old = SelectObject(copy, bitmap);
        BitBlt(copy, 0, 0, width_, height_, source, 0, 0, SRCCOPY);
        GdiFlush();
        const auto* quads = static_cast<const RGBQUAD*>(bits);
        for (std::size_t i = 0; i < pixels_.size(); ++i)
            pixels_[i] = {quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue};
        SelectObject(copy, old);
        DeleteObject(bitmap);
        DeleteDC(copy);
        ReleaseDC(window, source);
    }
    [[nodiscard]] Rgb At(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * width_ + x];
    }
    [[nodiscard]] int Width() const { return width_; }
    // As a PPM file, for a reader to see what the test saw.
    void Save(const std::string& path) const {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
            return;
        std::fprintf(file, "P6\n%d %d\n255\n", width_, height_);
        for (const Rgb& c : pixels_) {
            const unsigned char rgb[] = {c.red, c.green, c.blue};
            std::fwrite(rgb, 1, 3, file);
        }
        std::fclose(file);
    }
    [[nodiscard]] int Height() const { return height_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> pixels_;
};

// Whether c lies between from and to in every channel, as a pixel of a
// text's smoothed edge does, give or take the rounding of the blend.
bool OnTheWay(Rgb c, Rgb from, Rgb to) {
    const auto between = [](int v, int a, int b) {
        return v >= std::min(a, b) - 2 && v <= std::max(a, b) + 2;
    };
    return between(c.red, from.red, to.red) && between(c.green, from.green, to.green) &&
           between(c.blue, from.blue, to.blue);
}

int Distance(Rgb a, Rgb b) {
    return std::max(
        {std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

// What a text's rectangle in the picture holds: its background, the most
// common colour there, and its text, the pixels that differ from it.
struct TextSeen {
    Rgb background;
    int textPixels = 0;
    // The text pixel that stands out most from the background.
    Rgb strongest;
    // A pixel that is neither background nor on the way to the expected text
    // colour, with their number.
    std::optional<Rgb> foreign;
    int foreignPixels = 0;
};

TextSeen Look(const Picture& picture, RECT area, Rgb expectedText) {
    std::map<std::uint32_t, int> counts;
    const auto key = [](Rgb c) {
        return static_cast<std::uint32_t>(c.red << 16 | c.green << 8 | c.blue);
    };
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            ++counts[key(picture.At(x, y))];
    TextSeen seen;
    const auto mode =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    if (mode == counts.end())
        return seen;
    seen.background = {static_cast<std::uint8_t>(mode->first >> 16),
                       static_cast<std::uint8_t>(mode->first >> 8),
                       static_cast<std::uint8_t>(mode->first)};
    seen.strongest = seen.background;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const Rgb c = picture.At(x, y);
            if (c == seen.background)
                continue;
            ++seen.textPixels;
            if (Distance(c, seen.background) > Distance(seen.strongest, seen.background))
                seen.strongest = c;
            if (!OnTheWay(c, seen.background, expectedText)) {
                ++seen.foreignPixels;
                seen.foreign = c;
            }
        }
    }
    return seen;
}

// The designed colour of each control of a form, its container's where it
// has none of its own.
std::map<std::string, toolkit::Color> DesignedColors(const toolkit::FormDescription& form) {
    std::map<std::string, toolkit::Color> colors;
    for (const auto& d : form.controls) {
        toolkit::Color color = d.color;
        if (color == toolkit::Color::Inherit && !d.container.empty())
            color = colors.at(d.container);
        colors.emplace(d.name, color);
    }
    return colors;
}

toolkit::SchemeColors SystemScheme() {
    return {SystemColor(COLOR_WINDOW), SystemColor(COLOR_WINDOWTEXT), SystemColor(COLOR_BTNFACE),
            SystemColor(COLOR_BTNTEXT)};
}

std::string Narrowed(const std::wstring& text) {
    const int length = static_cast<int>(text.size());
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), bytes, nullptr,
                            nullptr);
    return narrow;
}

std::string ClassOf(HWND w) {
    return win32test::ClassOf(w);
}

// The part of a child window where its text is drawn, in the picture of its
// top-level window; nothing for a window that draws no text.
std::optional<RECT> TextArea(HWND child, HWND top) {
    const std::string windowClass = ClassOf(child);
    const LONG style = GetWindowLongA(child, GWL_STYLE);
    RECT r;
    GetClientRect(child, &r);
    if (windowClass == "Static" || windowClass == "STATIC") {
        if ((style & SS_TYPEMASK) == SS_ICON || GetWindowTextLengthW(child) == 0)
            return std::nullopt;
    } else if (windowClass == "Edit" || windowClass == "EDIT") {
        // The client area: inside the box's edge, beside its scroll bars.
        if (GetWindowTextLengthW(child) == 0)
            return std::nullopt;
    } else if (windowClass == "Button" || windowClass == "BUTTON") {
        if (GetWindowTextLengthW(child) == 0)
            return std::nullopt;
        const LONG type = style & BS_TYPEMASK;
        HDC dc = GetDC(child);
        const HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(child, WM_GETFONT, 0, 0)));
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        std::wstring caption(static_cast<std::size_t>(GetWindowTextLengthW(child)) + 1, L'\0');
        caption.resize(static_cast<std::size_t>(
            GetWindowTextW(child, caption.data(), static_cast<int>(caption.size()))));
        std::erase(caption, L'&');
        SIZE extent{};
        GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
        SelectObject(dc, old);
        ReleaseDC(child, dc);
        if (type == BS_GROUPBOX) {
            // Its caption only, which stands in its frame line.
            r = {8, 0, std::min<LONG>(r.right, 7 + extent.cx - 1), metrics.tmHeight - 1};
        } else if (type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON || type == BS_CHECKBOX ||
                   type == BS_RADIOBUTTON) {
            // Beside the mark.
            r.left += GetSystemMetrics(SM_CXMENUCHECK) + 4;
        } else {
            // Inside the button's raised edge.
            InflateRect(&r, -4, -4);
        }
    } else {
        return std::nullopt;
    }
    MapWindowPoints(child, top, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

bool IsPushButton(HWND w) {
    const std::string windowClass = ClassOf(w);
    const LONG type = GetWindowLongA(w, GWL_STYLE) & BS_TYPEMASK;
    return (windowClass == "Button" || windowClass == "BUTTON") &&
           (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

bool IsTextBox(HWND w) {
    const std::string windowClass = ClassOf(w);
    return windowClass == "Edit" || windowClass == "EDIT";
}

BOOL CALLBACK NoteChild(HWND w, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
    return TRUE;
}

std::vector<HWND> Descendants(HWND top) {
    std::vector<HWND> children;
    EnumChildWindows(top, NoteChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

// Every text shown in the window: in the scheme's own text colour on the
// scheme's own background where it has no designed colour, in its designed
// colour made readable where it has one, and nothing in any other colour.
// A disabled text is the system's to grey: it is only seen.
void ExpectTextsInTheScheme(HWND top, const std::string& where,
                            const std::map<std::string, toolkit::Color>& designed,
                            toolkit::Form* form) {
    // Nothing selected, no caret and no focus frame: only the texts are
    // read.
    for (HWND w : Descendants(top))
        if (IsTextBox(w))
            SendMessageA(w, EM_SETSEL, 0, 0);
    SetFocus(top);
    RedrawWindow(top, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
    const Picture picture(top);
    if (const char* folder = std::getenv("PRICORY_TEST_PICTURES"); folder && *folder) {
        std::string file =
            std::string{::testing::UnitTest::GetInstance()->current_test_info()->name()} + "-" +
            where;
        const auto outOfAName = [](char c) {
            return c == ' ' || c == '/';
        };
        std::replace_if(file.begin(), file.end(), outOfAName, '-');
        picture.Save(std::string{folder} + "/" + file + ".ppm");
    }
    const toolkit::SchemeColors scheme = SystemScheme();
    int texts = 0;
    for (HWND w : Descendants(top)) {
        if (!IsWindowVisible(w))
            continue;
        const std::optional<RECT> area = TextArea(w, top);
        if (!area || area->right <= area->left || area->bottom <= area->top)
            continue;
        std::string name = "(" + ClassOf(w) + ")";
        toolkit::Color color = toolkit::Color::Inherit;
        toolkit::Control* control = form ? toolkit::win32::ControlOfWindow(*form, w) : nullptr;
        if (control) {
            name = control->Name();
            if (const auto found = designed.find(name); found != designed.end())
                color = found->second;
        }
        const toolkit::TextPlace place = IsTextBox(w)      ? toolkit::TextPlace::TextBox
                                         : IsPushButton(w) ? toolkit::TextPlace::Button
                                                           : toolkit::TextPlace::Face;
        const toolkit::TextColors expected = toolkit::ChosenColors(color, place, scheme);
        TextSeen seen = Look(picture, *area, expected.text);
        SCOPED_TRACE(where + ": " + name);
        EXPECT_GT(seen.textPixels, 0) << "no text to be seen on " << Hex(seen.background);
        if (!IsWindowEnabled(w))
            continue;
        ++texts;
        // A box of a message is the system's: its text is in one of the
        // scheme's text colours, whichever it takes. A push button on a
        // face not of the scheme's colour is a visual style's (Windows
        // turns its styles off in a high-contrast scheme; Wine keeps them
        // unless told, as the high-contrast pass does): its text is then
        // only as readable as the style has it.
        const bool styled = IsPushButton(w) && seen.background != expected.background;
        const bool systems = !form || styled;
        // Then the text is in one colour, whichever: the one that stands
        // out most.
        if (systems)
            seen = Look(picture, *area, seen.strongest);
        if (!systems) {
            EXPECT_EQ(seen.background, expected.background) << "the background";
        }
        EXPECT_EQ(seen.foreignPixels, 0)
            << "pixels such as " << Hex(seen.foreign.value_or(Rgb{})) << " on "
            << Hex(seen.background) << ", where the text is " << Hex(expected.text);
        if (styled) {
            // Only readable, below.
        } else if (!form) {
            EXPECT_TRUE(Distance(seen.strongest, scheme.buttonText) <= 2 ||
                        Distance(seen.strongest, scheme.windowText) <= 2)
                << Hex(seen.strongest);
        } else {
            EXPECT_LE(Distance(seen.strongest, expected.text), 2)
                << "the text is drawn in " << Hex(seen.strongest) << ", not in "
                << Hex(expected.text);
        }
        EXPECT_GE(toolkit::ContrastRatio(seen.strongest, seen.background),
                  toolkit::MinimumTextContrast)
            << Hex(seen.strongest) << " on " << Hex(seen.background);
    }
    EXPECT_GE(texts, 2) << where << ": the texts were found";
}

// A scheme given to the running program, as the user's control panel does.
struct SchemeCase {
    const char* name;
    // Nothing: the scheme the system started with (the registry's).
    std::optional<toolkit::SchemeColors> scheme;
};

void PrintTo(const SchemeCase& c, std::ostream* os) {
    *os << c.name;
}

const SchemeCase SchemeCases[] = {
    {"SystemScheme", std::nullopt},
    {"HighContrastBlackWhileRunning",
     toolkit::SchemeColors{{0, 0, 0}, {255, 255, 255}, {0, 0, 0}, {255, 255, 255}}},
    {"HighContrastWhiteWhileRunning",
     toolkit::SchemeColors{{255, 255, 255}, {0, 0, 0}, {255, 255, 255}, {0, 0, 0}}},
};

class SchemeTest : public ::testing::TestWithParam<SchemeCase> {
protected:
    void SetUp() override {
        for (int index : Changed)
            before_.push_back(GetSysColor(index));
    }
    void TearDown() override {
        // The system's scheme back for the next test.
        SetSysColors(static_cast<int>(Changed.size()), Changed.data(), before_.data());
        win32test::Process(*app);
        win32test::ForgetPendingActions();
    }
    void Apply(const toolkit::SchemeColors& s) {
        const auto ref = [](Rgb c) {
            return RGB(c.red, c.green, c.blue);
        };
        const COLORREF values[] = {ref(s.window), ref(s.windowText), ref(s.buttonFace),
                                   ref(s.buttonText)};
        ASSERT_TRUE(SetSysColors(4, Changed.data(), values));
        win32test::Process(*app);
    }
    bool Activate(HWND w) {
        return win32test::WaitFor(*app,
                                  [w] { return GetActiveWindow() == w && IsWindowVisible(w); });
    }

    static constexpr std::array<int, 4> Changed{COLOR_WINDOW, COLOR_WINDOWTEXT, COLOR_BTNFACE,
                                                COLOR_BTNTEXT};
    std::vector<COLORREF> before_;
    std::unique_ptr<toolkit::Application> app = testsupport::MakeApplication();
};

// Where the test command set a scheme for its pass, the system has it: the
// pass is not run in the default colours by mistake.
TEST(SchemePassTest, TheSchemeOfThePassIsTheSystems) {
    const char* asked = std::getenv("PRICORY_TEST_SCHEME");
    if (!asked || std::string{asked}.empty())
        GTEST_SKIP() << "no scheme set for this pass";
    ASSERT_EQ(std::string{asked}, "high-contrast-black");
    EXPECT_EQ(SystemColor(COLOR_WINDOW), (Rgb{0, 0, 0}));
    EXPECT_EQ(SystemColor(COLOR_BTNFACE), (Rgb{0, 0, 0}));
    EXPECT_EQ(SystemColor(COLOR_WINDOWTEXT), (Rgb{255, 255, 255}));
    EXPECT_EQ(SystemColor(COLOR_BTNTEXT), (Rgb{255, 255, 255}));
}

TEST_P(SchemeTest, EveryTextOfEveryWindowIsInTheSchemeOrReadablyInItsDesignedColour) {
    const SchemeCase& c = GetParam();
    toolkittest::ProgramWindows windows(*app);
    HWND main = toolkit::win32::WindowOf(windows.main);
    windows.main.Show();
    ASSERT_TRUE(Activate(main));
    if (c.scheme)
        Apply(*c.scheme);
    const auto wizardColors = DesignedColors(wizard::WizardWindowDescription());
    ExpectTextsInTheScheme(main, "the first page", wizardColors, &windows.main);

    toolkittest::ShowCodePage(windows.main, '\\');
    win32test::Process(*app);
    ExpectTextsInTheScheme(main, "the code page", wizardColors, &windows.main);

    HWND options = toolkit::win32::WindowOf(windows.optionsDialog);
    windows.optionsDialog.Show();
    ASSERT_TRUE(Activate(options));
    ExpectTextsInTheScheme(options, "the Options dialog",
                           DesignedColors(options::OptionsDialogDescription()),
                           &windows.optionsDialog);
    windows.optionsDialog.Close();

    windows.helpViewer.Show(HelpFile + ">proc1", settings::HelpFirstPage);
    toolkit::Form* help = windows.helpViewer.Window("proc1");
    ASSERT_NE(help, nullptr);
    HWND helpWindow = toolkit::win32::WindowOf(*help);
    ASSERT_TRUE(Activate(helpWindow));
    ExpectTextsInTheScheme(helpWindow, "the help viewer",
                           DesignedColors(help::HelpViewerDescription("proc1")), help);
    help->Close();

    bool seen = false;
    win32test::WhenBox(std::string{settings::ProgramTitle}, [&](HWND box) {
        EXPECT_TRUE(win32test::WaitFor(*app, [box] { return GetActiveWindow() == box; }));
        ExpectTextsInTheScheme(box, "a message box", {}, nullptr);
        seen = true;
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    });
    app->ShowMessage(windows.main, "You must enter your home page URL.", settings::ProgramTitle,
                     toolkit::MessageIcon::Warning);
    EXPECT_TRUE(seen);
}

INSTANTIATE_TEST_SUITE_P(Schemes, SchemeTest, ::testing::ValuesIn(SchemeCases),
                         [](const auto& info) { return std::string{info.param.name}; });

// Each text of every window in a font drawn at the screen's density: the
// form's designed size scaled, within the pixel a bitmap size may be off,
// never the 96-dots-per-inch size in larger frames.
TEST(DensityTest, EveryTextIsDrawnInAFontOfTheScreensDensity) {
    auto app = testsupport::MakeApplication();
    toolkittest::ProgramWindows windows(*app);
    windows.helpViewer.Show(HelpFile + ">proc1", settings::HelpFirstPage);
    toolkit::Form* help = windows.helpViewer.Window("proc1");
    ASSERT_NE(help, nullptr);
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    int checked = 0;
    const std::pair<toolkit::Form*, toolkit::FormDescription> forms[] = {
        {&windows.main, wizard::WizardWindowDescription()},
        {&windows.optionsDialog, options::OptionsDialogDescription()},
        {help, help::HelpViewerDescription("proc1")}};
    for (const auto& [form, description] : forms) {
        const int pixels = MulDiv(description.fontPixels, dpi, 96);
        for (HWND w : Descendants(toolkit::win32::WindowOf(*form))) {
            // The labels that only name a control for screen readers are
            // never shown.
            const bool shown = GetWindowLongA(w, GWL_STYLE) & WS_VISIBLE;
            if (!shown || (GetWindowTextLengthW(w) == 0 && !IsTextBox(w)))
                continue;
            auto font = reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0));
            ASSERT_NE(font, nullptr) << ClassOf(w);
            HDC dc = GetDC(w);
            const HGDIOBJ old = SelectObject(dc, font);
            TEXTMETRICW metrics{};
            GetTextMetricsW(dc, &metrics);
            std::wstring face(LF_FACESIZE, L'\0');
            face.resize(static_cast<std::size_t>(
                std::max(GetTextFaceW(dc, static_cast<int>(face.size()), face.data()) - 1, 0)));
            SelectObject(dc, old);
            ReleaseDC(w, dc);
            LOGFONTW asked{};
            GetObjectW(font, sizeof asked, &asked);
            const std::string what = ClassOf(w) + " \"" + win32test::TextOf(w) + "\" at " +
                                     std::to_string(dpi) + " dots per inch in " + Narrowed(face);
            const int height = metrics.tmHeight - metrics.tmInternalLeading;
            EXPECT_LE(std::abs(height - pixels), 1)
                << what << ": characters " << height << " pixels high, asked " << pixels;
            // A bold text stays bold in whichever face draws it.
            if (asked.lfWeight >= FW_BOLD) {
                EXPECT_GE(metrics.tmWeight, FW_BOLD) << what;
            }
            ++checked;
        }
    }
    EXPECT_GE(checked, 20) << "the texts were found";
}

} // namespace

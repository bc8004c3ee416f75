// The floor for the wizard's start on Windows: what the wizard builds before
// its main window shows, as a Win32 programmer would write it by hand,
// straight onto CreateWindowExW, with nothing of ours beneath it. Its main
// window and the Options dialog, made hidden at start as the wizard makes it,
// both with the wide functions, as texts of any script need: the same classes, styles, texts,
// fonts, colours, subclassed controls, hidden naming labels, manifest and keyboard handling
// (windows-startup.sh checks every top-level window against the wizard's with window_tree), and
// nothing else: no settings read. What the wizard takes beyond it is what
// its layers cost.
//
// The title is FloorWindow, so that the benchmark can tell it from the
// wizard.
// clang-format off
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <commctrl.h>
// clang-format on

#include <algorithm>
#include <iterator>
#include <map>
#include <string>

namespace {

constexpr DWORD MainStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD MainExStyle = WS_EX_CONTROLPARENT;
constexpr int MainWidth = 688; // designed pixels, at 96 dots per inch
constexpr int MainHeight = 452;
constexpr DWORD DialogStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD DialogExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
constexpr int DialogWidth = 389;
constexpr int DialogHeight = 185;

constexpr DWORD Child = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
constexpr DWORD Container = Child | WS_CLIPCHILDREN;
constexpr DWORD GroupBox = Container | WS_GROUP | BS_GROUPBOX;
constexpr DWORD Label = Child | SS_NOPREFIX | SS_LEFTNOWORDWRAP;
constexpr DWORD WrappedLabel = Child | SS_NOPREFIX | SS_LEFT;
// The hidden label that names a control for a screen reader.
constexpr DWORD Namer = WS_CHILD | SS_NOPREFIX;
constexpr DWORD Edit = Child | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD Memo = Child | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                       ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_READONLY;
constexpr DWORD Radio = Child | BS_AUTORADIOBUTTON | BS_NOTIFY;
constexpr DWORD Push = Child | WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY;

constexpr COLORREF Maroon = RGB(0x80, 0, 0);
constexpr COLORREF Navy = RGB(0, 0, 0x80);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Inherit = CLR_INVALID;

enum class Extra { None, Panel, GroupBox, Edit, Memo, Checked };

template <typename Char> struct Window {
    int parent; // index of an earlier row; -1 for the form's window
    const Char* windowClass;
    const Char* text;
    DWORD style;
    DWORD exStyle;
    int id;
    int left, top, width, height;
    COLORREF color = Inherit;
    bool bold = false;
    Extra extra = Extra::None;
    // Answers a screen reader with more than the system's own object says.
    bool accessible = false;
};

// In the order the wizard makes them, which is also the order the keyboard
// and a screen reader go through them.
const Window<wchar_t> MainWindows[] = {
    {-1, L"PricoryContainer", L"", Container | WS_GROUP, WS_EX_CONTROLPARENT, 100, 0, 0, 688, 411},
    {0, L"PricoryContainer", L"", Container | WS_GROUP, WS_EX_CONTROLPARENT, 101, 0, 0, 688, 411},
    {1, L"BUTTON", L"Build Your Comparison Shopper", GroupBox, WS_EX_CONTROLPARENT, 102, 20, 6, 649,
     385, Inherit, false, Extra::GroupBox},
    {2, L"BUTTON", L"I want to create a custom comparison shopper",
     Child | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX | BS_NOTIFY, 0, 103, 20, 184, 249, 17},
    {2, L"STATIC", L"Title for your Comparison Shopper ", Label, 0, 104, 76, 206, 162, 13},
    {2, L"EDIT", L"MYSITE Comparison Shopper", Edit, WS_EX_CLIENTEDGE, 105, 76, 228, 225, 21,
     Inherit, false, Extra::Edit},
    {2, L"STATIC", L"Your Home Page URL", Label, 0, 106, 318, 206, 106, 13},
    {2, L"EDIT", L"http://", Edit, WS_EX_CLIENTEDGE, 107, 316, 228, 209, 21, Inherit, false,
     Extra::Edit},
    {2, L"BUTTON", L"Compact", Radio | WS_GROUP, 0, 108, 388, 120, 73, 17, Inherit, false,
     Extra::None, true},
    {2, L"BUTTON", L"Full", Radio | WS_TABSTOP, 0, 109, 468, 120, 49, 17, Inherit, false,
     Extra::Checked, true},
    {2, L"BUTTON", L"Show in Browser", Push | WS_GROUP, 0, 110, 72, 150, 153, 25},
    {2, L"STATIC", L"URL for your custom logo (Optional)", Label, 0, 111, 76, 262, 168, 13},
    {2, L"EDIT", L"http://", Edit, WS_EX_CLIENTEDGE, 112, 78, 276, 451, 21, Inherit, false,
     Extra::Edit},
    {2, L"STATIC", L"Have a high traffic site? Want to earn additional revenue?", Namer, 0, 0, 0, 0,
     0, 0},
    {2, L"PricoryContainer", L"", Container, WS_EX_CONTROLPARENT, 113, 18, 310, 607, 69, Inherit,
     false, Extra::Panel, true},
    {14, L"STATIC", L"Have a high traffic site? Want to earn additional revenue?", Label | WS_GROUP,
     0, 114, 10, 8, 332, 13, Navy, true},
    {14, L"STATIC",
     L"If your website gets at least 250,000 page views per month, please contact us at "
     "partners@gleanix.com to find out how you can earn cash by placing our comparison shopper on "
     "your site.",
     WrappedLabel, 0, 115, 12, 29, 566, 26, Navy},
    {2, L"STATIC",
     L"Our comparison shopper makes it easy for visitors to your website to find the best values "
     "on a wide variety of products, including books, music, electronics, computer hardware and "
     "software, and much more. ",
     WrappedLabel, 0, 116, 10, 20, 603, 26},
    {2, L"STATIC",
     L"You can customize the comparison shopper so it appears to be an integral part of your "
     "website--with your site's name, links to your home page, and even your logo.",
     WrappedLabel, 0, 117, 10, 56, 608, 26},
    {2, L"STATIC",
     L"A Comparison shopping service adds interest and value to your website -- giving your "
     "visitors a reason to return again and again!",
     Label, 0, 118, 10, 88, 601, 13, Maroon},
    {2, L"STATIC", L"Style of Comparsion Shopper (Click the Show in Browser button for details):",
     Label, 0, 119, 12, 120, 352, 13},
    {2, L"STATIC", L"(Suggested Size: 180x180 pixels)", Label, 0, 120, 366, 260, 156, 13},
    // The code page, hidden until Next.
    {0, L"PricoryContainer", L"", Container & ~WS_VISIBLE, WS_EX_CONTROLPARENT, 121, 0, 0, 688,
     411},
    {22, L"BUTTON", L"Code to Place on Your Website", GroupBox, WS_EX_CONTROLPARENT, 122, 16, 8,
     649, 361, Black, false, Extra::GroupBox},
    {23, L"STATIC", L"Code to Place on Your Website", WS_CHILD | WS_GROUP, 0, 0, 0, 0, 0, 0},
    {23, L"EDIT", L"", Memo, WS_EX_CLIENTEDGE, 123, 16, 72, 617, 241, Black, false, Extra::Memo},
    {23, L"BUTTON", L"Copy", Push, 0, 124, 16, 326, 57, 25, Black},
    {23, L"STATIC",
     L"The code for your comparison shopper is shown below. Simply copy this code to your home "
     "page teh Copy button below makes .",
     Label, 0, 125, 16, 24, 605, 13, Black},
    {23, L"STATIC", L"this easy.", Label, 0, 126, 16, 40, 44, 13, Black},
    // The strip at the foot.
    {-1, L"PricoryContainer", L"", Container, WS_EX_CONTROLPARENT, 127, 0, 411, 688, 41, Inherit,
     false, Extra::Panel, true},
    {29, L"BUTTON", L"Next &>", Push | WS_GROUP, 0, 128, 592, 8, 75, 25},
    {29, L"BUTTON", L"&< Back", Push | WS_DISABLED, 0, 129, 504, 8, 75, 25},
    {29, L"BUTTON", L"&Help", Push, 0, 130, 240, 8, 75, 25},
    {29, L"BUTTON", L"&Options", Push, 0, 131, 320, 8, 73, 25},
    {29, L"BUTTON", L"&Close", Push, 0, 132, 408, 8, 75, 25},
    {29, L"STATIC", L"Pricory, a Gleanix service", Label, 0, 133, 26, 8, 164, 13},
    {29, L"STATIC", L"http://www.gleanix.com/", Label, 0, 134, 36, 22, 140, 13},
};

// The Options dialog: a browser's path may be in any script, so it is made
// with the wide functions, as the main window is.
const Window<wchar_t> OptionsWindows[] = {
    {-1, L"BUTTON", L"", GroupBox, WS_EX_CONTROLPARENT, 100, 16, 16, 353, 89, Inherit, false,
     Extra::GroupBox},
    {0, L"STATIC", L"Path to your Browser", Label | WS_GROUP, 0, 101, 8, 24, 98, 13},
    {0, L"EDIT", L"", Edit, WS_EX_CLIENTEDGE, 102, 8, 40, 265, 21, Inherit, false, Extra::Edit},
    {0, L"BUTTON", L"Browse...", Push, 0, 103, 288, 40, 57, 25},
    {-1, L"BUTTON", L"Ok", Push, 0, 104, 57, 144, 75, 25},
    {-1, L"BUTTON", L"Cancel", Push, 0, 105, 157, 144, 75, 25},
    {-1, L"BUTTON", L"Help", Push, 0, 106, 257, 144, 75, 25},
};

HWND MainWindow = nullptr;

struct Look {
    COLORREF color;
    bool box;
};
// The colours of every control, by its window.
std::map<HWND, Look> Looks;

// The colours the wizard gives its texts, on the desktop's own background.
LRESULT Colors(HWND child, HDC dc) {
    const auto found = Looks.find(child);
    if (found == Looks.end())
        return 0;
    const Look& look = found->second;
    const int background = look.box ? COLOR_WINDOW : COLOR_BTNFACE;
    // Every text its colour, the designed one or the scheme's, as the
    // wizard gives it.
    SetTextColor(dc, look.color != Inherit
                         ? look.color
                         : GetSysColor(look.box ? COLOR_WINDOWTEXT : COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(background));
    if (!look.box)
        SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

// The messages a container's children send to their parent go to the form's
// window, as the wizard's do.
bool Forwarded(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        result = SendMessageW(GetAncestor(window, GA_ROOT), message, wParam, lParam);
        return true;
    case WM_CLOSE:
        result = 0;
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK ContainerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (Forwarded(window, message, wParam, lParam, result))
        return result;
    if (message == WM_PAINT && GetWindowLongPtrA(window, 0)) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        DrawEdge(dc, &client, BDR_RAISEDINNER, BF_RECT);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK GroupBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                              DWORD_PTR) {
    LRESULT result = 0;
    if (Forwarded(window, message, wParam, lParam, result))
        return result;
    if (message == WM_ERASEBKGND) {
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, GroupBoxProc, id);
    return DefSubclassProc(window, message, wParam, lParam);
}

// Tab leaves the code box, as it leaves every other control.
LRESULT CALLBACK MemoProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                          DWORD_PTR) {
    if (message == WM_GETDLGCODE)
        return DefSubclassProc(window, message, wParam, lParam) & ~DLGC_HASSETSEL;
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, MemoProc, id);
    return DefSubclassProc(window, message, wParam, lParam);
}

// Where the wizard tells a screen reader the role or name of a panel, or
// what a style button's question is. Only a screen reader asks, and none
// runs while the start is measured: the system's own answer stands here.
LRESULT CALLBACK AccessibleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                UINT_PTR id, DWORD_PTR) {
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, AccessibleProc, id);
    return DefSubclassProc(window, message, wParam, lParam);
}

template <bool Wide>
LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        if (const LRESULT brush =
                Colors(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam)))
            return brush;
        break;
    case WM_ACTIVATE:
        // The first control in tab order has the focus, as in the wizard.
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            if (HWND first = GetNextDlgTabItem(window, nullptr, FALSE))
                SetFocus(first);
        return 0;
    case WM_CLOSE:
        // The dialog only hides; closing the main window ends the program.
        if (window == MainWindow)
            DestroyWindow(window);
        else
            ShowWindow(window, SW_HIDE);
        return 0;
    case WM_DESTROY:
        if (window == MainWindow)
            PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return Wide ? DefWindowProcW(window, message, wParam, lParam)
                : DefWindowProcA(window, message, wParam, lParam);
}

HWND Create(DWORD exStyle, const wchar_t* windowClass, const wchar_t* text, DWORD style, int x,
            int y, int width, int height, HWND parent, int id, HINSTANCE instance) {
    return CreateWindowExW(exStyle, windowClass, text, style, x, y, width, height, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
}

using SetTheme = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);

SetTheme SetThemeFunction() {
    static const SetTheme function = [] {
        const UINT size = GetSystemDirectoryW(nullptr, 0);
        std::wstring library(size, L'\0');
        const UINT n = GetSystemDirectoryW(library.data(), size);
        if (n == 0 || n >= size)
            return SetTheme{};
        library.resize(n);
        library += L"\\uxtheme.dll";
        HMODULE module = LoadLibraryW(library.c_str());
        return module ? reinterpret_cast<SetTheme>(
                            reinterpret_cast<void*>(GetProcAddress(module, "SetWindowTheme")))
                      : SetTheme{};
    }();
    return function;
}

struct Fonts {
    HFONT normal;
    HFONT bold;
};

// The form's controls, row by row.
template <typename Char, std::size_t Count, typename Scale>
bool Build(HWND form, const Window<Char> (&rows)[Count], const Fonts& fonts, const Scale& scale,
           HINSTANCE instance) {
    HWND made[Count] = {};
    for (std::size_t i = 0; i < Count; ++i) {
        const Window<Char>& w = rows[i];
        HWND parent = w.parent < 0 ? form : made[w.parent];
        HWND window = Create(w.exStyle, w.windowClass, w.text, w.style, scale(w.left), scale(w.top),
                             scale(w.width), scale(w.height), parent, w.id, instance);
        if (!window)
            return false;
        made[i] = window;
        SendMessageA(window, WM_SETFONT,
                     reinterpret_cast<WPARAM>(w.bold ? fonts.bold : fonts.normal), FALSE);
        bool box = false;
        switch (w.extra) {
        case Extra::None:
            break;
        case Extra::Panel:
            SetWindowLongPtrA(window, 0, 1);
            break;
        case Extra::GroupBox:
            SetWindowSubclass(window, GroupBoxProc, 1, 0);
            // The classic frame, which draws the caption in the colours
            // given; the theme library from the system folder, as the
            // wizard loads it.
            if (const auto setTheme = SetThemeFunction())
                setTheme(window, L" ", L" ");
            break;
        case Extra::Edit:
            SendMessageA(window, EM_SETLIMITTEXT, 0, 0);
            box = true;
            break;
        case Extra::Memo:
            SendMessageA(window, EM_SETLIMITTEXT, 0, 0);
            SetWindowSubclass(window, MemoProc, 2, 0);
            box = true;
            break;
        case Extra::Checked:
            SendMessageA(window, BM_SETCHECK, BST_CHECKED, 0);
            break;
        }
        if (w.accessible)
            SetWindowSubclass(window, AccessibleProc, 3, 0);
        if (w.id != 0)
            Looks.emplace(window, Look{w.color, box});
    }
    return true;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    // The wizard's three classes: its forms', in ANSI and wide, and its
    // containers'.
    WNDCLASSEXA form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = FormProc<false>;
    form.hInstance = instance;
    form.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    form.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
    form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    form.lpszClassName = "PricoryForm";
    RegisterClassExA(&form);
    WNDCLASSEXW wide{};
    wide.cbSize = sizeof wide;
    wide.lpfnWndProc = FormProc<true>;
    wide.hInstance = instance;
    wide.hCursor = form.hCursor;
    wide.hIcon = form.hIcon;
    wide.hbrBackground = form.hbrBackground;
    wide.lpszClassName = L"PricoryFormW";
    RegisterClassExW(&wide);
    WNDCLASSEXW container = wide;
    container.lpfnWndProc = ContainerProc;
    container.cbWndExtra = sizeof(LONG_PTR);
    container.hIcon = nullptr;
    container.lpszClassName = L"PricoryContainer";
    RegisterClassExW(&container);

    int dpi = 96;
    if (HDC screen = GetDC(nullptr)) {
        dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    const auto scale = [dpi](int pixels) {
        return MulDiv(pixels, dpi, 96);
    };
    // The designer's face, looked at once as the wizard looks at it: at a
    // density it has no size for, the wizard takes a scalable face instead
    // (the benchmark runs at 96 dots per inch, where it has).
    const auto font = [&](int weight) {
        LOGFONTW asked{};
        asked.lfHeight = -scale(11);
        asked.lfWeight = weight;
        asked.lfCharSet = DEFAULT_CHARSET;
        asked.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
        lstrcpyW(asked.lfFaceName, L"MS Sans Serif");
        HFONT made = CreateFontIndirectW(&asked);
        if (HDC dc = CreateCompatibleDC(nullptr)) {
            const HGDIOBJ old = SelectObject(dc, made);
            TEXTMETRICW metrics{};
            wchar_t face[LF_FACESIZE] = {};
            GetTextMetricsW(dc, &metrics);
            GetTextFaceW(dc, LF_FACESIZE, face);
            SelectObject(dc, old);
            DeleteDC(dc);
        }
        return made;
    };
    // One font of each weight for both windows.
    const Fonts fonts{font(FW_NORMAL), font(FW_BOLD)};

    RECT frame{0, 0, scale(MainWidth), scale(MainHeight)};
    AdjustWindowRectEx(&frame, MainStyle, FALSE, MainExStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    const int x = std::max<int>(area.left, area.left + (area.right - area.left - width) / 2);
    const int y = std::max<int>(area.top, area.top + (area.bottom - area.top - height) / 2);
    MainWindow = CreateWindowExW(MainExStyle, L"PricoryFormW", L"FloorWindow", MainStyle, x, y,
                                 width, height, nullptr, nullptr, instance, nullptr);
    if (!MainWindow)
        return 1;
    SendMessageA(MainWindow, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.normal), FALSE);
    if (!Build(MainWindow, MainWindows, fonts, scale, instance))
        return 1;

    // Made hidden at start, as the wizard makes it, and placed where the
    // designer put it only when it first shows.
    RECT dialogFrame{0, 0, scale(DialogWidth), scale(DialogHeight)};
    AdjustWindowRectEx(&dialogFrame, DialogStyle, FALSE, DialogExStyle);
    HWND options =
        CreateWindowExW(DialogExStyle, L"PricoryFormW", L"Options", DialogStyle, CW_USEDEFAULT,
                        CW_USEDEFAULT, dialogFrame.right - dialogFrame.left,
                        dialogFrame.bottom - dialogFrame.top, nullptr, nullptr, instance, nullptr);
    if (!options)
        return 1;
    SendMessageA(options, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.normal), FALSE);
    if (!Build(options, OptionsWindows, fonts, scale, instance))
        return 1;

    ShowWindow(MainWindow, SW_SHOW);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // The keyboard of the window the message is for, as the wizard's.
        if (message.hwnd && IsDialogMessageW(GetAncestor(message.hwnd, GA_ROOT), &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DestroyWindow(options);
    DeleteObject(fonts.bold);
    DeleteObject(fonts.normal);
    return 0;
}

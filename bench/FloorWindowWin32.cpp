// The floor for the wizard's start on Windows: its main window as a Win32
// programmer would write it by hand, straight onto CreateWindowExA, with
// nothing of ours beneath it. The same classes, styles, texts, fonts, colours,
// subclassed controls, manifest and keyboard handling as the wizard's window
// when it first shows (windows-startup.sh checks the windows against the
// wizard's with window_tree), and nothing else: no settings read, no second
// window made. What the wizard takes beyond it is what its layers cost.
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
#include <string_view>

namespace {

constexpr DWORD FormStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
constexpr int ClientWidth = 688; // designed pixels, at 96 dots per inch
constexpr int ClientHeight = 452;

constexpr DWORD Child = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
constexpr DWORD Container = Child | WS_CLIPCHILDREN;
constexpr DWORD GroupBox = Container | WS_GROUP | BS_GROUPBOX;
constexpr DWORD Label = Child | SS_NOPREFIX | SS_LEFTNOWORDWRAP;
constexpr DWORD WrappedLabel = Child | SS_NOPREFIX | SS_LEFT;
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

struct Window {
    int parent; // index of an earlier row; -1 for the main window
    const char* windowClass;
    const char* text;
    DWORD style;
    DWORD exStyle;
    int id;
    int left, top, width, height;
    COLORREF color = Inherit;
    bool bold = false;
    Extra extra = Extra::None;
};

// In the order the wizard makes them, which is also the order the keyboard
// and a screen reader go through them.
const Window Windows[] = {
    {-1, "PricoryContainer", "", Container | WS_GROUP, WS_EX_CONTROLPARENT, 100, 0, 0, 688, 411},
    {0, "PricoryContainer", "", Container | WS_GROUP, WS_EX_CONTROLPARENT, 101, 0, 0, 688, 411},
    {1, "BUTTON", "Build Your Comparison Shopper", GroupBox, WS_EX_CONTROLPARENT, 102, 20, 6, 649,
     385, Inherit, false, Extra::GroupBox},
    {2, "BUTTON", "I want to create a custom comparison shopper",
     Child | WS_GROUP | WS_TABSTOP | BS_AUTOCHECKBOX | BS_NOTIFY, 0, 103, 20, 184, 249, 17},
    {2, "STATIC", "Title for your Comparison Shopper ", Label, 0, 104, 76, 206, 162, 13},
    {2, "EDIT", "MYSITE Comparison Shopper", Edit, WS_EX_CLIENTEDGE, 105, 76, 228, 225, 21, Inherit,
     false, Extra::Edit},
    {2, "STATIC", "Your Home Page URL", Label, 0, 106, 318, 206, 106, 13},
    {2, "EDIT", "http://", Edit, WS_EX_CLIENTEDGE, 107, 316, 228, 209, 21, Inherit, false,
     Extra::Edit},
    {2, "BUTTON", "Compact", Radio | WS_GROUP, 0, 108, 388, 120, 73, 17},
    {2, "BUTTON", "Full", Radio | WS_TABSTOP, 0, 109, 468, 120, 49, 17, Inherit, false,
     Extra::Checked},
    {2, "BUTTON", "Show in Browser", Push | WS_GROUP, 0, 110, 72, 150, 153, 25},
    {2, "STATIC", "URL for your custom logo (Optional)", Label, 0, 111, 76, 262, 168, 13},
    {2, "EDIT", "http://", Edit, WS_EX_CLIENTEDGE, 112, 78, 276, 451, 21, Inherit, false,
     Extra::Edit},
    {2, "PricoryContainer", "", Container, WS_EX_CONTROLPARENT, 113, 18, 310, 607, 69, Inherit,
     false, Extra::Panel},
    {13, "STATIC", "Have a high traffic site? Want to earn additional revenue?", Label | WS_GROUP,
     0, 114, 10, 8, 332, 13, Navy, true},
    {13, "STATIC",
     "If your website gets at least 250,000 page views per month, please contact us at "
     "partners@gleanix.com to find out how you can earn cash by placing our comparison shopper on "
     "your site.",
     WrappedLabel, 0, 115, 12, 29, 566, 26, Navy},
    {2, "STATIC",
     "Our comparison shopper makes it easy for visitors to your website to find the best values "
     "on a wide variety of products, including books, music, electronics, computer hardware and "
     "software, and much more. ",
     WrappedLabel, 0, 116, 10, 20, 603, 26},
    {2, "STATIC",
     "You can customize the comparison shopper so it appears to be an integral part of your "
     "website--with your site's name, links to your home page, and even your logo.",
     WrappedLabel, 0, 117, 10, 56, 608, 26},
    {2, "STATIC",
     "A Comparison shopping service adds interest and value to your website -- giving your "
     "visitors a reason to return again and again!",
     Label, 0, 118, 10, 88, 601, 13, Maroon},
    {2, "STATIC", "Style of Comparsion Shopper (Click the Show in Browser button for details):",
     Label, 0, 119, 12, 120, 352, 13},
    {2, "STATIC", "(Suggested Size: 180x180 pixels)", Label, 0, 120, 366, 260, 156, 13},
    // The code page, hidden until Next.
    {0, "PricoryContainer", "", Container & ~WS_VISIBLE, WS_EX_CONTROLPARENT, 121, 0, 0, 688, 411},
    {21, "BUTTON", "Code to Place on Your Website", GroupBox, WS_EX_CONTROLPARENT, 122, 16, 8, 649,
     361, Black, false, Extra::GroupBox},
    // The hidden label that names the code box for a screen reader.
    {22, "STATIC", "Code to Place on Your Website", WS_CHILD | WS_GROUP, 0, 0, 0, 0, 0, 0},
    {22, "EDIT", "", Memo, WS_EX_CLIENTEDGE, 123, 16, 72, 617, 241, Black, false, Extra::Memo},
    {22, "BUTTON", "Copy", Push, 0, 124, 16, 326, 57, 25, Black},
    {22, "STATIC",
     "The code for your comparison shopper is shown below. Simply copy this code to your home "
     "page teh Copy button below makes .",
     Label, 0, 125, 16, 24, 605, 13, Black},
    {22, "STATIC", "this easy.", Label, 0, 126, 16, 40, 44, 13, Black},
    // The strip at the foot.
    {-1, "PricoryContainer", "", Container, WS_EX_CONTROLPARENT, 127, 0, 411, 688, 41, Inherit,
     false, Extra::Panel},
    {28, "BUTTON", "Next &>", Push | WS_GROUP, 0, 128, 592, 8, 75, 25},
    {28, "BUTTON", "&< Back", Push | WS_DISABLED, 0, 129, 504, 8, 75, 25},
    {28, "BUTTON", "&Help", Push, 0, 130, 240, 8, 75, 25},
    {28, "BUTTON", "&Options", Push, 0, 131, 320, 8, 73, 25},
    {28, "BUTTON", "&Close", Push, 0, 132, 408, 8, 75, 25},
    {28, "STATIC", "Pricory, a Gleanix service", Label, 0, 133, 26, 8, 164, 13},
    {28, "STATIC", "http://www.gleanix.com/", Label, 0, 134, 36, 22, 140, 13},
};

HWND Made[std::size(Windows)];

const Window* RowOf(HWND window) {
    for (std::size_t i = 0; i < std::size(Windows); ++i)
        if (Made[i] == window)
            return &Windows[i];
    return nullptr;
}

// The colours the wizard gives its texts, on the desktop's own background.
LRESULT Colors(HWND child, HDC dc) {
    const Window* row = RowOf(child);
    if (!row)
        return 0;
    const bool box = std::string_view{row->windowClass} == "EDIT";
    const int background = box ? COLOR_WINDOW : COLOR_BTNFACE;
    if (row->color != Inherit && IsWindowEnabled(child))
        SetTextColor(dc, row->color);
    SetBkColor(dc, GetSysColor(background));
    if (!box)
        SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

// The messages a container's children send to their parent go to the main
// window, as the wizard's do.
bool Forwarded(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
        result = SendMessageA(GetAncestor(window, GA_ROOT), message, wParam, lParam);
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
    return DefWindowProcA(window, message, wParam, lParam);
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
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);

    // The wizard's three classes: its forms', in ANSI and wide, and its
    // containers'.
    WNDCLASSEXA form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = FormProc;
    form.hInstance = instance;
    form.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    form.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(1));
    form.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    form.lpszClassName = "PricoryForm";
    RegisterClassExA(&form);
    WNDCLASSEXW wide{};
    wide.cbSize = sizeof wide;
    wide.lpfnWndProc = DefWindowProcW;
    wide.hInstance = instance;
    wide.hCursor = form.hCursor;
    wide.hIcon = form.hIcon;
    wide.hbrBackground = form.hbrBackground;
    wide.lpszClassName = L"PricoryFormW";
    RegisterClassExW(&wide);
    WNDCLASSEXA container = form;
    container.lpfnWndProc = ContainerProc;
    container.cbWndExtra = sizeof(LONG_PTR);
    container.hIcon = nullptr;
    container.lpszClassName = "PricoryContainer";
    RegisterClassExA(&container);

    int dpi = 96;
    if (HDC screen = GetDC(nullptr)) {
        dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    const auto scale = [dpi](int pixels) {
        return MulDiv(pixels, dpi, 96);
    };
    const auto font = [&](int weight) {
        return CreateFontA(-scale(11), 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                           DEFAULT_PITCH | FF_SWISS, "MS Sans Serif");
    };
    HFONT normal = font(FW_NORMAL);
    HFONT bold = font(FW_BOLD);

    RECT frame{0, 0, scale(ClientWidth), scale(ClientHeight)};
    AdjustWindowRectEx(&frame, FormStyle, FALSE, WS_EX_CONTROLPARENT);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    const int x = std::max<int>(area.left, area.left + (area.right - area.left - width) / 2);
    const int y = std::max<int>(area.top, area.top + (area.bottom - area.top - height) / 2);
    HWND main = CreateWindowExA(WS_EX_CONTROLPARENT, "PricoryForm", "FloorWindow", FormStyle, x, y,
                                width, height, nullptr, nullptr, instance, nullptr);
    if (!main)
        return 1;
    SendMessageA(main, WM_SETFONT, reinterpret_cast<WPARAM>(normal), FALSE);

    for (std::size_t i = 0; i < std::size(Windows); ++i) {
        const Window& w = Windows[i];
        HWND parent = w.parent < 0 ? main : Made[w.parent];
        HWND made =
            CreateWindowExA(w.exStyle, w.windowClass, w.text, w.style, scale(w.left), scale(w.top),
                            scale(w.width), scale(w.height), parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(w.id)), instance, nullptr);
        if (!made)
            return 1;
        Made[i] = made;
        SendMessageA(made, WM_SETFONT, reinterpret_cast<WPARAM>(w.bold ? bold : normal), FALSE);
        switch (w.extra) {
        case Extra::None:
            break;
        case Extra::Panel:
            SetWindowLongPtrA(made, 0, 1);
            break;
        case Extra::GroupBox:
            SetWindowSubclass(made, GroupBoxProc, 1, 0);
            break;
        case Extra::Edit:
            SendMessageA(made, EM_SETLIMITTEXT, 0, 0);
            break;
        case Extra::Memo:
            SendMessageA(made, EM_SETLIMITTEXT, 0, 0);
            SetWindowSubclass(made, MemoProc, 2, 0);
            break;
        case Extra::Checked:
            SendMessageA(made, BM_SETCHECK, BST_CHECKED, 0);
            break;
        }
    }

    ShowWindow(main, SW_SHOW);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageA(main, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    DeleteObject(bold);
    DeleteObject(normal);
    return 0;
}

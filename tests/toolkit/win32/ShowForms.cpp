// Shows one of the program's windows, built by the Win32 backend from its
// real form description, for a while, so that a screenshot can be taken:
//   toolkit_win32_show_forms VIEW SECONDS [HELP_FILE]
// VIEW is first-page, code-page, options, message or help. Once the view's
// window is active and painted it prints "shown" on a line of its own.
// clang-format off
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// clang-format on

#include "../ProgramWindows.h"
#include "toolkit/win32/Win32Access.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

toolkit::Application* running = nullptr;

// Ends the run, answering the message box first if one is open.
void CALLBACK End(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (HWND box = FindWindowA("#32770", std::string{settings::ProgramTitle}.c_str()))
        PostMessageA(box, WM_COMMAND, IDOK, 0);
    running->Terminate();
}

std::function<void()> atStart;
void CALLBACK Start(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (atStart)
        atStart();
}

// Whether the view's window is the active one.
std::function<bool(HWND active)> viewShown;
void CALLBACK ShownYet(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND active = GetActiveWindow();
    if (!active || !IsWindowVisible(active) || !viewShown(active))
        return; // asked again at the next tick
    KillTimer(nullptr, timer);
    RedrawWindow(active, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    GdiFlush();
    std::printf("shown\n");
    std::fflush(stdout);
}

bool IsBox(HWND window) {
    // A class name has at most 256 characters.
    std::string name(257, '\0');
    name.resize(static_cast<std::size_t>(
        std::max(GetClassNameA(window, name.data(), static_cast<int>(name.size())), 0)));
    return name == "#32770";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s VIEW SECONDS [HELP_FILE]\n", argv[0]);
        return 2;
    }
    const std::string_view view = argv[1];
    const int seconds = std::atoi(argv[2]);
    auto app = toolkit::CreateApplication(argc, argv);
    running = app.get();
    toolkittest::ProgramWindows windows(*app);
    toolkit::Form& main = windows.main;
    toolkit::Form& options = windows.optionsDialog;
    help::HelpViewer& helpViewer = windows.helpViewer;

    HWND mainWindow = toolkit::win32::WindowOf(main);
    HWND optionsWindow = toolkit::win32::WindowOf(options);
    viewShown = [mainWindow](HWND active) {
        return active == mainWindow;
    };
    if (view == "code-page") {
        toolkittest::ShowCodePage(main, '\\');
        main.SetHelpContext(settings::HelpCodePage);
    } else if (view == "options") {
        atStart = [&] {
            options.Show();
        };
        viewShown = [optionsWindow](HWND active) {
            return active == optionsWindow;
        };
    } else if (view == "message") {
        atStart = [&] {
            app->ShowMessage(main, "You must enter your home page URL.", settings::ProgramTitle,
                             toolkit::MessageIcon::Warning);
        };
        viewShown = IsBox;
    } else if (view == "help") {
        if (argc < 4) {
            std::fprintf(stderr, "help needs the help file\n");
            return 2;
        }
        const std::string helpFile = std::string{argv[3]} + ">proc1";
        atStart = [&helpViewer, helpFile] {
            helpViewer.Show(helpFile, settings::HelpFirstPage);
        };
        viewShown = [mainWindow, optionsWindow](HWND active) {
            return active != mainWindow && active != optionsWindow && !IsBox(active);
        };
    } else if (view != "first-page") {
        std::fprintf(stderr, "no view %s\n", argv[1]);
        return 2;
    }
    SetTimer(nullptr, 0, 100, Start);
    SetTimer(nullptr, 0, 50, ShownYet);
    SetTimer(nullptr, 0, static_cast<UINT>(seconds) * 1000, End);
    app->Run();
    return 0;
}

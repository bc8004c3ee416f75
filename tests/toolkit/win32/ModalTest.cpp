#include "Win32Fixture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

namespace win32test {
namespace {

class Win32ModalTest : public Win32ToolkitTest {
protected:
    void SetUp() override {
        Win32ToolkitTest::SetUp();
        ShowActive(mainWindow);
    }
    std::unique_ptr<testsupport::Driver> ui = testsupport::MakeDriver();

    int RunDialog(std::function<void()> steps) {
        return toolkittest::RunDialog(*ui, dialog, std::move(steps));
    }
    void Click(const char* name) { PostMessageA(W(name), BM_CLICK, 0, 0); }
};

// The system's own close message ends the run as a cancel too, and gives
// the main window its input back.
TEST_F(Win32ModalTest, TheSystemsCloseMessageCancels) {
    EXPECT_EQ(RunDialog([&] { PostMessageA(Of(dialog), WM_CLOSE, 0, 0); }),
              toolkit::ModalResultCancel);
    EXPECT_FALSE(dialog.Visible());
    EXPECT_TRUE(IsWindowEnabled(Of(mainWindow)));
}

// Modal to its owner as the system has it: the owner disabled and owning
// the dialog while it runs, every other window enabled.
TEST_F(Win32ModalTest, TheDialogDisablesAndIsOwnedByTheMainWindowOnly) {
    toolkit::Form& viewer = Made(ViewerDescription());
    viewer.Show();
    bool mainEnabled = true;
    bool viewerEnabled = true;
    HWND owner = nullptr;
    const int result = RunDialog([&] {
        mainEnabled = IsWindowEnabled(Of(mainWindow));
        viewerEnabled = IsWindowEnabled(Of(viewer));
        owner = GetWindow(Of(dialog), GW_OWNER);
        Click("ButtonCancel");
    });
    EXPECT_EQ(result, toolkit::ModalResultCancel);
    EXPECT_FALSE(mainEnabled) << "the main window takes no input";
    EXPECT_TRUE(viewerEnabled) << "another window stays usable";
    EXPECT_EQ(owner, Of(mainWindow)) << "in front of the main window while it runs";
    EXPECT_TRUE(IsWindowEnabled(Of(mainWindow)));
    EXPECT_TRUE(IsWindowEnabled(Of(viewer)));
    EXPECT_EQ(GetWindow(Of(dialog), GW_OWNER), nullptr) << "an ordinary window again";
}

// A message's bytes are the code page's characters, shown as given; the
// owner takes input again once the box has closed.
TEST_F(Win32ModalTest, AMessageShowsTheBytesGivenAndGivesTheOwnerBack) {
    for (const auto icon : {toolkit::MessageIcon::Warning, toolkit::MessageIcon::None}) {
        bool shown = false;
        WhenBox("A Caption", [&](HWND box) {
            EXPECT_EQ(StaticTexts(box), std::vector<std::string>{"You must enter <this> & \xE9."});
            EXPECT_EQ(GetWindow(box, GW_OWNER), Of(mainWindow));
            EXPECT_FALSE(IsWindowEnabled(Of(mainWindow))) << "modal to its owner";
            shown = true;
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        });
        app->ShowMessage(mainWindow, "You must enter <this> & \xE9.", "A Caption", icon);
        EXPECT_TRUE(shown);
        EXPECT_TRUE(IsWindowEnabled(Of(mainWindow)));
    }
}

TEST_F(Win32ModalTest, TheFileChooserAcceptsTypedNamesAndStartsWhereItWasTold) {
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "program.exe", "");
    // The chooser's file name box, whichever kind the system's chooser has.
    const auto nameBox = [](HWND chooser) {
        HWND box = GetDlgItem(chooser, 0x47c); // a combo box with an edit
        return box ? box : GetDlgItem(chooser, 0x480);
    };
    // As the user types it, with the system's own separators.
    std::string folder = dir.path();
    std::replace(folder.begin(), folder.end(), '/', '\\');
    const std::string missing = folder + "\\not-there-yet.exe";
    std::vector<std::string> types;
    std::string startedWith;
    HWND owner = nullptr;
    WhenBox("Select Program", [&](HWND chooser) {
        owner = GetWindow(chooser, GW_OWNER);
        HWND list = GetDlgItem(chooser, 0x470);
        for (LRESULT i = 0, n = SendMessageA(list, CB_GETCOUNT, 0, 0); i < n; ++i) {
            std::string item(static_cast<std::size_t>(SendMessageA(list, CB_GETLBTEXTLEN, i, 0)),
                             '\0');
            std::vector<char> text(item.size() + 1);
            SendMessageA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
            types.emplace_back(text.data());
        }
        startedWith = TextOf(nameBox(chooser));
        SetWindowTextA(nameBox(chooser), missing.c_str());
        PostMessageA(chooser, WM_COMMAND, IDOK, 0);
    });
    std::optional<std::string> chosen;
    RunDialog([&] {
        chosen = app->ChooseFileToOpen(dialog, "Select Program", "*.exe", "");
        dialog.Close();
    });
    EXPECT_EQ(owner, Of(dialog));
    EXPECT_EQ(types, (std::vector<std::string>{"*.exe", "All files (*.*)"}))
        << "the programs, then all files";
    EXPECT_EQ(startedWith, "");
    EXPECT_EQ(chosen, std::optional<std::string>{missing}) << "a missing file is accepted";

    // Started from a file, with its name; cancelled.
    const std::string program = folder + "\\program.exe";
    WhenBox("Select Program", [&](HWND chooser) {
        startedWith = TextOf(nameBox(chooser));
        PostMessageA(chooser, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(app->ChooseFileToOpen(mainWindow, "Select Program", "*.exe", program), std::nullopt);
    EXPECT_NE(startedWith.find("program.exe"), std::string::npos) << startedWith;
}

} // namespace
} // namespace win32test

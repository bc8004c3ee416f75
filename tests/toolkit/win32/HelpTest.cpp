#include "Win32Fixture.h"
#include "help/HelpViewer.h"
#include "support/TempDir.h"

namespace win32test {
namespace {

class Win32HelpTest : public Win32ToolkitTest {
protected:
    void SetUp() override {
        Win32ToolkitTest::SetUp();
        ShowActive(mainWindow);
    }
};

// The system's own help request (WM_HELP, as the frame's help button and
// the system's F1 give it) asks as F1 does.
TEST_F(Win32HelpTest, TheSystemsHelpMessageTakesTheSameWalk) {
    HELPINFO info{};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    info.hItemHandle = W("ButtonInner");
    SendMessageA(Of(mainWindow), WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(helpAsked, (std::vector<std::pair<std::string, int>>{{"test.hlp>win", 501}}));
}

// The viewer's texts reach the system as its own characters, not as bytes.
TEST_F(Win32HelpTest, TheViewerShowsTheHelpFilesCharacters) {
    testsupport::TempDir dir;
    const std::string file = dir / "utf8.hlp";
    testsupport::WriteFile(file,
                           "@topic 7 Caf\xC3\xA9 \xE2\x80\x94 \xE2\x80\x9Cquoted\xE2\x80\x9D\n"
                           "\xE2\x86\x92 \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1\n"
                           "na\xC3\xAFve.\n");
    help::HelpViewer viewer{*app};
    viewer.Show(file + ">proc1", 7);
    toolkit::Form* window = viewer.Window("proc1");
    ASSERT_NE(window, nullptr);
    const std::wstring title = L"Caf\u00E9 \u2014 \u201Cquoted\u201D";
    EXPECT_EQ(WideTextOf(Of(*window)), L"Toolkit Test Help - " + title);
    EXPECT_EQ(WideTextOf(Of(window->Find(help::HelpViewer::MemoName))),
              title + L"\r\n\r\n\u2192 \u03A9\u03BC\u03AD\u03B3\u03B1 na\u00EFve.");
}

} // namespace
} // namespace win32test

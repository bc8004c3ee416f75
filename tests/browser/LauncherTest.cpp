/*
 * Drives Show in Browser through the wizard's windows and checks what a press leaves behind:
 * browser::BrowserPath, the two settings files, and the record of the program that was started.
 * Pages, programs and expected names come from Arranged(), so the same tests serve every system's
 * arrangement. SetUp clears records and settings before each test, and tests that go round a loop
 * clear the records again, because a leftover record would satisfy the next wait. The tests at the
 * end need no window: they compare the command line that browser::LauncherCommand builds for a
 * path.
 */
#include "LauncherSystem.h"
#include "browser/OpenInBrowser.h"
#include "options/OptionsNames.h"
#include "platform/Files.h"
#include "wizard/WizardNames.h"

#include <filesystem>

namespace launchertest {
namespace {

// SetUp has removed the settings files, so the contents that ShowInTheBrowserFound compares must
// have been written by this one press.
TEST_F(LauncherTest, FirstPressFindsTheBrowserRecordsItAndStartsTheLauncher) {
    ShowMain();
    ShowInTheBrowserFound(Arranged().pageBrowser);
}

TEST_F(LauncherTest, SecondPressGoesStraightToTheLauncher) {
    ShowMain();
    Click(wizard::names::ButtonShowShop);
    // Launcher() waits for the first start to be recorded. Without that wait the record could
    // arrive after ClearRecords and pass for the second press.
    ASSERT_EQ(Launcher().first.size(), 1u);
    ClearRecords();
    // With the files gone, BrowserPath in memory is all the second press can go by, and any file
    // found afterwards was written by that press.
    RemoveSettings();
    OpenExpectingNoWindow([&] { Click(wizard::names::ButtonShowShop); });
    EXPECT_EQ(Launcher(), LauncherFor(Page("shopper.htm")));
    EXPECT_EQ(Settings("pricory.ini"), "(none)") << "no lookup, no writes";
    EXPECT_EQ(Settings("navrun.ini"), "(none)");
}

TEST_F(LauncherTest, OtherBrowsersAreKnownByTheirNamesOrAsTheDesktopsOwn) {
    ShowMain();
    for (const auto& [page, program] : Arranged().otherBrowsers) {
        SCOPED_TRACE(page);
        // A path kept from the page before would be used straight away, as on a second press, and
        // detection would not run for this page.
        browser::BrowserPath.clear();
        ClearRecords();
        OpenExpectingNoWindow([&] { mainWindow->OpenInBrowser(Page(page)); });
        const std::string browser = AsBrowserPath(program);
        EXPECT_EQ(browser::BrowserPath, browser);
        // The settings files stay from one page to the next, so from the second page on this also
        // shows that the new browser replaces the old PATH.
        EXPECT_EQ(Settings("navrun.ini"),
                  "[WWW-BROWSER]\r\nPATH=" + ShortForm(browser) + "\r\nUSER SET=Y\r\n");
        EXPECT_EQ(Launcher(), LauncherFor(Page(page)));
    }
}

TEST_F(LauncherTest, NoBrowserSendsTheUserToOptionsThenToTheSystemsOpener) {
    ShowMain();
    for (const auto& [page, opener] : Arranged().noBrowser) {
        SCOPED_TRACE(page);
        ClearRecords();
        std::vector<std::string> seen;
        // The answers are set up before OpenInBrowser is called, because the message and the
        // dialog are answered while it runs. The dialog's answer is set up inside the message's,
        // so seen also proves their order.
        ui->AnswerNextMessage([&](const testsupport::MessageSeen& box) {
            EXPECT_EQ(box.text, "Pricory cannot locate your browser. Please specify the path to "
                                "your browser in the Options dialog box.");
            EXPECT_EQ(box.caption, "Pricory");
            EXPECT_EQ(box.icon, testsupport::BoxIcon::None);
            seen.push_back("message");
            ui->AnswerNextWindow([&](const std::string& dialog) {
                seen.push_back(dialog);
                ClickIn(options::names::ButtonCancel);
            });
        });
        const std::string path = Page(page);
        mainWindow->OpenInBrowser(path);
        EXPECT_EQ(seen, (std::vector<std::string>{"message", options::names::Window}));
        EXPECT_EQ(browser::BrowserPath, "");
        // With no opener there is no record to wait for, so the test gives a stray start half a
        // second to show itself.
        if (opener.empty()) {
            ui->Pause(500);
            EXPECT_FALSE(AnythingStarted()) << "nothing can open it";
        } else {
            const auto started = WaitForStart(opener);
            ASSERT_TRUE(started);
            EXPECT_EQ(started->args, std::vector<std::string>{path});
        }
        EXPECT_FALSE(HasStarted("navrun"));
        EXPECT_EQ(Settings("pricory.ini"), "(none)");
        EXPECT_EQ(Settings("navrun.ini"), "(none)");
    }
}

TEST_F(LauncherTest, OkInTheDialogGoesStraightOnToTheLauncher) {
    ShowMain();
    const std::string chosen = Arranged().chosenBrowser;
    ui->AnswerNextMessage([&](const testsupport::MessageSeen&) {
        ui->AnswerNextWindow([&](const std::string& dialog) {
            ui->TypeInto(dialog, options::names::EditBrowser, chosen);
            ClickIn(options::names::ButtonOk);
        });
    });
    // Detection finds no browser for this page but the opener could show it, so the check below
    // tells whether the typed browser really took the opener's place.
    const std::string page = Page(Arranged().pageForTheOpener);
    mainWindow->OpenInBrowser(page);
    EXPECT_EQ(browser::BrowserPath, chosen);
    EXPECT_EQ(Launcher(), LauncherFor(page));
    EXPECT_FALSE(HasStarted(Arranged().openerOfThatPage));
    // The path is expected exactly as typed, without ShortForm, which the next test does apply to
    // its chosen file.
    EXPECT_EQ(Settings("navrun.ini"), "[WWW-BROWSER]\r\nPATH=" + chosen + "\r\nUSER SET=Y\r\n");
}

// Detection would otherwise replace the chosen browser with the desktop's at
// the first Show in Browser of the next run.
TEST_F(LauncherTest, ABrowserChosenInAnEarlierRunIsTheNextRunsWithoutAsking) {
    const testsupport::TempDir chosenFolder;
    const std::string chosen =
        chosenFolder.path() + testsupport::Separator() + "Chosen Browser.exe";
    // The file must exist when the program starts again, since a recorded path that is not a file
    // leaves BrowserPath empty. It can be empty because nothing runs it: the launcher here only
    // records its arguments.
    testsupport::WriteFile(chosen, "");
    ShowMain();
    ui->AnswerNextWindow([&](const std::string& dialog) {
        ui->TypeInto(dialog, options::names::EditBrowser, chosen);
        ClickIn(options::names::ButtonOk);
    });
    Click(wizard::names::ButtonOptions);
    const std::string recorded = Settings("pricory.ini");
    const std::string forTheLauncher = Settings("navrun.ini");
    ASSERT_EQ(forTheLauncher, "[WWW-BROWSER]\r\nPATH=" + ShortForm(chosen) + "\r\nUSER SET=Y\r\n");

    StartAgain();
    EXPECT_EQ(browser::BrowserPath, chosen);
    ShowMain();
    OpenExpectingNoWindow([&] { Click(wizard::names::ButtonShowShop); });
    EXPECT_EQ(Launcher(), LauncherFor(Page("shopper.htm")));
    EXPECT_EQ(Settings("pricory.ini"), recorded) << "no lookup replaced it";
    EXPECT_EQ(Settings("navrun.ini"), forTheLauncher) << "the launcher starts the chosen one";
}

// A recorded browser that is not a file is no choice: detection runs as on a
// first start and records what it finds in its place.
TEST_F(LauncherTest, ARecordedBrowserThatIsNotThereIsLookedForAgain) {
    const std::string sep(1, testsupport::Separator());
    // One path has neither file nor folder behind it. The other exists but is a folder, so a check
    // for mere existence would wrongly accept it.
    for (const std::string& gone : {Arranged().files + sep + "gone" + sep + "browser.exe",
                                    Arranged().files + sep + "a folder"}) {
        SCOPED_TRACE(gone);
        ClearRecords();
        RemoveSettings();
        std::filesystem::create_directories(Arranged().files + sep + "a folder");
        // Written straight into the file, as if left by an earlier run. It has to come after
        // RemoveSettings, which would delete it, and before StartAgain, which reads it.
        ASSERT_TRUE(profiles.WriteString("Settings", "browser", gone, "pricory.ini"));
        StartAgain();
        EXPECT_EQ(browser::BrowserPath, "");
        ShowMain();
        OpenExpectingNoWindow([&] { Click(wizard::names::ButtonShowShop); });
        const std::string browser = AsBrowserPath(Arranged().pageBrowser);
        EXPECT_EQ(browser::BrowserPath, browser);
        EXPECT_EQ(Settings("pricory.ini"), "[Settings]\r\nbrowser=" + browser + "\r\n");
        EXPECT_EQ(Launcher(), LauncherFor(Page("shopper.htm")));
    }
}

TEST_F(LauncherTest, EmptyMainDirShowsTheBareNameFromTheCurrentFolder) {
    ShowMain();
    settings::MainDir.clear();
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(Arranged().files);
    Click(wizard::names::ButtonShowShop);
    // The launcher is waited for while the current folder is still the one with the pages, since
    // the bare name means something only there. The old folder is put back before the checks.
    const auto launcher = Launcher();
    std::filesystem::current_path(before);
    EXPECT_EQ(browser::BrowserPath, AsBrowserPath(Arranged().pageBrowser));
    // The bare name has no colon or separator to change, so the argument is just the prefix and
    // the name.
    EXPECT_EQ(launcher.first, std::vector<std::string>{">file:///shopper.htm"});
}

TEST_F(LauncherTest, AMissingLauncherOrOpenerIsNotReported) {
    ShowMain();
    {
        // Lives to the end of the block, pause included, so a start attempted late still finds
        // neither program.
        const LauncherAndOpenerAway away;
        OpenExpectingNoWindow([&] { Click(wizard::names::ButtonShowShop); });
        EXPECT_EQ(browser::BrowserPath, AsBrowserPath(Arranged().pageBrowser))
            << "the browser stays known";
        // Forgetting the browser sends the second call through the message and the cancelled
        // dialog to the opener, the other program that is away.
        browser::BrowserPath.clear();
        ui->AnswerNextMessage([&](const testsupport::MessageSeen&) {
            ui->AnswerNextWindow(
                [&](const std::string&) { ClickIn(options::names::ButtonCancel); });
        });
        mainWindow->OpenInBrowser(Page(Arranged().pageForTheOpener));
        ui->Pause(500);
    }
    EXPECT_TRUE(MainVisible());
    EXPECT_FALSE(AnythingStarted());
}

// A sample page that is no regular file is not handed to any browser, which
// would wait on a FIFO for ever or show a folder's listing: the user is told,
// at once, and nothing is looked up, recorded or started.
TEST_F(LauncherTest, APageThatIsNoRegularFileIsRefusedWithAMessage) {
    ShowMain();
    const struct {
        const char* name;
        testsupport::NoRegularFile what;
    } cases[] = {
        {"a folder", testsupport::NoRegularFile::Folder},
        {"a FIFO", testsupport::NoRegularFile::Fifo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The name ends in ".htm", the kind that has an accepted browser, so a refusal must come
        // from what the page is and not from a failed lookup.
        const std::string page = dir.path() + testsupport::Separator() + c.name + ".htm";
        if (!testsupport::MakeNoRegularFile(c.what, page))
            continue; // not on this system
        ClearRecords();
        browser::BrowserPath.clear();
        std::vector<testsupport::MessageSeen> seen;
        ui->AnswerNextMessage([&](const testsupport::MessageSeen& box) {
            seen.push_back(box);
            // Where no browser was found for it, the Options dialog follows.
            if (box.text.starts_with("Pricory cannot locate your browser"))
                ui->AnswerNextWindow(
                    [&](const std::string&) { ClickIn(options::names::ButtonCancel); });
        });
        mainWindow->OpenInBrowser(page);
        // Has to be an ASSERT, since seen[0] is read next and would not exist if no message had
        // come.
        ASSERT_EQ(seen.size(), 1u) << "told once";
        EXPECT_EQ(seen[0].text,
                  "Pricory cannot show the page " + page + ": it is not a regular file.");
        EXPECT_EQ(seen[0].caption, "Pricory");
        EXPECT_EQ(seen[0].icon, testsupport::BoxIcon::Warning);
        EXPECT_FALSE(ui->AnyModalOpen()) << "no Options dialog";
        ui->Pause(200);
        EXPECT_FALSE(AnythingStarted());
        EXPECT_EQ(browser::BrowserPath, "") << "nothing looked up";
        EXPECT_EQ(Settings("pricory.ini"), "(none)");
        EXPECT_EQ(Settings("navrun.ini"), "(none)");
    }
    EXPECT_TRUE(MainVisible());
}

struct CommandCase {
    const char* path;
    const char* command;
};

// Each row's path is printed on failure, since one test covers many rows, and EXPECT lets the
// remaining rows run.
void ExpectCommands(const std::vector<CommandCase>& cases) {
    for (const auto& c : cases)
        EXPECT_EQ(browser::LauncherCommand(c.path), c.command) << c.path;
}

TEST(LauncherCommand, TurnsThePathIntoAFileAddress) {
    ExpectCommands({
        {"/usr/share/pricory/shopper.htm", "navrun.exe >file:////usr/share/pricory/shopper.htm"},
        {"/tmp/a:b:c/shopper.htm", "navrun.exe >file:////tmp/a|b:c/shopper.htm"},
        {"shopper.htm", "navrun.exe >file:///shopper.htm"},
    });
    // Backslashes turn into slashes only where they separate folders. A share's two leading ones
    // follow the prefix's three, which makes five in a row.
    if (platform::PathSeparator() == '\\') {
        ExpectCommands({
            {"C:\\SHOPWIZ\\SHOPPER.HTM", "navrun.exe >file:///C|/SHOPWIZ/SHOPPER.HTM"},
            {"C:\\a:b\\shopper.htm", "navrun.exe >file:///C|/a:b/shopper.htm"},
            {"\\\\server\\share\\shopper.htm", "navrun.exe >file:///"
                                               "//server/share/shopper.htm"},
        });
    }
}

// Where "\" is no separator it is part of a name, and a name may hold what
// splitting the command line would change: such an address is quoted so that
// the launcher gets it whole. One blank at a time needs nothing, since the
// launcher joins its words with one.
TEST(LauncherCommand, QuotesAnAddressThatSplittingWouldChange) {
    if (platform::PathSeparator() != '/')
        GTEST_SKIP() << "paths here have short forms, which hold none of these";
    // Two blanks together, a tab, a quote or a blank at the end bring on the quoting; single
    // blanks and lone backslashes do not. Inside the quotes, a backslash is doubled only where a
    // quote follows: a\"b becomes a\\\"b, two for the backslash and one to escape the quote. In
    // "/home/a  b\" the final backslash is doubled because the closing quote comes right after it.
    ExpectCommands({
        {"C:\\SHOPWIZ\\SHOPPER.HTM", "navrun.exe >file:///C|\\SHOPWIZ\\SHOPPER.HTM"},
        {"/home/a b/c d/shopper.htm", "navrun.exe >file:////home/a b/c d/shopper.htm"},
        {"/home/a\\b/c\\/shopper.htm", "navrun.exe >file:////home/a\\b/c\\/shopper.htm"},
        {"/home/a  b/shopper.htm", R"(navrun.exe ">file:////home/a  b/shopper.htm")"},
        {"/home/a\tb/shopper.htm", "navrun.exe \">file:////home/a\tb/shopper.htm\""},
        {"/home/a\"b/shopper.htm", R"(navrun.exe ">file:////home/a\"b/shopper.htm")"},
        {"/home/a\\\"b/shopper.htm", R"(navrun.exe ">file:////home/a\\\"b/shopper.htm")"},
        {"/home/shopper.htm ", R"(navrun.exe ">file:////home/shopper.htm ")"},
        {"/home/a  b\\", R"(navrun.exe ">file:////home/a  b\\")"},
        {"/tmp/a:b  c/shopper.htm", R"(navrun.exe ">file:////tmp/a|b  c/shopper.htm")"},
    });
}

} // namespace
} // namespace launchertest

/*
 * Opens the options dialog modally, works its controls from inside, and checks what it leaves
 * behind: the modal result, browser::BrowserPath and the two ini files under config/pricory. Each
 * test shows the main window first, then calls RunDialog, whose steps run while the dialog is up;
 * checks after that call see the closed state. BrowserPath is the state the openings share: the
 * box is filled from it, and Ok alone writes it back. Expectations that differ between systems are
 * picked with PerSystem.
 */
#include "../wizard/WizardFixture.h"
#include "options/OptionsNames.h"
#include "support/Layout.h"
#include "support/SystemRules.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace names = options::names;

using testsupport::FileFailure;
using testsupport::Key;
using testsupport::PerSystem;
using testsupport::ReadFile;
using testsupport::Separator;

namespace {

// Every opening within a test goes through the same optionsDialog, so a test can run the dialog
// twice and see what it remembers, such as the focus or the last browsed file.
class OptionsTest : public testsupport::WizardTest {
protected:
    // Opens the dialog as the Options button does, runs steps inside it, and
    // returns the modal result once it has closed.
    int RunDialog(std::function<void(const std::string&)> steps) {
        // The steps have to be queued before ShowModal, which returns only when the dialog has
        // closed. They must therefore end by closing it, with a button or the close box. They may
        // capture the test's locals by reference, since they run before RunDialog returns.
        ui->AnswerNextWindow([steps = std::move(steps)](const std::string& dialog) {
            EXPECT_EQ(dialog, names::Window);
            steps(dialog);
        });
        return optionsDialog->ShowModal();
    }
    // Replaces whatever the box holds, so Type("") empties it.
    void Type(const char* text) { ui->TypeInto(names::Window, names::EditBrowser, text); }
    std::string BoxText() { return Dialog(names::EditBrowser).text; }
    // A window that is gone and one that is merely hidden both count as closed.
    bool DialogStillOpen() {
        const auto dialog = ui->Window(names::Window);
        return dialog && dialog->visible;
    }
};

TEST_F(OptionsTest, DialogControlsStandWhereTheDesignerPutThem) {
    ShowMain();
    const int result = RunDialog([&](const std::string& name) {
        const auto dialog = ui->Window(name);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->caption, "Options");
        // The scale found here is applied to the designed sizes below, so one set of numbers
        // serves every density.
        const double scale = testsupport::LayoutScale(*dialog, options::OptionsDialogDescription());
        // Where the layout may not be fitted, the designed size must be met exactly; elsewhere the
        // dialog may grow but never shrink.
        if (!testsupport::FittedLayoutAllowed())
            EXPECT_EQ(scale, 1.0);
        else
            EXPECT_GE(scale, 1.0);
        // At a scale of 1.25 the width must be 486 (486.25 rounded), while the height, 231.25, may
        // be off by up to two pixels.
        EXPECT_EQ(dialog->clientWidth, static_cast<int>(std::lround(389 * scale)));
        EXPECT_NEAR(dialog->clientHeight, 185 * scale, 2);
        // The designed corner of the frame, on a screen of this density,
        // moved back only as far as the work area's edge needs.
        const toolkit::Bounds& area = dialog->workArea;
        // The corner follows the screen's scale, not the layout's: at 1.5 it is 560 (559.5
        // rounded) by 459.
        const int left = static_cast<int>(std::lround(373 * dialog->screenScale));
        const int top = static_cast<int>(std::lround(306 * dialog->screenScale));
        // The min pulls the frame back from the far edge, and the max, applied last, wins. In an
        // area from 0 to 700 a frame 400 wide moves from 373 to 300; one 800 wide would get -100
        // and so stands at 0, keeping its left edge in view.
        EXPECT_EQ(
            std::pair(dialog->frameLeft, dialog->frameTop),
            std::pair(
                std::max(area.left, std::min(left, area.left + area.width - dialog->frameWidth)),
                std::max(area.top, std::min(top, area.top + area.height - dialog->frameHeight))));
        testsupport::ExpectOnTheScreen(*dialog, name);
        testsupport::ExpectTextsFit(*ui, options::OptionsDialogDescription());
        EXPECT_EQ(dialog->modality, testsupport::Modality::OverItsOwner);
        EXPECT_FALSE(dialog->maximizeBox);
        EXPECT_FALSE(dialog->minimizeBox);
        // Bounds are left, top, width and height, counted from the parent named beside them: the
        // path box's left of 8 lies inside a group box that itself starts at 16.
        const struct {
            const char* name;
            const char* parent;
            toolkit::Bounds geometry;
            const char* text;
        } controls[] = {
            {names::GroupBrowser, names::Window, {16, 16, 353, 89}, ""},
            {names::LabelBrowser, names::GroupBrowser, {8, 24, 98, 13}, "Path to your Browser"},
            {names::EditBrowser, names::GroupBrowser, {8, 40, 265, 21}, ""},
            {names::ButtonBrowse, names::GroupBrowser, {288, 40, 57, 25}, "Browse..."},
            {names::ButtonOk, names::Window, {57, 144, 75, 25}, "Ok"},
            {names::ButtonCancel, names::Window, {157, 144, 75, 25}, "Cancel"},
            {names::ButtonHelp, names::Window, {257, 144, 75, 25}, "Help"},
        };
        for (const auto& c : controls) {
            const auto w = ui->Control(name, c.name);
            ASSERT_TRUE(w) << c.name;
            const toolkit::ControlKind kind = optionsDialog->Window.Find(c.name).Kind();
            if (kind == toolkit::ControlKind::Label) { // grows to its text, from the same place
                testsupport::ExpectBoundsAt(w->bounds, c.geometry, scale, c.name, true);
            } else {
                testsupport::ExpectBoundsAt(w->bounds, c.geometry, scale, c.name);
            }
            EXPECT_EQ(w->container, c.parent) << c.name;
            if (kind == toolkit::ControlKind::Button) {
                EXPECT_EQ(w->text, c.text);
                // No button is the default one, which is why Enter in the path box presses
                // nothing, as a later test checks.
                EXPECT_FALSE(w->defaultButton) << c.name;
            }
        }
        EXPECT_EQ(FocusName(), names::EditBrowser) << "the path box has the focus at first";
        // Four other controls take the focus, so the fifth Tab must come back to the path box;
        // that shows the order is a closed ring without the label or the group box.
        std::vector<std::string> walk;
        for (int i = 0; i < 5; ++i) {
            ui->Press(Key::Tab);
            walk.push_back(FocusName());
        }
        EXPECT_EQ(walk, (std::vector<std::string>{names::ButtonBrowse, names::ButtonOk,
                                                  names::ButtonCancel, names::ButtonHelp,
                                                  names::EditBrowser}));
        EXPECT_EQ(BoxText(), "");
        ClickIn(names::ButtonCancel);
    });
    EXPECT_EQ(result, toolkit::ModalResultCancel);
    // The same topic number that the Help button and F1 must show.
    EXPECT_EQ(optionsDialog->Window.HelpContext(), 1003);
}

TEST_F(OptionsTest, CancelAndTheCloseBoxDropTypedText) {
    ShowMain();
    // Set before the dialog opens, because the box takes its text from here at each opening.
    browser::BrowserPath = "/usr/bin/firefox";
    EXPECT_EQ(RunDialog([&](const std::string&) {
                  EXPECT_EQ(BoxText(), "/usr/bin/firefox");
                  Type("/opt/typed");
                  ClickIn(names::ButtonCancel);
              }),
              toolkit::ModalResultCancel);
    EXPECT_EQ(browser::BrowserPath, "/usr/bin/firefox");
    // The second opening shows that the box is filled afresh from BrowserPath and does not keep
    // what was typed before Cancel. It also covers the close box, which must give the same result
    // as Cancel.
    EXPECT_EQ(RunDialog([&](const std::string& dialog) {
                  EXPECT_EQ(BoxText(), "/usr/bin/firefox") << "typed text is gone";
                  Type("/opt/typed");
                  ui->CloseBox(dialog);
              }),
              toolkit::ModalResultCancel);
    EXPECT_EQ(browser::BrowserPath, "/usr/bin/firefox");
    EXPECT_FALSE(testsupport::Exists(dir / "config/pricory/navrun.ini"));
}

TEST_F(OptionsTest, OkKeepsThePathAndRecordsItForTheLauncher) {
    ShowMain();
    EXPECT_EQ(RunDialog([&](const std::string&) {
                  Type("/opt/My Browser/browse");
                  ClickIn(names::ButtonOk);
              }),
              toolkit::ModalResultOk);
    EXPECT_EQ(browser::BrowserPath, "/opt/My Browser/browse");
    // Compared byte for byte, so the carriage returns are part of the format on every system. One
    // Ok writes two files: the program's own settings here and the launcher's below.
    EXPECT_EQ(ReadFile(dir / "config/pricory/pricory.ini"),
              "[Settings]\r\nbrowser=/opt/My Browser/browse\r\n");
    EXPECT_EQ(ReadFile(dir / "config/pricory/navrun.ini"),
              "[WWW-BROWSER]\r\nPATH=/opt/My Browser/browse\r\nUSER SET=Y\r\n");
    // An empty box forgets the browser for the run and records nothing.
    EXPECT_EQ(RunDialog([&](const std::string&) {
                  Type("");
                  ClickIn(names::ButtonOk);
              }),
              toolkit::ModalResultOk);
    EXPECT_EQ(browser::BrowserPath, "");
    // The earlier entry is neither cleared nor rewritten, so from here on the file still names a
    // browser while BrowserPath is empty.
    EXPECT_EQ(ReadFile(dir / "config/pricory/pricory.ini"),
              "[Settings]\r\nbrowser=/opt/My Browser/browse\r\n");
}

// A path of any script, typed or chosen, is recorded exactly as it is
// (UTF-8, marked where the system's files are otherwise read in its code
// page), and the launcher's short form of it names the same file.
TEST_F(OptionsTest, OkRecordsABrowserOfAnyScriptExactly) {
    ShowMain();
    // The plain d is written as \x64 because a hex escape takes in every hex digit after it: \xB3d
    // would be read as one escape, too large for a char.
    const std::string lodz = "\xC5\x81\xC3\xB3\x64\xC5\xBA";
    // Written with the system's own separators, as a user types it.
    const std::string programs =
        std::filesystem::path(dir / "Program Files").make_preferred().string();
    // The second PerSystem value, here as for the mark below, belongs to the system that reads
    // files in a code page; there the path also holds a blank.
    const std::string folder = PerSystem(dir.path(), programs) + Separator() + lodz;
    const std::string browser = folder + Separator() + "browser.exe";
    // A path made from a plain char string is read in the system's narrow encoding, which need not
    // be UTF-8. Going through u8string makes the bytes count as UTF-8 everywhere.
    const auto asPath = [](const std::string& utf8) {
        return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
    };
    std::filesystem::create_directories(asPath(folder));
    // The stream is a temporary, so the file is written and closed by the end of this statement.
    // It has to exist for the comparison by equivalent further down.
    std::ofstream(asPath(browser)) << "a program";
    const std::string mark = PerSystem("", "\xEF\xBB\xBF");
    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "chosen" : "typed");
        EXPECT_EQ(RunDialog([&](const std::string&) {
                      if (chosen) {
                          // In the second round the box opens with the path typed in the first.
                          // Emptying it makes sure that the text found after Browse came from the
                          // chooser.
                          Type("");
                          ui->AnswerNextChooser(
                              [&](const testsupport::ChooserSeen&) -> std::optional<std::string> {
                                  return browser;
                              });
                          ClickIn(names::ButtonBrowse);
                          EXPECT_EQ(BoxText(), browser);
                      } else {
                          Type(browser.c_str());
                      }
                      ClickIn(names::ButtonOk);
                  }),
                  toolkit::ModalResultOk);
        EXPECT_EQ(browser::BrowserPath, browser);
        const std::string settings = ReadFile(dir / "config/pricory/pricory.ini");
        // After the second round this also shows that saving again replaces the entry instead of
        // adding another.
        EXPECT_EQ(settings, mark + "[Settings]\r\nbrowser=" + browser + "\r\n");
        const std::string launcher = ReadFile(dir / "config/pricory/navrun.ini");
        // An unmarked file with bytes from 0x80 up would be read in the code page and could name
        // another file. The lambda takes unsigned char because such bytes are negative in a signed
        // char and would slip under the limit.
        EXPECT_TRUE(
            launcher.starts_with(mark) ||
            std::all_of(launcher.begin(), launcher.end(), [](unsigned char c) { return c < 0x80; }))
            << "read back in the code page: " << launcher;
        // A question mark is what a conversion to a code page usually leaves for a character the
        // page cannot hold.
        EXPECT_EQ(launcher.find('?'), std::string::npos) << launcher;
        const std::string path =
            profiles.ReadString("WWW-BROWSER", "PATH", "", std::nullopt, "navrun.ini");
        // The recorded path may be spelled differently from the chosen one, so the files are
        // compared and not the texts.
        EXPECT_TRUE(std::filesystem::equivalent(asPath(path), asPath(browser))) << path;
        EXPECT_EQ(profiles.ReadString("WWW-BROWSER", "USER SET", "", std::nullopt, "navrun.ini"),
                  "Y");
    }
}

// Without a word, the launcher would show pages in another browser and the
// next start would not know the one chosen.
TEST_F(OptionsTest, OkThatCannotRecordTheBrowserSaysWhyOnceAndKeepsItForTheRun) {
    const std::string settings = profiles.Locations().userDir;
    const std::string chosen = "/opt/My Browser/browse";
    // In the first case neither file can be written, yet the message names only pricory.ini, whose
    // write comes first. In the second that write succeeds and navrun.ini is the one reported.
    // Systems give different reasons for the first case, hence the PerSystem value.
    const struct {
        const char* name;
        std::function<void()> arrange;
        const char* file; // the first write that fails
        FileFailure why;
    } cases[] = {
        {"a file where the settings folder goes",
         [&] {
             std::filesystem::create_directories(dir / "config");
             testsupport::WriteFile(settings, "not a folder");
         },
         "pricory.ini", PerSystem(FileFailure::NotAFolder, FileFailure::AlreadyThere)},
        {"a folder where the launcher's file goes",
         [&] { std::filesystem::create_directories(settings + "/navrun.ini"); }, "navrun.ini",
         FileFailure::IsAFolder},
    };
    ShowMain();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the case before left, such as the plain file in the settings folder's place,
        // which would stop the next arrangement from creating folders there.
        std::filesystem::remove_all(dir / "config");
        c.arrange();
        // Without this the second case would start with the path kept from the first, and the
        // check that the choice holds would prove nothing.
        browser::BrowserPath.clear();
        std::vector<testsupport::MessageSeen> seen;
        EXPECT_EQ(RunDialog([&](const std::string&) {
                      Type(chosen.c_str());
                      // The answer must be waiting before Ok is clicked, as the message comes up
                      // while the dialog is still handling that click.
                      ui->AnswerNextMessage(
                          [&](const testsupport::MessageSeen& box) { seen.push_back(box); });
                      ClickIn(names::ButtonOk);
                  }),
                  toolkit::ModalResultOk);
        // ASSERT and not EXPECT, because the checks below index seen[0].
        ASSERT_EQ(seen.size(), 1u) << "told once";
        EXPECT_EQ(seen[0].caption, "Pricory");
        EXPECT_EQ(seen[0].icon, testsupport::BoxIcon::Warning);
        EXPECT_EQ(seen[0].text, "Pricory could not save your browser in " + settings +
                                    testsupport::Separator() + c.file + ": " +
                                    testsupport::SystemWords(c.why) +
                                    "\n\nPricory keeps it until you close it, but Show in "
                                    "Browser may open pages in another browser.");
        EXPECT_EQ(browser::BrowserPath, chosen) << "the choice holds for this run";
        EXPECT_FALSE(ui->AnyModalOpen());
    }
    // What could be written was: the folder in the launcher's file's place
    // stopped only that file.
    EXPECT_EQ(ReadFile(settings + "/pricory.ini"), "[Settings]\r\nbrowser=" + chosen + "\r\n");

    // An empty box records nothing, so there is nothing to tell: a message
    // left unanswered would keep the dialog from closing.
    std::filesystem::remove_all(dir / "config");
    // The same obstacle as in the first case, where saving a real path did bring up a message.
    std::filesystem::create_directories(dir / "config");
    testsupport::WriteFile(settings, "not a folder");
    EXPECT_EQ(RunDialog([&](const std::string&) {
                  Type("");
                  ClickIn(names::ButtonOk);
              }),
              toolkit::ModalResultOk);
    EXPECT_EQ(browser::BrowserPath, "");
    EXPECT_FALSE(ui->AnyModalOpen());
}

TEST_F(OptionsTest, AScreenReaderNamesThePathBoxByItsLabel) {
    ShowMain();
    std::string name;
    (void)RunDialog([&](const std::string& dialog) {
        // Copied out while the dialog is up and compared once it has closed. The box itself is
        // empty, so the expected words are those of the separate label control.
        name = Dialog(names::EditBrowser).accessibleName;
        ui->CloseBox(dialog);
    });
    EXPECT_EQ(name, "Path to your Browser");
}

// The focus starts in the path box, so the first three keys go there and must not close the
// dialog. Only after Ok is focused does Return end it, which the Ok result confirms.
TEST_F(OptionsTest, EscapeDoesNothingAndEnterPressesOnlyAFocusedButton) {
    ShowMain();
    bool stillOpen = false;
    const int result = RunDialog([&](const std::string& dialog) {
        Type("/typed");
        ui->Press(Key::Escape);
        ui->Press(Key::Return);
        ui->Press(Key::Enter);
        // Gives a late close time to happen before the window is looked at.
        ui->Pause(200);
        const auto shown = ui->Window(dialog);
        // Being visible is not enough: the dialog must also still be modal and active.
        stillOpen = shown && shown->visible && shown->modality != testsupport::Modality::None &&
                    shown->active;
        EXPECT_EQ(BoxText(), "/typed");
        ui->Focus(dialog, names::ButtonOk);
        ui->Press(Key::Return);
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, toolkit::ModalResultOk);
    EXPECT_EQ(browser::BrowserPath, "/typed");
}

TEST_F(OptionsTest, BrowseFillsTheBoxAndRemembersTheFileForTheNextBrowse) {
    ShowMain();
    // Names as a user of this system types them, with its own separators.
    const auto native = [&](const char* name) {
        return std::filesystem::path(dir / name).make_preferred().string();
    };
    const std::string first = native("first-browser");
    const std::string notThereYet = native("not-there-yet");
    testsupport::WriteFile(first, "");
    std::string startedIn;
    std::vector<std::string> fileTypes;
    // Queues the answer for the next chooser and notes what that chooser was given. An empty pick
    // stands for cancelling.
    const auto answerChooser = [&](const std::string& pick) {
        // The answer runs after answerChooser has returned, when its parameter may be gone, so
        // pick is captured by copy. The other captures are locals of the test, which outlive the
        // dialog.
        ui->AnswerNextChooser([&, pick](const testsupport::ChooserSeen& chooser) {
            EXPECT_EQ(chooser.title, "Select Browser");
            startedIn = chooser.startsAt;
            fileTypes = chooser.fileTypes;
            return pick.empty() ? std::nullopt : std::optional<std::string>{pick};
        });
    };
    // Four choosers follow: one cancelled, one taking first, one that must start at first and
    // takes notThereYet, and one that must start there and is cancelled. Each answer is queued
    // just before its click on Browse.
    RunDialog([&](const std::string&) {
        Type("typed before");
        answerChooser("");
        ClickIn(names::ButtonBrowse);
        EXPECT_EQ(BoxText(), "typed before") << "a cancelled chooser changes nothing";
        ASSERT_FALSE(fileTypes.empty());
        EXPECT_EQ(fileTypes.front(), "*.exe") << "the programs are listed first";
        answerChooser(first);
        ClickIn(names::ButtonBrowse);
        EXPECT_EQ(BoxText(), first);
        EXPECT_EQ(browser::BrowserPath, "") << "only Ok changes the browser";
        // Text typed between two browses must not change where the next chooser starts.
        Type("something else");
        answerChooser(notThereYet);
        ClickIn(names::ButtonBrowse);
        EXPECT_EQ(startedIn, first) << "starts from the last accepted file";
        EXPECT_EQ(BoxText(), notThereYet) << "the name of a file that is not there is taken";
        answerChooser("");
        ClickIn(names::ButtonBrowse);
        EXPECT_EQ(startedIn, notThereYet) << "a missing file is remembered as well";
        ClickIn(names::ButtonCancel);
    });
    EXPECT_EQ(browser::BrowserPath, "");
}

TEST_F(OptionsTest, HelpAndF1ShowTheDialogsTopicAndKeepItOpen) {
    ShowMain();
    RunDialog([&](const std::string& dialog) {
        Type("kept");
        ClickIn(names::ButtonHelp);
        // F1 is pressed with another control focused, to show that the topic belongs to the dialog
        // and not to the Help button.
        ui->Focus(dialog, names::ButtonBrowse);
        ui->Press(Key::F1);
        EXPECT_TRUE(DialogStillOpen());
        EXPECT_EQ(BoxText(), "kept");
        ClickIn(names::ButtonCancel);
    });
    // One entry for the button and one for the key, in that order; ASSERT guards the indexing
    // below.
    ASSERT_EQ(helpShown.size(), 2u);
    EXPECT_EQ(helpShown[0].second, 1003);
    EXPECT_EQ(helpShown[1].second, 1003);
}

TEST_F(OptionsTest, FocusReturnsToWhereItWasWhenTheDialogLastClosed) {
    ShowMain();
    RunDialog([&](const std::string& dialog) {
        ui->Focus(dialog, names::ButtonHelp);
        ClickIn(names::ButtonCancel);
    });
    RunDialog([&](const std::string&) {
        // Clicking Cancel moved the focus from Help to Cancel before the dialog closed, so Cancel
        // is where it was last. On a first opening it would be the path box.
        EXPECT_EQ(FocusName(), names::ButtonCancel);
        ClickIn(names::ButtonCancel);
    });
}

} // namespace

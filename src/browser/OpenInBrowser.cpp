#include "browser/OpenInBrowser.h"

#include "browser/BrowserPath.h"
#include "platform/CommandLine.h"
#include "platform/Files.h"
#include "platform/Programs.h"
#include "settings/Program.h"
#include "text/Text.h"

#include <algorithm>

namespace browser {
namespace {

constexpr std::string_view NoBrowserMessage =
    "Pricory cannot locate your browser. Please specify the path to your browser in the "
    "Options dialog box.";

void DetectBrowser(const std::string& path, const platform::ProfileFiles& profiles) {
    const std::string program = platform::FindAssociatedProgram(path);
    if (!IsAcceptedBrowser(program)) {
        BrowserPath.clear();
        return;
    }
    // Where names are case-sensitive the path must stay as it is to name the
    // program at all; the lower-cased copy only serves the match.
    BrowserPath = platform::FileNamesAreCaseSensitive() ? program : text::LowerAscii(program);
    // A browser found but not recorded is still this run's: the page is
    // shown all the same, and the next start looks for it again.
    (void)RecordBrowser(profiles, BrowserPath);
}

} // namespace

bool IsAcceptedBrowser(const std::string& program) {
    if (program.empty())
        return false;
    const std::string lower = text::LowerAscii(program);
    // The names of the two browsers the launcher was made for; any other
    // browser is known by being the desktop's handler of web addresses,
    // which keeps out, say, an HTML editor associated with pages.
    return lower.find("netscape") != std::string::npos ||
           lower.find("iexplore") != std::string::npos || platform::IsDefaultHttpHandler(program);
}

std::string LauncherCommand(const std::string& path) {
    std::string address = platform::ShortPathName(path).value_or(path);
    if (const std::size_t colon = address.find(':'); colon != std::string::npos)
        address[colon] = '|';
    // Where "\" is no separator it belongs to a name, and a "/" in its place
    // would name another file.
    if (const char separator = platform::PathSeparator(); separator != '/')
        std::replace(address.begin(), address.end(), separator, '/');
    std::string argument = ">file:///" + address;
    // The launcher joins its words with one blank, so a path with single
    // blanks comes through unquoted, the same line on both systems; what
    // splitting would change beyond that must reach it in quotes.
    if (platform::CommandLinePathsNeedQuoting() && !platform::SplittingKeepsText(argument))
        argument = platform::QuoteCommandLineWord(argument);
    return "navrun.exe " + argument;
}

void OpenInBrowser(const std::string& path, toolkit::Application& application, toolkit::Form& owner,
                   toolkit::Form& optionsDialog, const platform::ProfileFiles& profiles) {
    // A browser would wait on a FIFO for ever, or show a folder's files: what
    // is no regular file is not handed on. A missing page still is, and the
    // browser says that it is missing.
    if (platform::IsThereButNoRegularFile(path)) {
        application.ShowMessage(
            owner, "Pricory cannot show the page " + path + ": it is not a regular file.",
            settings::ProgramTitle, toolkit::MessageIcon::Warning);
        return;
    }
    if (BrowserPath.empty())
        DetectBrowser(path, profiles);

    if (BrowserPath.empty()) {
        application.ShowMessage(owner, NoBrowserMessage, settings::ProgramTitle,
                                toolkit::MessageIcon::None);
        (void)optionsDialog.ShowModal();
    }

    // Whether anything started is not reported: the user sees the page or not.
    if (BrowserPath.empty()) {
        (void)platform::OpenWithAssociatedProgram(path);
        return;
    }
    (void)platform::StartCommandLine(LauncherCommand(path), platform::ShowState::Maximized);
}

} // namespace browser

/*
 * Checks how the launcher's command text becomes a file address, one layer at a time and without
 * starting the launcher. Table cases built by Gives and Refuses pass a joined command line and a
 * made-up file system to AddressFromCommandText, and a single parameterized test judges both
 * outcomes. Separate tests cover the steps around it: joining the arguments into that text,
 * encoding a path byte by byte, and the view of the real disk. Apart from that last one, the tests
 * touch no real files, so their results don't depend on the machine.
 */
#include "navrun/Navrun.h"
#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

// The lambda owns its copy of the set, so the view stays usable after the argument is gone. Paths
// match as exact strings: a case must list the full path, with the current folder already in front
// of a relative one.
navrun::FileSystemView Files(std::set<std::string> existing, std::string currentDir = "/work") {
    return {[existing = std::move(existing)](const std::string& path) {
                return existing.count(path) > 0;
            },
            std::move(currentDir)};
}

// A case expects either an address or an error. The empty address marks a refusal, so a case must
// not fill both expected fields.
struct AddressCase {
    // Becomes the last part of the test's name, so it must be unique within its suite and hold
    // only characters GoogleTest accepts there: no blanks or dashes.
    const char* name;
    std::string text; // the joined command line
    std::set<std::string> existing;
    std::string currentDir;
    std::string address;     // expected; empty when refused
    std::string errorPrefix; // expected start of the error, when refused
};

// Most cases need no existing file and no particular current folder.
AddressCase Gives(const char* name, std::string text, std::string address,
                  std::set<std::string> existing = {}, std::string currentDir = "/work") {
    // The values go in by position, in the order of the struct's fields, which isn't the order of
    // the parameters: existing and currentDir come before address. Swapped strings would still
    // compile.
    return {name, std::move(text), std::move(existing), std::move(currentDir), std::move(address),
            ""};
}

// The empty address passed here is what sends the case into the test's refusal branch.
AddressCase Refuses(const char* name, std::string text, std::string errorPrefix) {
    return {name, std::move(text), {}, "/work", "", std::move(errorPrefix)};
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in AddressCase's namespace.
// Without it, a failure would show the struct as raw bytes.
void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.name;
}

class AddressFromCommandTextTest : public testing::TestWithParam<AddressCase> {};

TEST_P(AddressFromCommandTextTest, GivesTheAddressOfExactlyThatFile) {
    const AddressCase& c = GetParam();
    const navrun::Address result =
        navrun::AddressFromCommandText(c.text, Files(c.existing, c.currentDir));
    EXPECT_EQ(result.address, c.address);
    // A refusal needs an empty address and a one-line error. Only the start of the error is
    // compared, so its wording may go on freely after the prefix.
    if (c.address.empty()) {
        EXPECT_TRUE(result.error.starts_with(c.errorPrefix)) << result.error;
        EXPECT_EQ(result.error.find('\n'), std::string::npos);
    } else {
        EXPECT_EQ(result.error, "");
    }
}

// No case here lists an existing file, so the bar after a drive letter must become the colon
// without one. In "C|/A|B/X.HTM" the first bar gives "C:" and the second is encoded as "%7C".
INSTANTIATE_TEST_SUITE_P(
    DriveLetters, AddressFromCommandTextTest,
    testing::Values(Gives("BarBackToColon", ">file:///C|/SHOPWIZ/SHOPPER.HTM",
                          "file:///C:/SHOPWIZ/SHOPPER.HTM"),
                    Gives("LowerCaseLetter", ">file:///c|/shopwiz/shopper.htm",
                          "file:///c:/shopwiz/shopper.htm"),
                    Gives("OnlyTheFirstBarIsTheColon", ">file:///C|/A|B/X.HTM",
                          "file:///C:/A%7CB/X.HTM"),
                    Gives("ColonAlreadyThere", ">file:///C:/X.HTM", "file:///C:/X.HTM"),
                    Gives("DriveAlone", ">file:///C|", "file:///C:"),
                    Gives("DriveWithBlanksEncoded", ">file:///C|/Program Files/x.htm",
                          "file:///C:/Program%20Files/x.htm"),
                    Gives("NetworkPathHasNoColon", ">file://///server/share/x.htm",
                          "file:////server/share/x.htm")),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    PosixPaths, AddressFromCommandTextTest,
    testing::Values(
        Gives("NoFourthSlash", ">file:////home/u/shopper.htm", "file:///home/u/shopper.htm"),
        Gives("SchemeInCapitals", ">FILE:////home/u/shopper.htm", "file:///home/u/shopper.htm"),
        Gives("BlanksBeforeTheMark", "  >file:////home/u/shopper.htm",
              "file:///home/u/shopper.htm"),
        Gives("BarThatIsTheFilesOwn", ">file:////srv/a|b/shopper.htm",
              "file:///srv/a%7Cb/shopper.htm", {"/srv/a|b/shopper.htm"}),
        Gives("BarThatWasTheColon", ">file:////srv/a|b/shopper.htm", "file:///srv/a:b/shopper.htm",
              {"/srv/a:b/shopper.htm"}),
        Gives("BarOfAMissingFileIsTakenForTheColon", ">file:////srv/a|b/shopper.htm",
              "file:///srv/a:b/shopper.htm"),
        Gives("SecondBarWasTheColon", ">file:////srv/a|b|c/shopper.htm",
              "file:///srv/a%7Cb:c/shopper.htm", {"/srv/a|b:c/shopper.htm"}),
        // The colon was the first one: a bar after a colon is always the file's.
        Gives("BarAfterAColonIsNeverTheColon", ">file:////srv/a:b|c/shopper.htm",
              "file:///srv/a:b%7Cc/shopper.htm", {"/srv/a:b:c/shopper.htm"}),
        Gives("RelativePathIsTakenFromTheCurrentFolder", ">file:///shopper.htm",
              "file:///work/here/shopper.htm", {}, "/work/here"),
        Gives("RelativeFolderWithBlanks", ">file:///data dir/shopper.htm",
              "file:///my%20work/data%20dir/shopper.htm", {}, "/my work"),
        Gives("RelativeBarReadAgainstTheCurrentFolder", ">file:///a|b/shopper.htm",
              "file:///w/a%7Cb/shopper.htm", {"/w/a|b/shopper.htm"}, "/w"),
        Gives("CurrentFolderUnknown", ">file:///shopper.htm", "file:///shopper.htm", {}, "")),
    [](const auto& info) { return std::string(info.param.name); });

// The text carries a raw path, not an encoded one, so a percent sign is encoded even where it
// looks like an escape: "a%20b" becomes "a%2520b", which decodes back to the file's real name.
INSTANTIATE_TEST_SUITE_P(
    Encoding, AddressFromCommandTextTest,
    testing::Values(Gives("Blanks", ">file:////home/u/x y/shopper.htm",
                          "file:///home/u/x%20y/shopper.htm"),
                    Gives("HashIsNoFragment", ">file:////home/u/a#b/shopper.htm",
                          "file:///home/u/a%23b/shopper.htm"),
                    Gives("QuestionMarkIsNoQuery", ">file:////home/u/why?/shopper.htm",
                          "file:///home/u/why%3F/shopper.htm"),
                    Gives("PercentIsTheFilesOwn", ">file:////home/u/50%/a%20b.htm",
                          "file:///home/u/50%25/a%2520b.htm"),
                    Gives("NonAsciiLettersByteByByte", ">file:////home/u/M\xC3\xBCller/shopper.htm",
                          "file:///home/u/M%C3%BCller/shopper.htm"),
                    Gives("ControlBytes", ">file:////home/u/a\tb\x7F/shopper.htm",
                          "file:///home/u/a%09b%7F/shopper.htm"),
                    Gives("BackslashQuotesAndAngles", ">file:////home/u/a\\b\"c<d>/s.htm",
                          "file:///home/u/a%5Cb%22c%3Cd%3E/s.htm"),
                    Gives("AllowedCharactersStay", ">file:////home/u/a&b=(c)+d;e,f!'$*@:~-_./s.htm",
                          "file:///home/u/a&b=(c)+d;e,f!'$*@:~-_./s.htm")),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Refused, AddressFromCommandTextTest,
    testing::Values(Refuses("Empty", "", "no address"),
                    Refuses("MissingMark", "file:////home/u/shopper.htm", "no address"),
                    Refuses("MarkOnly", ">", "not a file address"),
                    Refuses("OtherScheme", ">http://www.example.com/", "not a file address"),
                    Refuses("FileAddressWithAHost", ">file://host/x.htm", "not a file address"),
                    Refuses("OptionForTheBrowser", ">--kiosk", "not a file address"),
                    Refuses("SchemeOnly", ">file:///", "the address names no file"),
                    Refuses("TextBeforeTheMark", "x >file:////home/u/shopper.htm",
                            "unexpected text before")),
    [](const auto& info) { return std::string(info.param.name); });

// An empty word still brings its blank, so "" and ">a" give " >a". Blanks before the mark are
// accepted when the text is read.
TEST(JoinArguments, OneBlankBetweenWords) {
    const struct {
        std::vector<std::string_view> args;
        std::string joined;
    } cases[] = {
        {{}, ""},
        {{">file:////home/u/shopper.htm"}, ">file:////home/u/shopper.htm"},
        {{">file:////home/u/x", "y", "z/shopper.htm"}, ">file:////home/u/x y z/shopper.htm"},
        {{"", ">a"}, " >a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(navrun::JoinArguments(c.args), c.joined);
    }
}

// Whatever the byte, the browser's decoding gives it back, and what is left as
// it is cannot change the address's meaning.
TEST(FileAddressOf, EveryByteSurvivesDecoding) {
    const auto decode = [](const std::string& address) {
        std::string decoded;
        for (std::size_t i = 0; i < address.size(); ++i) {
            // The bound still admits an escape at the very end: for "%41", 0 + 2 is less than 3.
            if (address[i] == '%' && i + 2 < address.size()) {
                decoded += char(std::stoi(address.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                decoded += address[i];
            }
        }
        return decoded;
    };
    const std::string unsafe = " \"#%<>?[\\]^`{|}";
    // Zero is left out because a path can't contain it. The counter is an int because an unsigned
    // char would wrap before reaching 256 and the loop would not end.
    for (int byte = 1; byte < 256; ++byte) {
        const std::string path = std::string("/d/") + char(byte) + ".htm";
        const std::string address = navrun::FileAddressOf(path);
        ASSERT_TRUE(address.starts_with("file:///d/")) << address;
        EXPECT_EQ(decode(address.substr(7)), path) << "byte " << byte;
        const char kept = address[10];
        if (kept != '%') {
            EXPECT_LT(byte, 0x80) << "byte " << byte;
            EXPECT_GT(byte, 0x20) << "byte " << byte;
            EXPECT_EQ(unsafe.find(kept), std::string::npos) << "byte " << byte;
        }
    }
}

// The bar and colon names must be told apart on the real disk too, since the choice between the
// two readings rests on exists.
TEST(DiskView, SeesTheDiskAndTheCurrentFolder) {
    const testsupport::TempDir dir;
    testsupport::WriteFile(dir / "a|b", "x");
    const navrun::FileSystemView view = navrun::DiskView();
    EXPECT_TRUE(view.exists(dir / "a|b"));
    EXPECT_FALSE(view.exists(dir / "a:b"));
    EXPECT_EQ(view.currentDir, std::filesystem::current_path().generic_string());
}

} // namespace

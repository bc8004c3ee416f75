#include "PricoryCodeTest.h"
#include "ShopCodeText.h"
#include "shopcode/ComposeShopCode.h"
#include "support/CrLfLines.h"
#include "support/RestoredFile.h"
#include "support/WindowsFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <windows.h>

using testsupport::ProgramResult;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

bool IsThere(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

const std::string Home = "http://www.example.com/";

// "pricory.ini" is the Windows folder's, one for every program of the prefix:
// the tests that write it hold ctest's lock on it, and each puts back what it
// found there.
class PricoryCode : public PricoryCodeTest {
protected:
    const testsupport::RestoredFile restored{testsupport::WindowsFolder() + "\\pricory.ini"};
    const std::string& settings = restored.path();
    std::string data = In("data");

    std::string In(const std::string& name) const { return dir.path() + "\\" + name; }
    void GiveMainDir(const std::string& mainDir) {
        WriteFile(settings, "[Settings]\r\nmain dir=" + mainDir + "\r\n");
    }
    ProgramResult RunCustom(std::vector<std::string> more = {}, std::string workingDir = "") {
        std::vector<std::string> args = {"--custom", "--home", Home};
        args.insert(args.end(), more.begin(), more.end());
        return Run(std::move(args), std::move(workingDir));
    }
};

TEST_F(PricoryCode, TheAdFolderIsShopadInTheInstallFolder) {
    GiveDataFiles(data);
    GiveMainDir(data + "\\");
    const auto r = RunCustom({"--compact", "--title", "Joe's \"Best\" %s"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto lines = testsupport::CrLfLines(r.out);
    ASSERT_EQ(lines.size(), 35u) << "CR LF once per line, never CR CR LF";
    EXPECT_EQ(lines[5], "<input type=\"hidden\" name=\"home\" value=\"http://www.example.com/\">");
    EXPECT_EQ(lines[6],
              "<input type=\"hidden\" name=\"title\" value=\"Joe's &quot;Best&quot; %s\">");
    EXPECT_EQ(ReadFile(data + "\\shopad\\shopperad.htm"), "ad page");
    EXPECT_EQ(ReadFile(data + "\\shopad\\banner.gif"), "banner");
    EXPECT_FALSE(IsThere(dataHome)) << "no data home on Windows";
}

// "/?" asks a Windows program for its help, wherever it stands among the
// options; as the value of an option it is only that value.
TEST_F(PricoryCode, SlashQuestionMarkShowsTheHelp) {
    const auto help = Run({"--help"});
    ASSERT_EQ(help.exitStatus, 0);
    const std::vector<std::string> asking[] = {{"/?"}, {"--compact", "/?"}, {"/?", "--custom"}};
    for (const auto& args : asking) {
        const auto r = Run(args);
        EXPECT_EQ(r.exitStatus, 0) << args.back();
        EXPECT_EQ(r.out, help.out) << args.back();
        EXPECT_EQ(r.err, "") << args.back();
    }
    const auto titled = Run({"--title", "/?"});
    EXPECT_EQ(titled.exitStatus, 0) << titled.err;
    EXPECT_EQ(titled.out, Run({}).out) << "the standard code, which takes no title";
}

// The installer always wrote the backslash; a value without one is glued to
// each name, as it always was there.
TEST_F(PricoryCode, MainDirIsUsedAsItStands) {
    WriteFile(In("datasa.dat"), "glued ad page");
    WriteFile(In("datab.dat"), "glued banner");
    GiveMainDir(data);
    const auto r = RunCustom();
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(ReadFile(In("datashopad\\shopperad.htm")), "glued ad page");
    EXPECT_EQ(ReadFile(In("datashopad\\banner.gif")), "glued banner");
}

TEST_F(PricoryCode, BareCustomIsRefusedAndTouchesNothing) {
    GiveDataFiles(data);
    GiveMainDir(data + "\\");
    const auto r = Run({"--custom"});
    EXPECT_EQ(r.exitStatus, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "You must enter your home page URL.\r\n");
    EXPECT_FALSE(IsThere(data + "\\shopad"));
}

TEST_F(PricoryCode, MainDirOptionIsAFolderAndWinsOverTheSetting) {
    GiveDataFiles(In("other"));
    GiveMainDir(data + "\\");
    const auto r = RunCustom({"--main-dir", In("other")});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(ReadFile(In("other\\shopad\\banner.gif")), "banner");
    EXPECT_FALSE(IsThere(data));
}

// Without "pricory.ini", or with "main dir" missing from it, every name is
// taken in the current folder.
TEST_F(PricoryCode, NoMainDirUsesTheCurrentFolder) {
    for (const char* contents : {static_cast<const char*>(nullptr), "[Settings]\r\nother=1\r\n"}) {
        if (contents)
            WriteFile(settings, contents);
        const std::string cwd = In(contents ? "cwd-no-key" : "cwd-no-file");
        GiveDataFiles(cwd);
        const auto r = RunCustom({}, cwd);
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_EQ(ReadFile(cwd + "\\shopad\\shopperad.htm"), "ad page") << cwd;
        EXPECT_EQ(ReadFile(cwd + "\\shopad\\banner.gif"), "banner") << cwd;
    }
}

TEST_F(PricoryCode, AdFolderOptionPutsTheTwoFilesThere) {
    GiveDataFiles(data);
    GiveMainDir(data + "\\");
    ::CreateDirectoryA(In("site").c_str(), nullptr);
    for (const std::string& folder : {In("site\\ad"), In("site\\ad2") + "\\"}) {
        const auto r = RunCustom({"--ad-folder", folder});
        ASSERT_EQ(r.exitStatus, 0) << folder << r.err;
        EXPECT_EQ(ReadFile(folder + (folder.back() == '\\' ? "" : "\\") + "shopperad.htm"),
                  "ad page");
    }
    EXPECT_EQ(ReadFile(In("site\\ad2\\banner.gif")), "banner");
    EXPECT_FALSE(IsThere(data + "\\shopad")) << "the install folder's is passed over";
}

TEST_F(PricoryCode, AMissingDataFileIsToldWithStatusThree) {
    GiveDataFiles(data);
    GiveMainDir(data + "\\");
    const auto good = RunCustom();
    ASSERT_EQ(good.exitStatus, 0) << good.err;
    ::DeleteFileA((data + "\\sa.dat").c_str());
    ::DeleteFileA((data + "\\shopad\\shopperad.htm").c_str());

    const auto missing = RunCustom();
    EXPECT_EQ(missing.exitStatus, 3);
    EXPECT_EQ(missing.out, good.out) << "the code is printed all the same";
    const std::string told =
        "pricory-code: cannot copy " + data + "\\sa.dat to " + data + "\\shopad\\shopperad.htm: ";
    EXPECT_TRUE(missing.err.starts_with(told)) << missing.err;
    EXPECT_TRUE(missing.err.ends_with("\r\n")) << missing.err;
    EXPECT_EQ(std::count(missing.err.begin(), missing.err.end(), '\n'), 1) << missing.err;
    EXPECT_GT(missing.err.size(), told.size() + 2) << "the system's reason follows";
    EXPECT_FALSE(IsThere(data + "\\shopad\\shopperad.htm"));
    EXPECT_EQ(ReadFile(data + "\\shopad\\banner.gif"), "banner") << "the other copy is made";
}

// The profile functions read a read-only file as any other.
TEST_F(PricoryCode, AReadOnlySettingsFileIsRead) {
    GiveDataFiles(data);
    GiveMainDir(data + "\\");
    ASSERT_TRUE(::SetFileAttributesA(settings.c_str(), FILE_ATTRIBUTE_READONLY));
    const auto r = RunCustom();
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(ReadFile(data + "\\shopad\\shopperad.htm"), "ad page");
}

// "main dir" is read into 256 bytes, as it always was: of a longer value the
// first 255 characters name the folder, and the ad folder's names, longer
// than a path may be for the system's "A" functions, are refused by it.
TEST_F(PricoryCode, AMainDirOf300CharactersIsCutTo255) {
    const std::string base = In("");
    const std::string value = base + std::string(300 - base.size(), 'm');
    GiveMainDir(value);
    const auto r = RunCustom();
    EXPECT_EQ(r.exitStatus, 3);
    const auto plain = RunCustom({"--main-dir", In("nothing")});
    EXPECT_EQ(r.out, plain.out) << "the code does not depend on the folder";
    const std::string cut = value.substr(0, 255);
    EXPECT_TRUE(r.err.starts_with("pricory-code: cannot make the folder " + cut + "shopad: "))
        << r.err;
    EXPECT_EQ(r.err.find(value), std::string::npos) << "only the cut value is used";
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 3) << r.err;
}

std::string AllBytes() {
    std::string s;
    for (int b = 1; b <= 255; ++b)
        s += static_cast<char>(b);
    return s;
}

// The composition in this process, with no files: what the program must
// print for the same entries.
class NoFiles final : public shopcode::AdFolderFiles {
public:
    shopcode::FileFailure MakeFolder(std::string_view) override { return std::nullopt; }
    shopcode::FileFailure CopyReplacing(std::string_view, std::string_view) override {
        return std::nullopt;
    }
    char Separator() const override { return '\\'; }
};

struct EntryCase {
    const char* name;
    const char* option;
    std::string shopcode::ShopEntries::*box;
    std::string value;
};

void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

// What a Windows command line can carry: every byte but the zero, in the
// system's ANSI code page, and up to 32,767 characters in all (so a title of
// 1 MB cannot reach the program at all; the shopper code's own tests compose
// one).
std::vector<EntryCase> EntryCases() {
    return {
        {"title_all_bytes", "--title", &shopcode::ShopEntries::title, AllBytes()},
        {"home_all_bytes", "--home", &shopcode::ShopEntries::homeUrl, AllBytes()},
        {"logo_all_bytes", "--logo", &shopcode::ShopEntries::logoUrl, AllBytes()},
        {"title_of_30000_characters", "--title", &shopcode::ShopEntries::title,
         std::string(30000, 't')},
    };
}

class HostileEntries : public PricoryCode, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(HostileEntries, ReachTheCodeWhole) {
    const EntryCase& c = GetParam();
    GiveDataFiles(data);
    GiveMainDir(data + "\\");
    const std::string logo = "http://www.example.com/logo.gif";
    const auto r = RunCustom({"--logo", logo, c.option, c.value});
    ASSERT_EQ(r.exitStatus, 0) << r.err;

    shopcode::ShopEntries entries{true, false, "MYSITE Comparison Shopper", Home, logo};
    entries.*c.box = c.value;
    NoFiles files;
    const std::vector<std::string> adFolder{"shopad"};
    const auto composed = shopcode::ComposeShopCode(entries, "", adFolder, files);
    ASSERT_TRUE(std::holds_alternative<shopcode::ShopCode>(composed));
    const std::string& expected = std::get<shopcode::ShopCode>(composed).text;
    ASSERT_EQ(testsupport::CrLfLines(expected).size(), 35u);
    EXPECT_EQ(r.out, expected) << "a byte was lost or changed on the way";
    EXPECT_EQ(ReadFile(data + "\\shopad\\banner.gif"), "banner");
}

INSTANTIATE_TEST_SUITE_P(Boxes, HostileEntries, ::testing::ValuesIn(EntryCases()),
                         [](const auto& info) { return std::string{info.param.name}; });

} // namespace

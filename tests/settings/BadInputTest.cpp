#include "adfolder/AdFolderFiles.h"
#include "platform/ProfileFiles.h"
#include "settings/Settings.h"
#include "support/CrLfLines.h"
#include "support/SystemRules.h"
#include "support/TempDir.h"
#include "text/Text.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

using testsupport::PerSystem;
using testsupport::ReadFile;
using testsupport::Separator;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// Entries no owner would type on purpose: every box is taken as it stands.

// What an attribute value is allowed to become: ASCII as it is but for the
// quote and the line breaks, every other character its decimal reference,
// each byte that is no UTF-8 the replacement character's.
std::string AsAttribute(const std::string& typed) {
    std::string out;
    for (std::size_t at = 0; at < typed.size();) {
        const text::Utf8Char next = text::DecodeUtf8(std::string_view{typed}.substr(at));
        const char32_t c = next.valid ? next.codePoint : 0xFFFD;
        at += next.valid ? next.length : 1;
        if (c == '"')
            out += "&quot;";
        else if (c == '\r')
            out += "&#13;";
        else if (c == '\n')
            out += "&#10;";
        else if (c < 0x80)
            out += static_cast<char>(c);
        else
            out += "&#" + std::to_string(static_cast<unsigned long>(c)) + ";";
    }
    return out;
}

std::string Hidden(const char* name, const std::string& typed) {
    return std::string{"<input type=\"hidden\" name=\""} + name + "\" value=\"" +
           AsAttribute(typed) + "\">";
}

std::string AllBytes() {
    std::string s;
    for (int b = 1; b <= 255; ++b)
        s += static_cast<char>(b);
    return s;
}

const std::string Home = "http://www.example.com/";
const std::string Logo = "http://www.example.com/logo.gif";
const std::string InvalidUtf8 = "\xff\xfe lone \x80 cut \xc3 overlong \xc0\xaf surrogate "
                                "\xed\xa0\x80 too big \xf4\x90\x80\x80 end \xe2\x82";

enum class Box { Title, Home, Logo };

struct EntryCase {
    std::string what;
    Box box;
    std::string value;
};

// The home page box must hold at least 13 characters to be used at all.
std::string PadForHome(std::string value) {
    return value.size() >= 13 ? value : value + std::string(13 - value.size(), '.');
}

std::vector<EntryCase> EntryCases() {
    std::vector<EntryCase> cases = {
        {"title_of_1_MB", Box::Title, std::string(1 << 20, 't')},
        {"home_of_10000_characters", Box::Home, Home + std::string(10000 - Home.size(), 'h')},
    };
    const std::pair<const char*, std::string> hostile[] = {
        {"all_bytes", AllBytes()},
        {"invalid_utf8", InvalidUtf8},
        {"format_directives", "%s%n%x%%"},
    };
    for (const auto& [name, value] : hostile) {
        const std::string n{name};
        cases.push_back({"title_" + n, Box::Title, value});
        cases.push_back({"home_" + n, Box::Home, PadForHome(value)});
        cases.push_back({"logo_" + n, Box::Logo, value});
    }
    return cases;
}

// Short and the same from run to run in the test lists, unlike the raw bytes
// that would be printed otherwise.
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.what;
}

class HostileEntries : public ::testing::TestWithParam<EntryCase> {
protected:
    TempDir dir;
    std::string main = dir.path() + "/";
    std::vector<std::string> adFolder{dir / "shopad"};
    adfolder::SystemAdFolderFiles files;
    const std::string adPage = "<html>ad page</html>";
    const std::string banner = std::string("GIF89a\0\x01\xff", 9);

    void SetUp() override {
        WriteFile(dir / "sa.dat", adPage);
        WriteFile(dir / "b.dat", banner);
    }
};

TEST_P(HostileEntries, GiveTheValueWholeInItsOwnLine) {
    const EntryCase& c = GetParam();
    shopcode::ShopEntries plain{true, false, "My Shop", Home, Logo};
    shopcode::ShopEntries entries = plain;
    (c.box == Box::Title  ? entries.title
     : c.box == Box::Home ? entries.homeUrl
                          : entries.logoUrl) = c.value;

    const auto reference = shopcode::ComposeShopCode(plain, main, adFolder, files);
    const auto result = shopcode::ComposeShopCode(entries, main, adFolder, files);
    ASSERT_TRUE(std::holds_alternative<shopcode::ShopCode>(reference));
    ASSERT_TRUE(std::holds_alternative<shopcode::ShopCode>(result)) << "refused";
    const auto lines = testsupport::CrLfLines(std::get<shopcode::ShopCode>(result).text);
    const auto referenceLines =
        testsupport::CrLfLines(std::get<shopcode::ShopCode>(reference).text);
    ASSERT_EQ(lines.size(), 35u) << "a value split the code or ended it early";
    ASSERT_EQ(referenceLines.size(), 35u);

    EXPECT_EQ(lines[4], Hidden("logo", entries.logoUrl));
    EXPECT_EQ(lines[5], Hidden("home", entries.homeUrl));
    EXPECT_EQ(lines[6], Hidden("title", entries.title));
    for (std::size_t i = 0; i < 35; ++i) {
        if (i < 4 || i > 6) {
            EXPECT_EQ(lines[i], referenceLines[i]) << "line " << i + 1 << " changed";
        }
    }
    EXPECT_EQ(ReadFile(dir / "shopad/shopperad.htm"), adPage);
    EXPECT_EQ(ReadFile(dir / "shopad/banner.gif"), banner);
}

INSTANTIATE_TEST_SUITE_P(Boxes, HostileEntries, ::testing::ValuesIn(EntryCases()),
                         [](const auto& info) { return info.param.what; });

// Settings files as a hand, another program or a broken disk may leave them.

// What a write of one key leaves of such a file.
enum class Rewrite {
    EveryByte, // the key's line replaced, every other byte as it was
    // The system writes the whole file in its own form: every line that holds
    // something kept, in its order, each ending in CR LF; blank lines may go.
    EveryLine,
    // The write is refused and the file stays as it was: the system would
    // have lost what it holds.
    Refused,
};

struct SettingsCase {
    const char* what;
    // The user's "pricory.ini", with "main dir" and a "browser" line in it.
    std::function<std::string()> contents;
    std::string mainDir;     // as ReadString gives it without a capacity
    std::string mainDirRead; // as ReadMainDir gives it: cut, then a folder
    Rewrite rewrite = Rewrite::EveryByte;
};

void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.what;
}

// The values each system's own files hold.
const std::string InstallFolder = PerSystem("/opt/pricory/", "C:\\Pricory\\");
const std::string OldBrowserPath = PerSystem("/usr/bin/old-browser", "c:\\old\\browser.exe");
const std::string NewBrowserPath = PerSystem("/usr/local/bin/new", "c:\\new\\browser.exe");
const std::string OldBrowser = "browser=" + OldBrowserPath;
const std::string MainDirLine = "main dir=" + InstallFolder;

std::string Huge() {
    std::string text;
    text.reserve(10u << 20);
    for (int i = 0; text.size() < (10u << 20); ++i) {
        text += "[Section " + std::to_string(i) + "]\r\n";
        for (int k = 0; k < 8; ++k)
            text += "key" + std::to_string(k) + "=value of key " + std::to_string(k) +
                    " in section " + std::to_string(i) + "\r\n";
    }
    return text + "[Settings]\r\n" + OldBrowser + "\r\n" + MainDirLine + "\r\n[Last]\r\nx=1\r\n";
}

std::string WithNuls() {
    using namespace std::string_literals;
    return "\0lead\0\r\n[Settings]\r\n\0\0\r\n"s + OldBrowser + "\r\n\0before\r\n"s + MainDirLine +
           "\r\n\0after\0\r\nother=a\0b\r\n\0"s;
}

std::string WithLongLine() {
    return "[Settings]\r\nlong=" + std::string(100000 - 5, 'L') + "\r\n" + OldBrowser + "\r\n" +
           MainDirLine + "\r\n";
}

const std::string LongMainDir =
    InstallFolder.substr(0, InstallFolder.size() - 1) + std::string(100000, 'd') + Separator();

std::string WithLongMainDir() {
    return "[Settings]\r\n" + OldBrowser + "\r\nmain dir=" + LongMainDir + "\r\n";
}

// Saved by an editor that starts the file with a UTF-8 byte-order mark.
std::string WithByteOrderMark() {
    return "\xEF\xBB\xBF[Settings]\r\n" + OldBrowser + "\r\n" + MainDirLine + "\r\n";
}

// Lines ending in CR alone, as an old editor or a transfer that dropped the
// LFs leaves them.
std::string WithLoneCrLineEnds() {
    return "; kept\r[Other]\rx=1\r\r[Settings]\r" + OldBrowser + "\r" + MainDirLine +
           "\r[Last]\ry=2\r";
}

const SettingsCase SettingsCases[] = {
    {"ten_MB_with_main_dir_near_the_end", Huge, InstallFolder, InstallFolder},
    // Windows' own functions cut every line at a zero byte when they write.
    {"nul_bytes_around_the_keys", WithNuls, InstallFolder, InstallFolder,
     PerSystem(Rewrite::EveryByte, Rewrite::Refused)},
    {"line_of_100000_characters", WithLongLine, InstallFolder, InstallFolder},
    // The first 255 characters; Windows uses them as they stand.
    {"main_dir_of_100000_characters", WithLongMainDir, LongMainDir,
     PerSystem(LongMainDir.substr(0, 255) + "/", LongMainDir.substr(0, 255))},
    {"utf8_byte_order_mark", WithByteOrderMark, InstallFolder, InstallFolder},
    {"lone_cr_line_ends", WithLoneCrLineEnds, InstallFolder, InstallFolder, Rewrite::EveryByte},
};

// The lines that hold something, whatever ends them.
std::vector<std::string> FilledLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

class OddSettingsFiles : public ::testing::TestWithParam<SettingsCase> {
protected:
    TempDir root;
    std::string user = root / "config/pricory";
    std::string file = user + "/pricory.ini";
    platform::ProfileFiles profiles{{user, root / "defaults"}};

    void SetUp() override { std::filesystem::create_directories(user); }
    [[nodiscard]] std::string Read(const char* key) const {
        return profiles.ReadString("Settings", key, "(default)", std::nullopt, "pricory.ini");
    }
};

TEST_P(OddSettingsFiles, AreReadAndRewrittenWithoutLosingAByte) {
    const SettingsCase& c = GetParam();
    const std::string before = c.contents();
    WriteFile(file, before);

    EXPECT_EQ(Read("main dir"), c.mainDir);
    EXPECT_EQ(settings::ReadMainDir(profiles), c.mainDirRead);
    EXPECT_EQ(ReadFile(file), before) << "reading changed the file";

    const bool written = profiles.WriteString("Settings", "browser", NewBrowserPath, "pricory.ini");
    const std::string after = ReadFile(file);
    const std::string newBrowser = "browser=" + NewBrowserPath;
    const std::size_t at = before.find(OldBrowser);
    ASSERT_NE(at, std::string::npos);
    switch (c.rewrite) {
    case Rewrite::EveryByte:
        ASSERT_TRUE(written);
        ASSERT_EQ(after.size(), before.size() - OldBrowser.size() + newBrowser.size());
        EXPECT_TRUE(after.compare(0, at, before, 0, at) == 0) << "bytes before the line changed";
        EXPECT_EQ(after.substr(at, newBrowser.size()), newBrowser);
        EXPECT_TRUE(after.compare(at + newBrowser.size(), std::string::npos, before,
                                  at + OldBrowser.size()) == 0)
            << "bytes after the line changed";
        break;
    case Rewrite::EveryLine: {
        ASSERT_TRUE(written);
        std::string expected = before;
        expected.replace(at, OldBrowser.size(), newBrowser);
        EXPECT_EQ(FilledLines(after), FilledLines(expected));
        const auto count = [&](char ch) {
            return std::count(after.begin(), after.end(), ch);
        };
        EXPECT_EQ(count('\r'), count('\n')) << "a line end that is not CR LF";
        EXPECT_EQ(count('\n'), static_cast<long>(FilledLines(after).size()));
        break;
    }
    case Rewrite::Refused:
        EXPECT_FALSE(written);
        EXPECT_EQ(after, before);
        EXPECT_EQ(Read("browser"), OldBrowserPath);
        EXPECT_EQ(settings::ReadMainDir(profiles), c.mainDirRead);
        return;
    }
    EXPECT_EQ(Read("browser"), NewBrowserPath);
    EXPECT_EQ(settings::ReadMainDir(profiles), c.mainDirRead);
}

INSTANTIATE_TEST_SUITE_P(Files, OddSettingsFiles, ::testing::ValuesIn(SettingsCases),
                         [](const auto& info) { return std::string{info.param.what}; });

TEST(SettingsFileThatIsAFolder, GivesTheDefaultAndRefusesWrites) {
    TempDir root;
    const std::string user = root / "config/pricory";
    const std::string defaults = root / "defaults";
    std::filesystem::create_directories(user + "/pricory.ini");
    WriteFile(user + "/pricory.ini/keep.txt", "kept");
    std::filesystem::create_directories(defaults);
    const platform::ProfileFiles profiles{{user, defaults}};

    EXPECT_EQ(profiles.ReadString("Settings", "main dir", "(default)", std::nullopt, "pricory.ini"),
              "(default)");
    EXPECT_EQ(settings::ReadMainDir(profiles), testsupport::MainDirWhenUnset());
    EXPECT_FALSE(profiles.WriteString("Settings", "browser", "/usr/bin/b", "pricory.ini"));
    EXPECT_TRUE(std::filesystem::is_directory(user + "/pricory.ini"));
    EXPECT_EQ(ReadFile(user + "/pricory.ini/keep.txt"), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(user + "/pricory.ini"),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(user),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file is left beside it";
}

} // namespace

#include "platform/CommandLine.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct SplitCase {
    const char* name;
    std::string commandLine;
    std::vector<std::string> words;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitCommandLineTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, GivesTheWordsAProgramSeesInArgv) {
    EXPECT_EQ(platform::SplitCommandLine(GetParam().commandLine), GetParam().words)
        << "command line: [" << GetParam().commandLine << "]";
}

const SplitCase kSeparators[] = {
    {"PlainWords", "prog a b c", {"prog", "a", "b", "c"}},
    {"SeveralBlanks", "prog   a    b", {"prog", "a", "b"}},
    {"Tabs", "prog\ta\t\tb", {"prog", "a", "b"}},
    {"BlanksAndTabsMixed", "prog \t a\t \tb", {"prog", "a", "b"}},
    {"BlanksAroundTheLine", "  \tprog a  \t ", {"prog", "a"}},
    {"EmptyLine", "", {}},
    {"OnlyBlanks", " \t  ", {}},
    {"ProgramAlone", "prog", {"prog"}},
    {"OtherBytesStay", "prog caf\xc3\xa9 a|b >c", {"prog", "caf\xc3\xa9", "a|b", ">c"}},
};
INSTANTIATE_TEST_SUITE_P(Separators, SplitCommandLineTest, testing::ValuesIn(kSeparators),
                         [](const auto& info) { return std::string(info.param.name); });

const SplitCase kQuotes[] = {
    {"QuotesGroupAPathWithBlanks",
     R"(prog "C:\Program Files\x y.htm" z)",
     {"prog", R"(C:\Program Files\x y.htm)", "z"}},
    {"TabInsideQuotesStays", "prog \"a\tb\"", {"prog", "a\tb"}},
    {"QuotedRunJoinsWithWhatFollows", R"(prog "a b"c d)", {"prog", "a bc", "d"}},
    {"QuotedRunInsideAWord", R"(prog a"b c"d)", {"prog", "ab cd"}},
    {"EmptyQuotedArgument", R"(prog "" x)", {"prog", "", "x"}},
    {"EmptyQuotedArgumentLast", R"(prog "")", {"prog", ""}},
    {"EmptyQuotesInsideAWordVanish", R"(prog a"" b)", {"prog", "a", "b"}},
    {"DoubledQuoteInsideQuotesIsLiteral", R"(prog "a""b")", {"prog", R"(a"b)"}},
    {"DoubledQuoteKeepsTheRunOpen", R"(prog "a""b c" d)", {"prog", R"(a"b c)", "d"}},
    {"ThreeQuotes", R"(prog """)", {"prog", R"(")"}},
    {"UnterminatedQuoteRunsToTheEnd", R"(prog "a b)", {"prog", "a b"}},
    {"UnterminatedQuoteKeepsTrailingBlanks", "prog \"a b  ", {"prog", "a b  "}},
};
INSTANTIATE_TEST_SUITE_P(Quotes, SplitCommandLineTest, testing::ValuesIn(kQuotes),
                         [](const auto& info) { return std::string(info.param.name); });

const SplitCase kBackslashes[] = {
    {"EscapedQuotes", R"(prog \"a\")", {"prog", R"("a")"}},
    {"EscapedQuoteInsideQuotes", R"(prog "a \" b")", {"prog", R"(a " b)"}},
    {"TwoBackslashesThenQuoteToggles", R"(prog \\"a b\\")", {"prog", R"(\a b\)"}},
    {"ThreeBackslashesThenQuoteIsLiteral", R"(prog \\\"a)", {"prog", R"(\"a)"}},
    {"FourBackslashesThenQuote", R"(prog \\\\"a b")", {"prog", R"(\\a b)"}},
    {"BackslashesNotBeforeAQuoteAreLiteral",
     R"(prog a\\b a\\\b c\)",
     {"prog", R"(a\\b)", R"(a\\\b)", R"(c\)"}},
    {"TrailingBackslashBeforeBlank", R"(prog C:\dir\ x)", {"prog", R"(C:\dir\)", "x"}},
    {"QuotedFolderEndingInBackslashEscapesTheQuote",
     R"(prog "C:\dir\" x)",
     {"prog", R"(C:\dir" x)"}},
    {"QuotedFolderWithDoubledBackslash", R"(prog "C:\dir\\" x)", {"prog", R"(C:\dir\)", "x"}},
};
INSTANTIATE_TEST_SUITE_P(Backslashes, SplitCommandLineTest, testing::ValuesIn(kBackslashes),
                         [](const auto& info) { return std::string(info.param.name); });

// The program's name may end in a backslash or hold one before a quote; it is
// read without escapes, unlike the words after it.
const SplitCase kProgramName[] = {
    {"QuotedProgramWithBlanks",
     R"("C:\Program Files\app.exe" x)",
     {R"(C:\Program Files\app.exe)", "x"}},
    {"BackslashBeforeQuoteIsPlainInTheName", R"("C:\dir\"x y)", {R"(C:\dir\x)", "y"}},
    {"SameTextAfterTheNameIsEscaped", R"(prog "C:\dir\"x y)", {"prog", R"(C:\dir"x y)"}},
    {"BackslashQuoteOpensARunInTheName", R"(a\"b c)", {R"(a\b c)"}},
    {"QuotesInsideTheName", R"(pr"o g"ram w)", {"pro gram", "w"}},
    {"DoubledQuoteInTheNameIsNoQuote", R"("a""b" c)", {"ab", "c"}},
    {"EmptyName", R"("" a)", {"", "a"}},
    {"NameEndsAtTab", "prog\t\"a\"", {"prog", "a"}},
};
INSTANTIATE_TEST_SUITE_P(ProgramName, SplitCommandLineTest, testing::ValuesIn(kProgramName),
                         [](const auto& info) { return std::string(info.param.name); });

// The lines the browser launcher composes.
const SplitCase kLauncherLines[] = {
    {"LauncherWithBlankInPath",
     "navrun.exe >file:///home/a b/shopper.htm",
     {"navrun.exe", ">file:///home/a", "b/shopper.htm"}},
    {"LauncherWindowsShortPath",
     "navrun.exe >file:///C|/SHOPWIZ/SHOPPER.HTM",
     {"navrun.exe", ">file:///C|/SHOPWIZ/SHOPPER.HTM"}},
    {"StartWithQuotedPath", R"(start "/tmp/x y/shopper.htm")", {"start", "/tmp/x y/shopper.htm"}},
    {"StartWithWindowsPath",
     R"(start "C:\Program Files\Pricory\shopper.htm")",
     {"start", R"(C:\Program Files\Pricory\shopper.htm)"}},
    {"StartWithBareName", R"(start "shopper.htm")", {"start", "shopper.htm"}},
};
INSTANTIATE_TEST_SUITE_P(LauncherLines, SplitCommandLineTest, testing::ValuesIn(kLauncherLines),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

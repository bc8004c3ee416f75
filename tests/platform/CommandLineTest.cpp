/*
 * Checks how a command line is cut into words, how a word is quoted so that cutting gives it back,
 * and when a text survives being cut and joined again. Tables of named cases feed three
 * parameterised suites, one for each function under test. A further test ties quoting to splitting
 * over thousands of generated strings.
 */
#include "platform/CommandLine.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// The name becomes part of the test's name, so within a table it must be unique and hold only
// letters, digits and underscores.
struct SplitCase {
    const char* name;
    std::string commandLine;
    std::vector<std::string> words;
};

// GoogleTest finds this by the argument's type, so it must stay in the same namespace as the
// struct. Without it, a failing case would be printed as raw bytes.
void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitCommandLineTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTest, GivesTheWordsAProgramSeesInArgv) {
    // The brackets in the message make blanks at either end of the line visible.
    EXPECT_EQ(platform::SplitCommandLine(GetParam().commandLine), GetParam().words)
        << "command line: [" << GetParam().commandLine << "]";
}

// Blanks and tabs separate words, a run of them counts as one separator, and those at the ends add
// no empty word. Characters a shell would treat apart, such as | and >, are plain here.
const SplitCase Separators[] = {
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
// Several tables feed the same suite, so each needs a prefix of its own to keep the test names
// apart.
INSTANTIATE_TEST_SUITE_P(Separators, SplitCommandLineTest, testing::ValuesIn(Separators),
                         [](const auto& info) { return std::string(info.param.name); });

// A quote switches grouping on or off without ending the word: a"b c"d gives ab cd. Inside a run a
// doubled quote stands for one quote and the run goes on. In """ the first opens the run and the
// other two give the quote, and the line ends with the run still open. An empty pair still makes a
// word when it stands alone.
const SplitCase Quotes[] = {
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
INSTANTIATE_TEST_SUITE_P(Quotes, SplitCommandLineTest, testing::ValuesIn(Quotes),
                         [](const auto& info) { return std::string(info.param.name); });

// Backslashes count only in front of a quote. An even number gives half as many and the quote
// groups; an odd number gives half, rounded down, and a literal quote. Three before a quote thus
// give one backslash and the quote itself. In "C:\dir\" x the single backslash makes the quote
// literal, so the run stays open to the end of the line.
const SplitCase Backslashes[] = {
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
INSTANTIATE_TEST_SUITE_P(Backslashes, SplitCommandLineTest, testing::ValuesIn(Backslashes),
                         [](const auto& info) { return std::string(info.param.name); });

// The program's name may end in a backslash or hold one before a quote; it is
// read without escapes, unlike the words after it.
const SplitCase ProgramName[] = {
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
// In the name a quote only switches grouping: "a""b" gives ab, where a later word would give a"b.
// In "C:\dir\"x y the second quote closes the run despite the backslash, x joins on, and the blank
// ends the name.
INSTANTIATE_TEST_SUITE_P(ProgramName, SplitCommandLineTest, testing::ValuesIn(ProgramName),
                         [](const auto& info) { return std::string(info.param.name); });

// The lines the browser launcher composes.
const SplitCase LauncherLines[] = {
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
// The navrun.exe lines carry their address unquoted, so a blank in the path cuts it in two; the
// start lines quote theirs and keep it whole.
INSTANTIATE_TEST_SUITE_P(LauncherLines, SplitCommandLineTest, testing::ValuesIn(LauncherLines),
                         [](const auto& info) { return std::string(info.param.name); });

struct QuoteCase {
    const char* name;
    std::string word;
    std::string quoted;
};

void PrintTo(const QuoteCase& c, std::ostream* os) {
    *os << c.name;
}

class QuoteCommandLineWordTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteCommandLineWordTest, SplittingGivesTheWordBack) {
    const QuoteCase& c = GetParam();
    EXPECT_EQ(platform::QuoteCommandLineWord(c.word), c.quoted);
    // The word is put behind a program name because the first word is read without escapes and
    // would not come back the same.
    EXPECT_EQ(platform::SplitCommandLine("prog " + c.quoted),
              (std::vector<std::string>{"prog", c.word}));
}

// Every word is quoted, even a plain one, which is what lets an empty word survive. Backslashes
// are doubled only before a quote or at the end, where the closing quote follows. One backslash
// before a quote becomes three: two for itself and one to escape the quote.
const QuoteCase Quoting[] = {
    {"Plain", "a", R"("a")"},
    {"Empty", "", R"("")"},
    {"TwoBlanksInARow", "a  b", R"("a  b")"},
    {"Tab", "a\tb", "\"a\tb\""},
    {"Quote", R"(a"b)", R"("a\"b")"},
    {"OnlyAQuote", R"(")", R"("\"")"},
    {"TwoQuotes", R"("")", R"("\"\"")"},
    {"BackslashAlone", R"(a\b)", R"("a\b")"},
    {"BackslashBeforeAQuote", R"(a\"b)", R"("a\\\"b")"},
    {"TwoBackslashesBeforeAQuote", R"(a\\"b)", R"("a\\\\\"b")"},
    {"TrailingBackslash", R"(a\)", R"("a\\")"},
    {"TrailingBackslashes", R"(a\\)", R"("a\\\\")"},
    {"LeadingAndTrailingBlanks", " a ", R"(" a ")"},
    {"LauncherAddress", ">file:////home/a  b/shopper.htm", R"(">file:////home/a  b/shopper.htm")"},
};
INSTANTIATE_TEST_SUITE_P(Words, QuoteCommandLineWordTest, testing::ValuesIn(Quoting),
                         [](const auto& info) { return std::string(info.param.name); });

// Every string of up to six characters over the ones the rules treat apart,
// then long strings of any bytes: the quoted word always splits back to itself,
// also beside other words.
TEST(QuoteCommandLineWord, IsTheInverseOfSplittingForEveryString) {
    const std::string alphabet = "a \t\"\\";
    std::vector<std::string> words = {""};
    // Builds the strings length by length: begin and end mark those of the previous length, and
    // each is extended by all five characters. The end is taken first because words grows inside
    // the loop. With the empty string this makes 19531 words.
    for (std::size_t begin = 0, length = 1; length <= 6; ++length) {
        const std::size_t end = words.size();
        for (std::size_t i = begin; i < end; ++i) {
            for (const char c : alphabet)
                words.push_back(words[i] + c);
        }
        begin = end;
    }
    // A fixed seed repeats the same strings on every run with the same library. Bytes start at 1,
    // so no word holds a zero byte, and they are drawn as int because the distribution is not
    // defined for char types.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(1, 255);
    std::uniform_int_distribution<std::size_t> size(0, 40);
    for (int i = 0; i < 20000; ++i) {
        std::string word(size(random), ' ');
        for (char& c : word)
            c = static_cast<char>(byte(random));
        words.push_back(std::move(word));
    }
    // ASSERT stops at the first bad word instead of reporting up to 39531 of them.
    for (const std::string& word : words) {
        const std::string quoted = platform::QuoteCommandLineWord(word);
        ASSERT_EQ(platform::SplitCommandLine("prog " + quoted),
                  (std::vector<std::string>{"prog", word}))
            << "word: [" << word << "] quoted: [" << quoted << "]";
        // With neighbours on both sides, a closing quote that failed to end its run would pull the
        // next word in, as a trailing backslash left undoubled would cause.
        ASSERT_EQ(platform::SplitCommandLine("prog " + quoted + " " + quoted + "\tz"),
                  (std::vector<std::string>{"prog", word, word, "z"}))
            << "word: [" << word << "]";
    }
}

struct KeepsCase {
    const char* name;
    std::string text;
    bool kept;
};

void PrintTo(const KeepsCase& c, std::ostream* os) {
    *os << c.name;
}

class SplittingKeepsTextTest : public testing::TestWithParam<KeepsCase> {};

// Joined means with a single blank between the words.
TEST_P(SplittingKeepsTextTest, SaysWhetherTheJoinedWordsAreTheText) {
    EXPECT_EQ(platform::SplittingKeepsText(GetParam().text), GetParam().kept);
}

// A text is kept only if the split loses nothing: two blanks come back as one, a tab as a blank,
// outer blanks vanish, and a quote or the backslash before it is used up. The empty text gives no
// words and joins to nothing, so it is kept; a lone blank also gives no words and is not.
const KeepsCase Keeps[] = {
    {"Plain", ">file:////home/u/shopper.htm", true},
    {"SingleBlanks", ">file:////home/a b/c d/shopper.htm", true},
    {"BackslashesNotBeforeAQuote", R"(>file:///C|\a\b\)", true},
    {"Bars", ">file:////srv/a|b/x", true},
    {"Empty", "", true},
    {"TwoBlanksInARow", ">file:////home/a  b/x", false},
    {"Tab", ">file:////home/a\tb/x", false},
    {"Quote", R"(>file:////home/a"b/x)", false},
    {"BackslashBeforeAQuote", R"(>file:////home/a\"b/x)", false},
    {"LeadingBlank", " >file:////x", false},
    {"TrailingBlank", ">file:////x ", false},
    {"OnlyABlank", " ", false},
};
INSTANTIATE_TEST_SUITE_P(Texts, SplittingKeepsTextTest, testing::ValuesIn(Keeps),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

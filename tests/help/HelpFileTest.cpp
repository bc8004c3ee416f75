/*
 * Checks how the text of a help file becomes topics, from the raw bytes up to the lookup by file
 * name and number. ParseHelpFile cuts a whole file into topics, FindHelpTopic picks one by number
 * and has to agree with it, and LookUpHelpTopic adds reading the file and tells why nothing came
 * back. The smaller helpers are tried on their own with tables of input and result. The last two
 * tests read the program's own data/pricory.hlp, so an edit to that text can fail here without a
 * change to the code.
 */
#include "help/HelpFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

using help::HelpTopic;
using namespace std::string_literals;

namespace app {
// Readable failures.
void PrintTo(const HelpTopic& topic, std::ostream* out) {
    *out << "{" << topic.number << ", \"" << topic.title << "\", {";
    // Each paragraph gets its own quotes, so topic 1 titled T with paragraphs a and b reads {1,
    // "T", { "a" "b" }} and shows where one paragraph ends.
    for (const auto& paragraph : topic.paragraphs)
        *out << " \"" << paragraph << "\"";
    *out << " }}";
}
} // namespace app

namespace {

using Paragraphs = std::vector<std::string>;

struct ParseCase {
    const char* what;
    // A std::string rather than a char pointer, so that a file with NUL bytes in it keeps its full
    // length.
    std::string file;
    std::vector<HelpTopic> expected;
};

// "\xEF\xBF\xBD" is U+FFFD, the stand-in for what cannot be shown.
const std::string R = "\xEF\xBF\xBD";

// A line that begins with @topic, blanks and a number opens a topic. Lines after it are trimmed
// and joined with single blanks until an empty or blanks-only line ends the paragraph: "line one",
// "line two" and "   line three   " become "line one line two line three", and "next" behind the
// empty line starts a second paragraph.
TEST(ParseHelpFile, SplitsTopicsAndParagraphs) {
    // The lists are compared whole, so an empty paragraph too many fails as well: "b\n\n\n" at the
    // end of a file must not add a third entry after a and b.
    const ParseCase cases[] = {
        {"empty file", "", {}},
        {"only a comment", "Help for Pricory.\nNothing here yet.\n", {}},
        {"comment before the first topic is never shown",
         "A comment.\n\nMore comment.\n@topic 7 Seven\nText.\n",
         {{7, "Seven", Paragraphs{"Text."}}}},
        {"two topics, one paragraph each",
         "@topic 1001 First\n\nOne.\n\n@topic 1002 Second\n\nTwo.\n",
         {{1001, "First", Paragraphs{"One."}}, {1002, "Second", Paragraphs{"Two."}}}},
        {"a paragraph over several lines is joined with blanks",
         "@topic 1 T\nline one\nline two\n   line three   \n\nnext\n",
         {{1, "T", Paragraphs{"line one line two line three", "next"}}}},
        {"runs of blank lines, blanks-only lines and tabs count as one break",
         "@topic 1 T\n\n\n\na\n   \n\t\n \t \nb\n\n\n",
         {{1, "T", Paragraphs{"a", "b"}}}},
        {"CR LF line ends",
         "note\r\n@topic 1001 First\r\n\r\nOne\r\ntwo.\r\n\r\nThree.\r\n",
         {{1001, "First", Paragraphs{"One two.", "Three."}}}},
        {"CR LF and LF mixed, no line end at the end",
         "@topic 1 A\r\nx\n\r\ny",
         {{1, "A", Paragraphs{"x", "y"}}}},
        {"a topic with no text",
         "@topic 5 Empty\n\n\n@topic 6 Full\nText\n",
         {{5, "Empty", {}}, {6, "Full", Paragraphs{"Text"}}}},
        {"a topic as the last line", "@topic 5 Last", {{5, "Last", {}}}},
        {"a topic without a title",
         "@topic 5\ntext\n@topic 6   \nmore\n",
         {{5, "", Paragraphs{"text"}}, {6, "", Paragraphs{"more"}}}},
        {"blanks and tabs around number and title",
         "@topic\t  42 \t A  title  with  blanks \t\nx\n",
         {{42, "A  title  with  blanks", Paragraphs{"x"}}}},
        {"leading zeros are still the number",
         "@topic 007 Bond\nx\n",
         {{7, "Bond", Paragraphs{"x"}}}},
        {"the largest int", "@topic 2147483647 Max\nx\n", {{2147483647, "Max", Paragraphs{"x"}}}},
        {"a duplicate number: the first wins, the second's text is shown nowhere",
         "@topic 1 First\nkept\n@topic 1 Second\ndropped\n@topic 2 Two\ntwo\n",
         {{1, "First", Paragraphs{"kept"}}, {2, "Two", Paragraphs{"two"}}}},
        {"a UTF-8 byte-order mark does not hide the first topic",
         "\xEF\xBB\xBF@topic 1 Caf\xC3\xA9\nx\n",
         {{1, "Caf\xC3\xA9", Paragraphs{"x"}}}},
        {"text stays as written, UTF-8 included",
         "@topic 1 \xE2\x80\x9CQuoted\xE2\x80\x9D\n\"Shop!\" & <b> \xE2\x82\xAC 5\n",
         {{1, "\xE2\x80\x9CQuoted\xE2\x80\x9D", Paragraphs{"\"Shop!\" & <b> \xE2\x82\xAC 5"}}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(help::ParseHelpFile(c.file), c.expected) << c.what;
}

// A line that fails as a topic start neither ends the running topic nor is lost; it joins the
// paragraph around it. The number has to lie between 1 and 2147483647 and be followed by a blank
// or the end of the line.
TEST(ParseHelpFile, MalformedTopicLinesAreText) {
    const struct {
        const char* line;
        const char* shownAs; // within its paragraph, blanks at the ends trimmed
    } malformed[] = {
        {"@topic", "@topic"},                               // no number
        {"@topic   ", "@topic"},                            //
        {"@topic Title only", "@topic Title only"},         //
        {"@topic 10x1 Junk", "@topic 10x1 Junk"},           // junk in the number
        {"@topic 1001x", "@topic 1001x"},                   // junk after the number
        {"@topic 1001,Title", "@topic 1001,Title"},         // no blank after the number
        {"@topic -3 Negative", "@topic -3 Negative"},       // no topic has such a number
        {"@topic +3 Plus", "@topic +3 Plus"},               //
        {"@topic 0 Zero", "@topic 0 Zero"},                 // 0 means "no topic" to every caller
        {"@topic 2147483648 Big", "@topic 2147483648 Big"}, // beyond int
        {"@topic 99999999999999999999 Huge", "@topic 99999999999999999999 Huge"},
        {"@topic1001 Glued", "@topic1001 Glued"}, // no blank after the keyword
        {"@topics 1001 Plural", "@topics 1001 Plural"},
        {"@Topic 1001 Capital", "@Topic 1001 Capital"},    // the keyword is in small letters
        {" @topic 1001 Indented", "@topic 1001 Indented"}, // the keyword starts the line
        {"x @topic 1001 Inside", "x @topic 1001 Inside"},
        {"@topic 1\xC2\xA0Title", "@topic 1\xC2\xA0Title"}, // a no-break space is no blank
    };
    for (const auto& m : malformed) {
        // For the row "@topic   " the lines under topic 1 are "before", "@topic   " and "after",
        // and the one paragraph expected is "before @topic after": the trailing blanks go before
        // the lines are joined.
        const std::string file = std::string{"@topic 1 One\nbefore\n"} + m.line + "\nafter\n";
        const std::vector<HelpTopic> expected{
            {1, "One", Paragraphs{std::string{"before "} + m.shownAs + " after"}}};
        EXPECT_EQ(help::ParseHelpFile(file), expected) << m.line;
        // FindHelpTopic must judge topic starts by the same rules; if it stopped at the malformed
        // line, the paragraph would end at "before".
        EXPECT_EQ(help::FindHelpTopic(file, 1), expected[0]) << m.line;
        // Above the first topic it is comment like any other line.
        EXPECT_TRUE(help::ParseHelpFile(std::string{m.line} + "\ncomment\n").empty()) << m.line;
    }
}

// Replacement leaves the structure alone: a line feed still ends its line after a broken sequence,
// as in "\xC3\n", and a line holding just a NUL is a paragraph of its own, not a blank line. Nor
// does a NUL count as the blank after the number, so "@topic 3\0T" opens no topic.
TEST(ParseHelpFile, ReplacesWhatCannotBeShown) {
    const ParseCase cases[] = {
        {"NUL bytes in title and text",
         "@topic 3 Ti\0tle\nA\0B\n\n\0\n"s,
         {{3, "Ti" + R + "tle", Paragraphs{"A" + R + "B", R}}}},
        {"a NUL right after the number makes no topic start", "@topic 3\0T\nx\n"s, {}},
        {"other control characters; the tab stays",
         "@topic 1 T\nbell\x07 esc\x1B del\x7F tab\there\n",
         {{1, "T", Paragraphs{"bell" + R + " esc" + R + " del" + R + " tab\there"}}}},
        {"a lone CR inside a line",
         "@topic 1 T\nab\rcd\r\n",
         {{1, "T", Paragraphs{"ab" + R + "cd"}}}},
        {"invalid UTF-8 in title and text",
         "@topic 1 Bad\xFF title\nLatin-1 caf\xE9 here\n\n\xC3\n",
         {{1, "Bad" + R + " title", Paragraphs{"Latin-1 caf" + R + " here", R}}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(help::ParseHelpFile(c.file), c.expected) << c.what;
}

// One replacement stands for a sequence that began validly and was cut short, but bytes that
// cannot belong together are replaced one by one. E2 82 before x gives one R; ED A0 80 gives
// three, since A0 may not follow ED, which leaves A0 and 80 as strays.
TEST(ToDisplayableUtf8, KeepsValidAndReplacesEachInvalidPart) {
    // Line feed and carriage return are replaced here while the tab stays, so text has to be cut
    // into lines before it comes this way. One literal is split before its b because a hex escape
    // takes in the hex digits that follow: "\xBFb" would be a single escape.
    const struct {
        const char* what;
        std::string in;
        std::string out;
    } cases[] = {
        {"empty", "", ""},
        {"ASCII", "Shop! 123", "Shop! 123"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9B\x92",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x9B\x92"},
        {"highest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"lone continuation bytes",
         "a\x80\xBF"
         "b",
         "a" + R + R + "b"},
        {"overlong forms", "\xC0\xAF\xE0\x80\xAF", R + R + R + R + R},
        {"a surrogate", "\xED\xA0\x80", R + R + R},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        {"a sequence cut short by another character",
         "\xE2\x82"
         "x",
         R + "x"},
        {"a sequence cut short at the end", "x\xF0\x9F\x9B", "x" + R},
        {"bytes that never start a sequence", "\xF5\xFF\xFE", R + R + R},
        {"NUL and controls", "a\0b\n\r\t"s, "a" + R + "b" + R + R + "\t"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(help::ToDisplayableUtf8(c.in), c.out) << c.what;
}

TEST(FindHelpTopic, FindsTheFirstTopicOfThatNumber) {
    // Number 9 stands in the middle of a comment line and so is no topic, number 1 occurs twice,
    // and topic 3 ends the file without text.
    const std::string file = "comment @topic 9\n"
                             "@topic 1 One\none\n"
                             "@topic 2 Two\ntwo a\ntwo b\n\ntwo c\n"
                             "@topic 1 Again\nagain\n"
                             "@topic 3 Three\n";
    EXPECT_EQ(help::FindHelpTopic(file, 1), (HelpTopic{1, "One", Paragraphs{"one"}}));
    EXPECT_EQ(help::FindHelpTopic(file, 2),
              (HelpTopic{2, "Two", Paragraphs{"two a two b", "two c"}}));
    EXPECT_EQ(help::FindHelpTopic(file, 3), (HelpTopic{3, "Three", {}}));
    // 0 and -1 cannot be a topic's number, 4 and 1001 do not occur, and 9 occurs only inside the
    // comment.
    for (int missing : {0, -1, 4, 9, 1001})
        EXPECT_FALSE(help::FindHelpTopic(file, missing).has_value()) << missing;
    // It agrees with the whole parse.
    for (const auto& topic : help::ParseHelpFile(file))
        EXPECT_EQ(help::FindHelpTopic(file, topic.number), topic);
}

TEST(FindHelpTopic, HandlesAHugeFile) {
    // Many megabytes in one paragraph and many topics, the wanted one last.
    std::string file = "@topic 1 Long\n" + std::string(8 << 20, 'x') + "\n";
    // Adds topics 2 to 99999, which are 99998; with the long first and the last one that makes the
    // 100000 counted at the end.
    for (int n = 2; n < 100000; ++n)
        file += "@topic " + std::to_string(n) + " T\ntext\n";
    file += "@topic 100000 End\nthe end\n";
    const auto first = help::FindHelpTopic(file, 1);
    ASSERT_TRUE(first.has_value());
    ASSERT_EQ(first->paragraphs.size(), 1u);
    EXPECT_EQ(first->paragraphs[0].size(), std::size_t{8} << 20);
    EXPECT_EQ(help::FindHelpTopic(file, 100000), (HelpTopic{100000, "End", Paragraphs{"the end"}}));
    // Looking through the earlier topics for a duplicate at each new one would take about five
    // billion comparisons for this file.
    EXPECT_EQ(help::ParseHelpFile(file).size(), 100000u);
}

TEST(HelpTopicText, TitleThenParagraphsWithBlankLines) {
    EXPECT_EQ(help::HelpTopicText({1, "Title", Paragraphs{"One two.", "Three."}}),
              "Title\r\n\r\nOne two.\r\n\r\nThree.");
    EXPECT_EQ(help::HelpTopicText({1, "Title", {}}), "Title");
    // The separator goes only between parts that exist: without a title the text starts at the
    // first paragraph, without paragraphs it ends at the title.
    EXPECT_EQ(help::HelpTopicText({1, "", Paragraphs{"a", "b"}}), "a\r\n\r\nb");
    EXPECT_EQ(help::HelpTopicText({1, "", {}}), "");
}

TEST(SplitHelpFileName, PathBeforeTheLastMarkWindowBehindIt) {
    // An absent window name and an empty one both become "main". An absent path stays empty, which
    // LookUpHelpTopic answers with NoFileNamed.
    const struct {
        std::string name;
        help::HelpFileName expected;
    } cases[] = {
        {"/opt/pricory/pricory.hlp>proc1", {"/opt/pricory/pricory.hlp", "proc1"}},
        {"pricory.hlp>proc1", {"pricory.hlp", "proc1"}},
        {"/odd>folder/pricory.hlp>proc1", {"/odd>folder/pricory.hlp", "proc1"}},
        {"/opt/pricory/pricory.hlp", {"/opt/pricory/pricory.hlp", "main"}},
        {"pricory.hlp>", {"pricory.hlp", "main"}},
        {">proc1", {"", "proc1"}},
        {"", {"", "main"}},
        {"/my help/pricory.hlp>second window", {"/my help/pricory.hlp", "second window"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(help::SplitHelpFileName(c.name), c.expected) << c.name;
}

TEST(LookUpHelpTopic, TellsFoundFromMissingFileAndMissingTopic) {
    using Result = help::HelpLookup::Result;
    testsupport::TempDir dir;
    testsupport::WriteFile(dir / "help.hlp", "@topic 10 Ten\r\n\r\nText.\r\n");
    testsupport::WriteFile(dir / "empty.hlp", "");

    const auto found = help::LookUpHelpTopic(dir / "help.hlp", 10);
    EXPECT_EQ(found.result, Result::Found);
    EXPECT_EQ(found.topic, (HelpTopic{10, "Ten", Paragraphs{"Text."}}));

    EXPECT_EQ(help::LookUpHelpTopic(dir / "help.hlp", 11).result, Result::TopicMissing);
    // An empty file can be read, so it lacks the topic and does not count as unreadable.
    EXPECT_EQ(help::LookUpHelpTopic(dir / "empty.hlp", 10).result, Result::TopicMissing);
    EXPECT_EQ(help::LookUpHelpTopic(dir / "none.hlp", 10).result, Result::FileUnreadable);
    EXPECT_EQ(help::LookUpHelpTopic(dir.path(), 10).result, Result::FileUnreadable); // a folder
    EXPECT_EQ(help::LookUpHelpTopic("", 10).result, Result::NoFileNamed);
}

TEST(PricoryHelpFile, HoldsTheTopicsOfBothPagesAndTheOptionsDialog) {
    const std::string path = std::string{PRICORY_SOURCE_DIR} + "/data/pricory.hlp";
    // HelpViewerTest opens the same three contexts in the same file and spells out their titles,
    // so renumbering a topic means changing both tests.
    for (int context : {1001, 1002, 1003}) {
        const auto lookup = help::LookUpHelpTopic(path, context);
        ASSERT_EQ(lookup.result, help::HelpLookup::Result::Found) << context;
        EXPECT_FALSE(lookup.topic.title.empty()) << context;
        ASSERT_FALSE(lookup.topic.paragraphs.empty()) << context;
        for (const auto& paragraph : lookup.topic.paragraphs)
            EXPECT_GT(paragraph.size(), 20u) << context << ": " << paragraph;
    }
    const auto text = testsupport::ReadFile(path);
    const auto topics = help::ParseHelpFile(text);
    ASSERT_EQ(topics.size(), 3u);
    // Every topic start in the file was taken as one: no slip turned a topic
    // into text of the one before.
    for (const auto& topic : topics)
        for (const auto& paragraph : topic.paragraphs)
            EXPECT_EQ(paragraph.find("@topic"), std::string::npos) << paragraph;
    // Written as valid UTF-8, without control characters: nothing is replaced.
    for (const auto& topic : topics) {
        // The parser puts R where it cannot show a byte, so an R in a title or paragraph points to
        // such a byte in the file.
        EXPECT_EQ(topic.title.find(R), std::string::npos) << topic.title;
        for (const auto& paragraph : topic.paragraphs)
            EXPECT_EQ(paragraph.find(R), std::string::npos) << paragraph;
    }
}

TEST(PricoryHelpFile, SaysWhereTheAdFolderIsWhereverItNamesIt) {
    // The ad folder is the user's own, not the install folder: a
    // topic that sends the owner to the install folder alone sends them to a
    // folder that never gets the files.
    const std::string path = std::string{PRICORY_SOURCE_DIR} + "/data/pricory.hlp";
    // Counts the paragraphs that mention the folder, since the checks below run for those alone; a
    // file that never names it would otherwise pass unchecked.
    int named = 0;
    for (const auto& topic : help::ParseHelpFile(testsupport::ReadFile(path)))
        for (const auto& paragraph : topic.paragraphs)
            if (paragraph.find("shopad") != std::string::npos) {
                ++named;
                EXPECT_NE(paragraph.find("~/.local/share/pricory/shopad"), std::string::npos)
                    << topic.number << ": " << paragraph;
                // Nor on Windows, where the install folder is not the user's.
                EXPECT_NE(paragraph.find("%LOCALAPPDATA%\\Pricory\\shopad"), std::string::npos)
                    << topic.number << ": " << paragraph;
                EXPECT_EQ(paragraph.find("install folder"), std::string::npos)
                    << topic.number << ": " << paragraph;
            }
    EXPECT_GE(named, 2) << "both pages' topics tell where the ad folder is";
}

} // namespace

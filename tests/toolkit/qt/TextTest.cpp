/*
 * Checks, without opening a window, how a memo's bytes become shown text and are found again by
 * position, how shown text becomes bytes with a chosen line end, and how a filter string becomes a
 * file chooser's entries.
 */
#include "toolkit/qt/FileFilter.h"
#include "toolkit/qt/MemoText.h"

#include <gtest/gtest.h>

namespace {

using toolkit::qt::ChooserNameFilters;
using toolkit::qt::FromShown;
using toolkit::qt::MemoText;

TEST(MemoTextTest, PositionsOfTheShownTextMapToTheBytesOfTheText) {
    // "é" is two bytes, the emoji four bytes and two positions, CR LF one.
    const MemoText text("\xC3\xA9\r\n\xF0\x9F\x98\x80x\rz\n");
    EXPECT_EQ(text.Shown(), QString::fromUtf8("\xC3\xA9\n\xF0\x9F\x98\x80x\nz\n"));
    // Positions count UTF-16 units: é is 0, its line end 1, the emoji 2 and 3, x 4, the lone CR 5,
    // z 6 and the LF 7. Ends outside 0 to 8 are clamped, and a reversed range such as 6..2 gives
    // nothing.
    const struct {
        int from;
        int to;
        std::string bytes;
    } cases[] = {
        {0, 1, "\xC3\xA9"}, {1, 2, "\r\n"},      {2, 4, "\xF0\x9F\x98\x80"}, {4, 6, "x\r"},
        {6, 8, "z\n"},      {0, 8, text.Text()}, {0, 100, text.Text()},      {-5, 1, "\xC3\xA9"},
        {5, 5, ""},         {6, 2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text.Between(c.from, c.to), c.bytes) << c.from << ".." << c.to;
    EXPECT_EQ(text.LineEnd(), "\r\n");
}

TEST(MemoTextTest, BytesThatAreNotUtf8AreEachOneReplacementCharacter) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a Latin-1 letter", "\xE9"},          {"a cut sequence", "\xE2\x82"},
        {"an overlong slash", "\xC0\xAF"},     {"a surrogate", "\xED\xA0\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"}, {"a stray continuation", "\x80"},
    };
    for (const auto& c : cases) {
        const MemoText text("<" + c.bytes + ">");
        // One replacement per byte, not per broken sequence, keeps positions reversible: E2 82
        // shows as two characters, so 1..3 gives both bytes back.
        EXPECT_EQ(text.Shown(),
                  QString("<") +
                      QString(static_cast<qsizetype>(c.bytes.size()), QChar::ReplacementCharacter) +
                      QString(">"))
            << c.what;
        EXPECT_EQ(text.Between(1, 1 + static_cast<int>(c.bytes.size())), c.bytes) << c.what;
        EXPECT_EQ(text.Text(), "<" + c.bytes + ">");
    }
}

TEST(MemoTextTest, LineEndsOfAnEditAreTheTexts) {
    EXPECT_EQ(MemoText("a\nb").LineEnd(), "\n");
    EXPECT_EQ(MemoText("").LineEnd(), "\n");
    // A CR LF decides the line end here even though a plain LF comes first.
    EXPECT_EQ(MemoText("a\nb\r\n").LineEnd(), "\r\n");
    const QString shown = QString("one") + QChar(QChar::ParagraphSeparator) + "two\nthree";
    EXPECT_EQ(FromShown(shown, "\r\n"), "one\r\ntwo\r\nthree");
    EXPECT_EQ(FromShown(shown, "\n"), "one\ntwo\nthree");
    // A no-break space must come back as its own two bytes, not as a plain space.
    EXPECT_EQ(FromShown(QString::fromUtf8("\xC3\xA9\xC2\xA0"), "\n"), "\xC3\xA9\xC2\xA0");
    EXPECT_EQ(FromShown(QString(), "\r\n"), "");
}

TEST(FileFilterTest, EveryEntryKeepsItsLabelAndListsAllFiles) {
    // Labels and patterns alternate between the bars; the pattern is dropped, and a trailing bar
    // adds no entry.
    const struct {
        const char* filter;
        QStringList entries;
    } cases[] = {
        {"*.exe", {"*.exe (*)"}},
        {"", {}},
        {"Programs|*.exe", {"Programs (*)"}},
        {"Programs|*.exe|All files|*.*", {"Programs (*)", "All files (*)"}},
        {"Programs|*.exe|", {"Programs (*)"}},
        {"Web pages (*.htm)|*.htm;*.html", {"Web pages (*.htm) (*)"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooserNameFilters(c.filter), c.entries) << c.filter;
}

} // namespace

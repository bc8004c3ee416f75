/*
 * Checks conversions of the Win32 backend that need no window: a filter turned into the file
 * chooser's list, text turned into what a multi-line box shows and back, the order in which a
 * form's controls are made, and UTF-8 to and from wide text. Except for the creation order, the
 * cases stand in tables, and a failing row names itself by its filter or its label.
 */
#include "toolkit/TestForms.h"
#include "toolkit/win32/CreationOrder.h"
#include "toolkit/win32/FileFilter.h"
#include "toolkit/win32/ShownText.h"
#include "toolkit/win32/WideText.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using toolkit::win32::ChooserFilter;
using toolkit::win32::ShownText;

// The entry for all files is added only when no pair has a catch-all pattern yet: "All|*.*" and
// "Any|*" get none. A bar after a complete pair starts no empty entry.
TEST(ChooserFilterTest, PairsBecomeTheSystemsListWithAllFilesLast) {
    using namespace std::string_literals;
    const struct {
        const char* filter;
        // Needs the s suffix on its literals: a string made from a plain literal would end at the
        // first NUL, and the rest of the list would go unchecked.
        std::string list;
    } cases[] = {
        // A label alone is its own pattern: the programs, then all files.
        {"*.exe", "*.exe\0*.exe\0All files (*.*)\0*.*\0\0"s},
        {"Programs|*.exe", "Programs\0*.exe\0All files (*.*)\0*.*\0\0"s},
        {"Programs|*.exe|All|*.*", "Programs\0*.exe\0All\0*.*\0\0"s},
        {"Programs|*.exe|", "Programs\0*.exe\0All files (*.*)\0*.*\0\0"s},
        {"Any|*", "Any\0*\0\0"s},
        {"", "All files (*.*)\0*.*\0\0"s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChooserFilter(c.filter), c.list) << c.filter;
}

// Both line ends and a NUL change on the way to the box, so the original bytes cannot be worked
// out from what is shown; the object has to give back exactly what it was made from.
TEST(ShownTextTest, LineEndsTheBoxCanShowAndTheBytesBehindThem) {
    const struct {
        const char* what;
        std::string text;
        std::string shown;
    } cases[] = {
        {"CR LF", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"LF", "a\nb", "a\r\nb"},
        {"lone CR", "a\rb", "a\r\nb"},
        {"NUL", std::string("a\0b", 3), "a b"},
        {"bytes of another code page", "caf\xE9\x81", "caf\xE9\x81"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        const ShownText t(c.text);
        EXPECT_EQ(t.Text(), c.text) << c.what;
        EXPECT_EQ(t.Shown(), c.shown) << c.what;
        // The whole range must bring back even a lone CR and a NUL, which the box shows as CR LF
        // and a space.
        EXPECT_EQ(t.Between(0, t.Shown().size()), c.text) << c.what;
    }
    // Shown as "ab\r\ncd\r\ne", nine bytes: the widened line end is at 2 and 3, "c" at 4, the
    // text's own CR LF at 6 and 7, and "e" at 8. The ranges below count in these positions.
    const ShownText t("ab\ncd\r\ne");
    EXPECT_EQ(t.Between(1, 5), "b\nc"); // "b", the widened line end, "c"
    EXPECT_EQ(t.Between(2, 4), "\n");
    EXPECT_EQ(t.Between(5, 8), "d\r\n");
    EXPECT_EQ(t.Between(8, 2), "\ncd\r\n") << "the ends in either order";
    EXPECT_EQ(t.Between(4, 100), "cd\r\ne") << "clamped to the text";
    // Position 3 lies between the CR and the LF of the widened line end; an empty range there must
    // not bring in the text's LF.
    EXPECT_EQ(t.Between(3, 3), "");
}

TEST(CreationOrderTest, TabOrderDepthFirstWithEachLabelBeforeTheControlItNames) {
    using toolkit::ControlKind;
    // As the wizard's first page has them: two labels, then their two boxes;
    // a label that names nothing; a box named by its group box; a label of
    // another container.
    const std::vector<toolkit::ControlDescription> controls{
        {.kind = ControlKind::GroupBox, .name = "Group", .tabOrder = 1, .text = "Entries"},
        {.kind = ControlKind::Button, .name = "First", .tabOrder = 0},
        {.kind = ControlKind::Label, .name = "LabelTitle", .container = "Group"},
        {.kind = ControlKind::Label, .name = "LabelHome", .container = "Group"},
        {.kind = ControlKind::Edit,
         .name = "EditTitle",
         .container = "Group",
         .tabOrder = 1,
         .labelledBy = "LabelTitle"},
        {.kind = ControlKind::Edit,
         .name = "EditHome",
         .container = "Group",
         .tabOrder = 0,
         .labelledBy = "LabelHome"},
        {.kind = ControlKind::Label, .name = "LabelFar", .container = "Group"},
        {.kind = ControlKind::Memo,
         .name = "Memo",
         .container = "Group",
         .tabOrder = 3,
         .labelledBy = "Group"},
        {.kind = ControlKind::Edit,
         .name = "EditLogo",
         .container = "Group",
         .tabOrder = 2,
         .labelledBy = "LabelOutside"},
        {.kind = ControlKind::Label, .name = "LabelOutside"},
    };
    std::vector<std::string> order;
    for (const auto* d : toolkit::win32::CreationOrder(controls))
        order.push_back(d->name);
    // In the group, tab order gives EditHome, EditTitle, EditLogo, Memo, the first two each
    // pulling its label in front. LabelOutside is in another container, so EditLogo does not pull
    // it in, and Memo's label is the group itself, already made. Labels nobody has pulled in come
    // last in their container.
    const std::vector<std::string> expected{"First",      "Group",       "LabelHome", "EditHome",
                                            "LabelTitle", "EditTitle",   "EditLogo",  "Memo",
                                            "LabelFar",   "LabelOutside"};
    EXPECT_EQ(order, expected);

    // One label named by two boxes comes before the first of them only, and
    // is made once.
    const std::vector<toolkit::ControlDescription> shared{
        {.kind = ControlKind::Label, .name = "Wide"},
        {.kind = ControlKind::Edit, .name = "Right", .tabOrder = 1, .labelledBy = "Wide"},
        {.kind = ControlKind::Edit, .name = "Left", .tabOrder = 0, .labelledBy = "Wide"},
    };
    std::vector<std::string> sharedOrder;
    for (const auto* d : toolkit::win32::CreationOrder(shared))
        sharedOrder.push_back(d->name);
    // Left comes before Right by tab order although it is listed after it, so it is Left that
    // brings the label along.
    EXPECT_EQ(sharedOrder, (std::vector<std::string>{"Wide", "Left", "Right"}));
}

// Bytes that are not valid UTF-8 become U+FFFD instead of failing the conversion. A sequence cut
// short gives one for all its bytes, while in the overlong, surrogate and out-of-range forms each
// byte gives its own.
TEST(WideTextTest, Utf8BecomesTheSystemsUnitsAndEachUnitKnowsItsByte) {
    using toolkit::win32::Utf8FromWide;
    using toolkit::win32::WideFromUtf8;
    const struct {
        const char* what;
        std::string utf8;
        std::wstring wide;
        // One entry for each wide unit, the byte its character starts at, and a last one for the
        // length in bytes. In "a" and U+1F600 both surrogates start at byte 1 and the text ends at
        // 5, hence 0, 1, 1, 5; empty text still has its end, 0.
        std::vector<std::size_t> starts;
    } cases[] = {
        {"ASCII", "ab", L"ab", {0, 1, 2}},
        {"two and three bytes", "\xC3\xA9\xE2\x80\x94", L"\u00E9\u2014", {0, 2, 5}},
        {"beyond the basic plane", "a\xF0\x9F\x98\x80", L"a\U0001F600", {0, 1, 1, 5}},
        {"a stray byte",
         "a\xFF"
         "b",
         L"a\uFFFDb",
         {0, 1, 2, 3}},
        {"a cut sequence", "\xE2\x80", L"\uFFFD", {0, 2}},
        {"an overlong form", "\xC0\xAF", L"\uFFFD\uFFFD", {0, 1, 2}},
        {"a surrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD", {0, 1, 2, 3}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD", {0, 1, 2, 3, 4}},
        {"empty", "", L"", {0}},
    };
    for (const auto& c : cases) {
        std::vector<std::size_t> starts;
        EXPECT_EQ(WideFromUtf8(c.utf8, &starts), c.wide) << c.what;
        EXPECT_EQ(starts, c.starts) << c.what;
    }
    // And back; a surrogate without its pair cannot be written as UTF-8.
    EXPECT_EQ(Utf8FromWide(L"\u00E9\u2014\U0001F600"), "\xC3\xA9\xE2\x80\x94\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf8FromWide(std::wstring{L'a', wchar_t(0xD800), L'b'}), "a\xEF\xBF\xBD"
                                                                       "b");
}

} // namespace

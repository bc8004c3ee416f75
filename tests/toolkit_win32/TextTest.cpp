/*
 * Checks the Win32 toolkit's plain data conversions without opening a window: the file chooser's
 * filter list, the text an edit box can show with the way back to the original bytes, and the
 * order in which a form's controls are made. Each test compares a result with a value written out
 * by hand.
 */
#include "toolkit/TestForms.h"
#include "toolkit/win32/CreationOrder.h"
#include "toolkit/win32/FileFilter.h"
#include "toolkit/win32/ShownText.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using toolkit::win32::ChooserFilter;
using toolkit::win32::ShownText;
using toolkittest::Make;

TEST(ChooserFilterTest, PairsBecomeTheSystemsListWithAllFilesLast) {
    using namespace std::string_literals;
    // The s suffix keeps the embedded NULs, which a plain char pointer would cut at the first one.
    // Each label and pattern ends in a NUL, and one more ends the list. The all-files pair is
    // added unless a given pattern is already *.* or *, and a trailing bar adds no empty pair.
    const struct {
        const char* filter;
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
        // Selecting everything shown must give back the original bytes, even where a line end was
        // widened or a NUL became a space.
        EXPECT_EQ(t.Between(0, t.Shown().size()), c.text) << c.what;
    }
    // Shown as "ab\r\ncd\r\ne", nine characters: b is at 1, the widened line end at 2 and 3, c at
    // 4, d at 5, the original CR LF at 6 and 7, e at 8. Positions count shown characters, while
    // results hold the bytes behind them, so 2 to 4 gives a single LF.
    const ShownText t("ab\ncd\r\ne");
    EXPECT_EQ(t.Between(1, 5), "b\nc"); // "b", the widened line end, "c"
    EXPECT_EQ(t.Between(2, 4), "\n");
    EXPECT_EQ(t.Between(5, 8), "d\r\n");
    EXPECT_EQ(t.Between(8, 2), "\ncd\r\n") << "the ends in either order";
    EXPECT_EQ(t.Between(4, 100), "cd\r\ne") << "clamped to the text";
    EXPECT_EQ(t.Between(3, 3), "");
}

TEST(CreationOrderTest, TabOrderDepthFirstWithEachLabelBeforeItsBox) {
    using toolkit::ControlKind;
    // As the wizard's first page has them: two labels, then their two boxes,
    // and a label beside its box's neighbour.
    const std::vector<toolkit::ControlDescription> controls{
        Make(ControlKind::GroupBox, "Group", "", {0, 0, 600, 300}, 1),
        Make(ControlKind::Button, "First", "", {0, 300, 75, 25}, 0),
        Make(ControlKind::Label, "LabelTitle", "Group", {76, 206, 162, 13}, -1),
        Make(ControlKind::Label, "LabelHome", "Group", {318, 206, 106, 13}, -1),
        Make(ControlKind::Edit, "EditTitle", "Group", {76, 228, 225, 21}, 1),
        Make(ControlKind::Edit, "EditHome", "Group", {316, 228, 209, 21}, 0),
        Make(ControlKind::Label, "LabelFar", "Group", {76, 150, 100, 13}, -1),
        Make(ControlKind::Label, "LabelSize", "Group", {366, 260, 156, 13}, -1),
        Make(ControlKind::Label, "LabelLogo", "Group", {76, 262, 168, 13}, -1),
        Make(ControlKind::Edit, "EditLogo", "Group", {78, 276, 451, 21}, 2),
        Make(ControlKind::CheckBox, "Check", "Group", {20, 184, 249, 17}, 3),
    };
    std::vector<std::string> order;
    for (const auto* d : toolkit::win32::CreationOrder(controls))
        order.push_back(d->name);
    // First has tab position 0 and Group 1, then come Group's children by their own positions:
    // EditHome 0, EditTitle 1, EditLogo 2, Check 3. A label that describes a box goes just before
    // it, and the labels left over come last.
    const std::vector<std::string> expected{"First",      "Group",     "LabelHome", "EditHome",
                                            "LabelTitle", "EditTitle", "LabelLogo", "EditLogo",
                                            "Check",      "LabelFar",  "LabelSize"};
    EXPECT_EQ(order, expected);
    // LabelLogo ends at 262 + 13 = 275, one pixel above EditLogo at 276, and starts 2 pixels left
    // of it. LabelSize ends at 273 and starts far to the right, so it loses and describes nothing.
    EXPECT_EQ(toolkit::win32::DescribedBy(controls[8], controls), "EditLogo")
        << "the nearer of two labels above a box";
    EXPECT_EQ(toolkit::win32::DescribedBy(controls[7], controls), "");
    // LabelFar ends at 163, 65 pixels above EditTitle, while LabelTitle sits only 9 above it.
    EXPECT_EQ(toolkit::win32::DescribedBy(controls[6], controls), "") << "too far above";
    EXPECT_EQ(toolkit::win32::DescribedBy(controls[4], controls), "") << "not a label";

    // One label over two boxes names the first only, and is made once.
    const std::vector<toolkit::ControlDescription> shared{
        Make(ControlKind::Label, "Wide", "", {0, 0, 400, 13}, -1),
        Make(ControlKind::Edit, "Left", "", {0, 16, 150, 21}, 0),
        Make(ControlKind::Edit, "Right", "", {200, 16, 150, 21}, 1),
    };
    std::vector<std::string> sharedOrder;
    for (const auto* d : toolkit::win32::CreationOrder(shared))
        sharedOrder.push_back(d->name);
    // Wide ends 3 pixels above both boxes and spans them both. It is placed before Left, and Right
    // follows with no second copy.
    EXPECT_EQ(sharedOrder, (std::vector<std::string>{"Wide", "Left", "Right"}));
}

} // namespace

/*
 * Checks the arithmetic that puts a window's frame into a work area, without making a window. A
 * table of cases goes through toolkit::PlaceFrame, and each result is compared with a fixed
 * corner. PrintTo sits in ScreenPoint's own namespace because GoogleTest finds it there by
 * argument-dependent lookup when a comparison fails.
 */
#include "toolkit/WindowPlace.h"

#include <gtest/gtest.h>
#include <ostream>

namespace toolkit {
// Readable failures: x,y.
void PrintTo(const ScreenPoint& p, std::ostream* os) {
    *os << p.x << "," << p.y;
}
} // namespace toolkit

namespace {

using toolkit::Placement;
using toolkit::ScreenPoint;

TEST(WindowPlaceTest, EveryWindowOpensInsideTheWorkAreaWhereItFits) {
    // A 1024 x 768 screen with a task bar of 32 pixels at its foot, and one
    // to the right of it whose task bar is on the left.
    const toolkit::Bounds screen{0, 0, 1024, 736};
    // Left, top, width and height, so the right edge is 1064 + 1240 = 2304. A frame 300 wide
    // designed at 2200 has to come back to 2304 - 300 = 2004, and one 200 high at 900 to 1024 -
    // 200 = 824.
    const toolkit::Bounds right{1064, 0, 1240, 1024};
    // Centring halves the space left over and adds the area's own corner: (1240 - 240) / 2 + 1064
    // = 1564. Where nothing is left over, the area's left or top edge is expected instead of a
    // negative offset.
    const struct {
        const char* what;
        Placement placement;
        ScreenPoint designed;
        int width;
        int height;
        toolkit::Bounds area;
        ScreenPoint expected;
    } cases[] = {
        {"the designed corner where the window fits there",
         Placement::Designed,
         {373, 306},
         395,
         211,
         screen,
         {373, 306}},
        {"moved up as far as the task bar needs, at 144 dots per inch",
         Placement::Designed,
         {560, 459},
         590,
         310,
         screen,
         {434, 426}},
        {"a designed corner left of and above the area comes into it",
         Placement::Designed,
         {-50, -20},
         300,
         200,
         screen,
         {0, 0}},
        {"on another monitor, within its own work area",
         Placement::Designed,
         {2200, 900},
         300,
         200,
         right,
         {2004, 824}},
        {"centred in the work area, not the screen",
         Placement::ScreenCenter,
         {0, 0},
         694,
         478,
         screen,
         {165, 129}},
        {"centred on a monitor whose area does not start at 0",
         Placement::ScreenCenter,
         {0, 0},
         240,
         224,
         right,
         {1564, 400}},
        {"too wide: at the left edge, still centred down",
         Placement::ScreenCenter,
         {0, 0},
         1040,
         700,
         screen,
         {0, 18}},
        {"too large both ways: at the top left corner",
         Placement::ScreenCenter,
         {0, 0},
         1100,
         800,
         screen,
         {0, 0}},
        {"designed, and too tall: at the top",
         Placement::Designed,
         {373, 306},
         395,
         900,
         screen,
         {373, 0}},
    };
    // A failed case does not end the loop, so the others still run; the text tells which one it
    // was.
    for (const auto& c : cases)
        EXPECT_EQ(toolkit::PlaceFrame(c.placement, c.designed, c.width, c.height, c.area),
                  c.expected)
            << c.what;
}

} // namespace

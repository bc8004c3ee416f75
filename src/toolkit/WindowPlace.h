#pragma once

#include "toolkit/FormDescription.h"

// Where a window opens on its screen, whichever toolkit draws it.
namespace toolkit {

struct ScreenPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// The outer corner of a window's frame in the work area of its screen (the
// screen less its task bars and panels), all in the screen's pixels: the
// designed corner, moved back only as far as the work area's far edge
// needs, or the work area's middle. Along a side where the frame is larger
// than the work area it starts at the area's edge, where its reading
// starts, rather than off the screen.
[[nodiscard]] ScreenPoint PlaceFrame(Placement placement, ScreenPoint designed, int frameWidth,
                                     int frameHeight, const Bounds& workArea);

} // namespace toolkit

/*
 * Places a window's frame by running one rule for a single axis twice, once across and once down.
 */
#include "toolkit/WindowPlace.h"

#include <algorithm>

namespace toolkit {
namespace {

int Along(Placement placement, int designed, int size, int areaStart, int areaSize) {
    const int place = placement == Placement::Designed
                          ? std::min(designed, areaStart + areaSize - size)
                          : areaStart + (areaSize - size) / 2;
    // Applied last, so the near edge wins: a frame 900 wide centred in an area 800 wide from 0
    // gives -50, and opens at 0.
    return std::max(areaStart, place);
}

} // namespace

ScreenPoint PlaceFrame(Placement placement, ScreenPoint designed, int frameWidth, int frameHeight,
                       const Bounds& workArea) {
    return {Along(placement, designed.x, frameWidth, workArea.left, workArea.width),
            Along(placement, designed.y, frameHeight, workArea.top, workArea.height)};
}

} // namespace toolkit

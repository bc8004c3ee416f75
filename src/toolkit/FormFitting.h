#pragma once

#include "toolkit/FormDescription.h"

#include <vector>

// Fitting a designed form around its texts, as a self-sizing form does when
// the font here is not the designer's: a one-line label, check box or radio
// button grows to the right to show its whole text; where that growth would
// run into a neighbour or out of its container, or a text cannot grow
// (buttons, captions, wrapped labels, a text taller than its control), the
// whole form is scaled by the ratio the worst text needs. The rule knows
// nothing of any toolkit: the backend measures, this decides.
namespace toolkit {

// The size a control needs to show its text whole in the font it shows it
// in, in screen pixels: its marks and margins included.
struct TextNeed {
    int width = 0;
    int height = 0;
};

// Whether the control shows a text of its own that its place must hold: the
// same on every toolkit.
[[nodiscard]] bool HasFittedText(const ControlDescription& control);

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Whether the control has a text to fit.
    [[nodiscard]] virtual bool HasText(const ControlDescription& control) {
        return HasFittedText(control);
    }
    // A control of one line of text: its whole text on that line.
    [[nodiscard]] virtual TextNeed OneLine(const ControlDescription& control) = 0;
    // A wrapping label: the height its text takes wrapped at this width.
    [[nodiscard]] virtual int WrappedHeight(const ControlDescription& control, int width) = 0;
};

struct FittedForm {
    // Screen pixels per designed pixel: the density's scale times the ratio
    // the texts needed.
    double scale = 1;
    int clientWidth = 0;
    int clientHeight = 0;
    // Each control's place within its container, in screen pixels, in the
    // order of the description.
    std::vector<Bounds> bounds;
};

// The designed bounds at a scale: the edges are scaled, not the sizes, so
// that controls that touch as designed still touch and none that were
// apart come to overlap by rounding.
[[nodiscard]] Bounds ScaledBounds(const Bounds& designed, double scale);

// The form at the density's scale (screen pixels per designed pixel), fitted
// around its texts as measured. At the designer's font and density every
// control keeps its designed place and size.
[[nodiscard]] FittedForm FitForm(const FormDescription& form, double densityScale,
                                 TextMeasurer& measure);

} // namespace toolkit

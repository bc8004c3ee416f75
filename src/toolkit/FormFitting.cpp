#include "toolkit/FormFitting.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace toolkit {
namespace {

// A text that needs more than this many times its density's scale is not
// fitted further: the form would no longer fit any screen.
constexpr double MostScale = 4;
// The frame line of a group box or a panel, inside which its controls stay.
constexpr int FrameInset = 2;

int Round(double value) {
    return static_cast<int>(std::lround(value));
}

bool Overlap(const Bounds& a, const Bounds& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

// Texts on one line that may grow to the right, as the designer's labels,
// check boxes and radio buttons sized themselves to their text.
bool Grows(const ControlDescription& d) {
    switch (d.kind) {
    case ControlKind::Label:
        return !d.wordWrap;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        return true;
    default:
        return false;
    }
}

bool Framed(ControlKind kind) {
    return kind == ControlKind::GroupBox || kind == ControlKind::Panel;
}

// The smallest scale at which the designed length, scaled from where it
// starts, is at least needed pixels long.
double ScaleFor(int start, int designed, int needed) {
    if (designed <= 0)
        return 0;
    // In 64 bits: a measure gone wrong may ask for more pixels than an int
    // holds once scaled, and the caller caps the scale afterwards.
    const auto span = [&](double scale) {
        return std::llround((start + designed) * scale) - std::llround(start * scale);
    };
    double scale = static_cast<double>(needed) / designed;
    // Rounding both edges loses a pixel at most, and each step gains a
    // quarter of one: four steps reach it, the rest is a bound.
    for (int step = 0; step < 8 && span(scale) < needed; ++step)
        scale += 0.25 / designed;
    return scale;
}

} // namespace

bool HasFittedText(const ControlDescription& control) {
    switch (control.kind) {
    case ControlKind::Label:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::Button:
    case ControlKind::GroupBox:
        return !control.text.empty();
    default:
        return false;
    }
}

namespace {

class Fitting {
public:
    Fitting(const FormDescription& form, TextMeasurer& measure) : form_(form), measure_(measure) {
        for (std::size_t i = 0; i < form.controls.size(); ++i) {
            const ControlDescription& d = form.controls[i];
            index_.emplace(d.name, i);
            hasText_.push_back(measure.HasText(d));
            needs_.push_back(hasText_.back() && !(d.kind == ControlKind::Label && d.wordWrap)
                                 ? measure.OneLine(d)
                                 : TextNeed{});
        }
    }

    // The scale the texts need at least, the layout being at this one.
    [[nodiscard]] double Needed(double scale) {
        double needed = scale;
        for (std::size_t i = 0; i < form_.controls.size(); ++i) {
            if (hasText_[i])
                needed = std::max(needed, NeededBy(i, scale));
        }
        return needed;
    }

    [[nodiscard]] FittedForm At(double scale) const {
        FittedForm fitted;
        fitted.scale = scale;
        fitted.clientWidth = Round(form_.clientWidth * scale);
        fitted.clientHeight = Round(form_.clientHeight * scale);
        for (std::size_t i = 0; i < form_.controls.size(); ++i) {
            Bounds b = ScaledBounds(form_.controls[i].bounds, scale);
            if (hasText_[i] && Grows(form_.controls[i]))
                b.width = std::max(b.width, needs_[i].width);
            fitted.bounds.push_back(b);
        }
        return fitted;
    }

private:
    [[nodiscard]] double NeededBy(std::size_t i, double scale) {
        const ControlDescription& d = form_.controls[i];
        const Bounds& designed = d.bounds;
        const Bounds at = ScaledBounds(designed, scale);
        if (d.kind == ControlKind::Label && d.wordWrap)
            return WrappedNeeds(d, scale);
        const TextNeed need = needs_[i];
        double needed = scale;
        if (need.height > at.height)
            needed = std::max(needed, ScaleFor(designed.top, designed.height, need.height));
        if (need.width > at.width && !(Grows(d) && MayGrow(i, scale, need.width)))
            needed = std::max(needed, ScaleFor(designed.left, designed.width, need.width));
        return needed;
    }

    // Whether the control, grown to this width, stays inside its container
    // and clear of the neighbours it was designed clear of.
    [[nodiscard]] bool MayGrow(std::size_t i, double scale, int width) const {
        const ControlDescription& d = form_.controls[i];
        Bounds grown = ScaledBounds(d.bounds, scale);
        grown.width = width;
        if (grown.left + grown.width > Inside(d.container, scale))
            return false;
        for (std::size_t j = 0; j < form_.controls.size(); ++j) {
            const ControlDescription& other = form_.controls[j];
            if (j == i || other.container != d.container || Overlap(d.bounds, other.bounds))
                continue;
            if (Overlap(grown, ScaledBounds(other.bounds, scale)))
                return false;
        }
        return true;
    }

    // The right edge a container's controls stay left of.
    [[nodiscard]] int Inside(const std::string& container, double scale) const {
        if (container.empty())
            return Round(form_.clientWidth * scale);
        const auto found = index_.find(container);
        if (found == index_.end())
            return Round(form_.clientWidth * scale);
        const ControlDescription& c = form_.controls[found->second];
        const int width = ScaledBounds(c.bounds, scale).width;
        return Framed(c.kind) ? width - Round(FrameInset * scale) : width;
    }

    // A wrapping label keeps its lines within its width: where its text
    // needs more lines than its height holds, the scale at which the wider
    // and taller label holds them.
    [[nodiscard]] double WrappedNeeds(const ControlDescription& d, double scale) {
        const Bounds& designed = d.bounds;
        const auto fits = [&](double s) {
            const Bounds at = ScaledBounds(designed, s);
            return measure_.WrappedHeight(d, at.width) <= at.height;
        };
        if (designed.width <= 0 || fits(scale))
            return scale;
        // Each step widens the label by a pixel at most; the text's height
        // only shrinks as the label widens.
        int low = ScaledBounds(designed, scale).width; // does not fit
        int high = Round(designed.width * scale * MostScale);
        if (!fits(static_cast<double>(high) / designed.width))
            return static_cast<double>(high) / designed.width;
        while (high - low > 1) {
            const int middle = low + (high - low) / 2;
            if (fits(static_cast<double>(middle) / designed.width))
                high = middle;
            else
                low = middle;
        }
        return static_cast<double>(high) / designed.width;
    }

    const FormDescription& form_;
    TextMeasurer& measure_;
    std::map<std::string, std::size_t, std::less<>> index_;
    std::vector<bool> hasText_;
    std::vector<TextNeed> needs_;
};

} // namespace

Bounds ScaledBounds(const Bounds& designed, double scale) {
    const int left = Round(designed.left * scale);
    const int top = Round(designed.top * scale);
    return {left, top, Round((designed.left + designed.width) * scale) - left,
            Round((designed.top + designed.height) * scale) - top};
}

FittedForm FitForm(const FormDescription& form, double densityScale, TextMeasurer& measure) {
    Fitting fitting(form, measure);
    double scale = densityScale;
    // A larger scale gives every text more room, but moves its neighbours
    // too: a few rounds settle it.
    for (int round = 0; round < 8; ++round) {
        const double needed = std::min(fitting.Needed(scale), densityScale * MostScale);
        if (needed <= scale)
            break;
        scale = needed;
    }
    return fitting.At(scale);
}

} // namespace toolkit

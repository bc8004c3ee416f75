#include "toolkit/win32/CreationOrder.h"

#include "toolkit/BackendCommon.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <set>

namespace toolkit::win32 {
namespace {

bool IsTextBox(ControlKind kind) {
    return kind == ControlKind::Edit || kind == ControlKind::Memo;
}

// For each text box, the label right above it: in its container, less than
// the label's height above, overlapping it sideways; the nearest if several.
std::map<std::string, const ControlDescription*, std::less<>>
LabelsOfBoxes(const std::vector<ControlDescription>& controls) {
    std::map<std::string, const ControlDescription*, std::less<>> labels;
    for (const ControlDescription& box : controls) {
        if (!IsTextBox(box.kind))
            continue;
        const Bounds& b = box.bounds;
        const ControlDescription* best = nullptr;
        int bestGap = std::numeric_limits<int>::max();
        for (const ControlDescription& label : controls) {
            if (label.kind != ControlKind::Label || label.container != box.container)
                continue;
            const Bounds& l = label.bounds;
            const int gap = b.top - (l.top + l.height);
            const bool beside = b.left < l.left + l.width && l.left < b.left + b.width;
            if (beside && gap >= 0 && gap < l.height && gap < bestGap) {
                best = &label;
                bestGap = gap;
            }
        }
        // A label names one box only, the first described under it.
        if (best && std::none_of(labels.begin(), labels.end(),
                                 [best](const auto& entry) { return entry.second == best; }))
            labels.emplace(box.name, best);
    }
    return labels;
}

} // namespace

std::string DescribedBy(const ControlDescription& label,
                        const std::vector<ControlDescription>& controls) {
    for (const auto& [box, boxLabel] : LabelsOfBoxes(controls))
        if (boxLabel->name == label.name)
            return box;
    return {};
}

std::vector<const ControlDescription*>
CreationOrder(const std::vector<ControlDescription>& controls) {
    std::map<std::string, std::vector<const ControlDescription*>, std::less<>> children;
    for (const ControlDescription& d : controls)
        children[d.container].push_back(&d);
    const auto labelsOf = LabelsOfBoxes(controls);
    std::set<const ControlDescription*> describing;
    for (const auto& [box, label] : labelsOf)
        describing.insert(label);

    std::vector<const ControlDescription*> order;
    order.reserve(controls.size());
    const std::function<void(const std::string&)> walk = [&](const std::string& container) {
        const auto found = children.find(container);
        if (found == children.end())
            return;
        std::vector<const ControlDescription*> list;
        for (const ControlDescription* d : found->second)
            if (!describing.count(d))
                list.push_back(d);
        std::stable_sort(list.begin(), list.end(),
                         [](const auto* a, const auto* b) { return ComesFirstInTabOrder(*a, *b); });
        for (const ControlDescription* d : list) {
            if (const auto label = labelsOf.find(d->name); label != labelsOf.end())
                order.push_back(label->second);
            order.push_back(d);
            walk(d->name);
        }
    };
    walk("");
    return order;
}

} // namespace toolkit::win32

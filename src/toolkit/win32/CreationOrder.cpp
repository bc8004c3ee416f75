#include "toolkit/win32/CreationOrder.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>

namespace toolkit::win32 {
namespace {

bool IsTextBox(ControlKind kind) {
    return kind == ControlKind::Edit || kind == ControlKind::Memo;
}

} // namespace

std::string DescribedBy(const ControlDescription& label,
                        const std::vector<ControlDescription>& controls) {
    if (label.kind != ControlKind::Label)
        return {};
    const Bounds& l = label.bounds;
    const ControlDescription* best = nullptr;
    int bestGap = std::numeric_limits<int>::max();
    for (const ControlDescription& c : controls) {
        if (!IsTextBox(c.kind) || c.container != label.container)
            continue;
        const Bounds& b = c.bounds;
        const int gap = b.top - (l.top + l.height);
        const bool beside = b.left < l.left + l.width && l.left < b.left + b.width;
        if (beside && gap >= 0 && gap < l.height && gap < bestGap) {
            best = &c;
            bestGap = gap;
        }
    }
    return best ? best->name : std::string{};
}

std::vector<const ControlDescription*>
CreationOrder(const std::vector<ControlDescription>& controls) {
    std::map<std::string, std::vector<const ControlDescription*>, std::less<>> children;
    for (const ControlDescription& d : controls)
        children[d.container].push_back(&d);
    std::map<std::string, std::vector<const ControlDescription*>, std::less<>> labelsOf;
    for (const ControlDescription& d : controls) {
        std::string described = DescribedBy(d, controls);
        if (!described.empty())
            labelsOf[described].push_back(&d);
    }

    std::vector<const ControlDescription*> order;
    order.reserve(controls.size());
    const std::function<void(const std::string&)> walk = [&](const std::string& container) {
        const auto found = children.find(container);
        if (found == children.end())
            return;
        std::vector<const ControlDescription*> list;
        for (const ControlDescription* d : found->second)
            if (DescribedBy(*d, controls).empty())
                list.push_back(d);
        std::stable_sort(list.begin(), list.end(), [](const auto* a, const auto* b) {
            const bool aNone = a->tabOrder < 0;
            const bool bNone = b->tabOrder < 0;
            if (aNone != bNone)
                return bNone;
            return a->tabOrder < b->tabOrder;
        });
        for (const ControlDescription* d : list) {
            if (const auto labels = labelsOf.find(d->name); labels != labelsOf.end())
                order.insert(order.end(), labels->second.begin(), labels->second.end());
            order.push_back(d);
            walk(d->name);
        }
    };
    walk("");
    return order;
}

} // namespace toolkit::win32

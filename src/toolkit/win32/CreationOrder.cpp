#include "toolkit/win32/CreationOrder.h"

#include "toolkit/BackendCommon.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace toolkit::win32 {
namespace {

// For each control, the label of its own container it is labelled by. A
// label names one control only here, the first in the tab order: it can be
// made right before one window alone. A label elsewhere, or a group box
// around the control, needs no place in the order.
std::map<const ControlDescription*, const ControlDescription*>
LabelsMadeBefore(const ControlsByContainer& sortedChildren) {
    std::map<const ControlDescription*, const ControlDescription*> labels;
    std::set<const ControlDescription*> taken;
    for (const auto& [container, list] : sortedChildren) {
        for (const ControlDescription* d : list) {
            if (d->labelledBy.empty())
                continue;
            const auto label = std::find_if(list.begin(), list.end(), [d](const auto* other) {
                return other->name == d->labelledBy;
            });
            if (label == list.end() || (*label)->kind != ControlKind::Label ||
                !taken.insert(*label).second)
                continue;
            labels.emplace(d, *label);
        }
    }
    return labels;
}

} // namespace

std::vector<const ControlDescription*>
CreationOrder(const std::vector<ControlDescription>& controls) {
    const ControlsByContainer children = ChildrenInTabOrder(controls);
    const auto labelsBefore = LabelsMadeBefore(children);
    std::set<const ControlDescription*> moved;
    for (const auto& [control, label] : labelsBefore)
        moved.insert(label);

    std::vector<const ControlDescription*> order;
    order.reserve(controls.size());
    const std::function<void(const std::string&)> walk = [&](const std::string& container) {
        const auto found = children.find(container);
        if (found == children.end())
            return;
        for (const ControlDescription* d : found->second) {
            if (moved.count(d))
                continue;
            if (const auto label = labelsBefore.find(d); label != labelsBefore.end())
                order.push_back(label->second);
            order.push_back(d);
            walk(d->name);
        }
    };
    walk("");
    return order;
}

} // namespace toolkit::win32

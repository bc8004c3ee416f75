/*
 * Refuses a form description that cannot become a window, and supplies two lookups over its
 * controls: grouped by container in Tab order, and one by name. The grouping holds pointers into
 * the caller's vector, so that vector must outlive the result and not be resized meanwhile.
 */
#include "toolkit/BackendCommon.h"

#include <algorithm>

namespace toolkit {

void CheckDescription(const FormDescription& description) {
    const std::string& form = description.name;
    // Filled as the first loop goes, so a container lookup sees earlier controls only: a control
    // naming itself or a later one is refused, which also rules out cycles.
    std::map<std::string, ControlKind, std::less<>> described;
    for (const ControlDescription& d : description.controls) {
        if (d.name.empty())
            throw std::invalid_argument("a control of " + form + " has no name");
        if (described.count(d.name))
            throw std::invalid_argument(form + " has two controls named " + d.name);
        bool onPageControl = false;
        if (!d.container.empty()) {
            const auto found = described.find(d.container);
            if (found == described.end())
                throw std::invalid_argument(d.name + ": its container " + d.container +
                                            " is not described before it");
            if (!HoldsControls(found->second))
                throw std::invalid_argument(d.name + ": " + d.container + " cannot hold controls");
            onPageControl = found->second == ControlKind::PageControl;
        }
        // Refuses both mismatches: a tab sheet on the window gives true against false, a label on
        // a page control false against true.
        if ((d.kind == ControlKind::TabSheet) != onPageControl)
            throw std::invalid_argument(d.name + ": a page control holds tab sheets, and "
                                                 "tab sheets stand on a page control");
        described.emplace(d.name, d.kind);
    }
    // A second pass, since a label may be described after the control it names.
    for (const ControlDescription& d : description.controls) {
        for (const std::string* naming : {&d.labelledBy, &d.describedBy}) {
            if (naming->empty())
                continue;
            const auto found = described.find(*naming);
            if (found == described.end() || !HasNamingText(found->second))
                throw std::invalid_argument(d.name + ": " + *naming +
                                            " is no control with a text of this window");
        }
    }
    // An empty entry is not skipped here: no control has an empty name, so it throws.
    for (const std::string& introducing : description.introducedBy) {
        const auto found = described.find(introducing);
        if (found == described.end() || !HasNamingText(found->second))
            throw std::invalid_argument(form + ": " + introducing +
                                        " is no control with a text of this window");
    }
}

ControlsByContainer ChildrenInTabOrder(const std::vector<ControlDescription>& controls) {
    ControlsByContainer children;
    for (const ControlDescription& d : controls)
        children[d.container].push_back(&d);
    // Tab orders 2, -1, 0, -1 become 0, 2, -1, -1, the last two as described. A container without
    // controls has no entry.
    for (auto& [container, list] : children)
        std::stable_sort(list.begin(), list.end(),
                         [](const auto* a, const auto* b) { return ComesFirstInTabOrder(*a, *b); });
    return children;
}

Control& FindControl(const ControlsByName& controls, const std::string& formName,
                     std::string_view name) {
    const auto found = controls.find(name);
    if (found == controls.end())
        throw std::out_of_range(formName + " has no control named " + std::string{name});
    return *found->second;
}

} // namespace toolkit

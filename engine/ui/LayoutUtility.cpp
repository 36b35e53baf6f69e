/*
 * Answers a layout group's questions about one child from the components on that child's object.
 * Size tries the first enabled layout element, then the first enabled layout group, then settles
 * for 0. A nested group may query its own children the same way, so one call can work down several
 * levels.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/RectTransform.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {
namespace {

const LayoutElement* ElementOf(const RectTransform& rect) {
    for (LayoutElement* e : rect.gameObject()->GetComponents<LayoutElement>())
        if (e->enabled()) return e;
    return nullptr;
}

LayoutGroup* GroupOf(const RectTransform& rect) {
    for (LayoutGroup* g : rect.gameObject()->GetComponents<LayoutGroup>())
        if (g->enabled()) {
            // Refreshes the totals before they are read, so the caller does not get those of the
            // group's last layout.
            g->CalculateLayoutInput();
            return g;
        }
    return nullptr;
}

enum class Kind { Min, Preferred, Flexible };

float Size(const RectTransform& rect, int axis, Kind kind) {
    if (const LayoutElement* e = ElementOf(rect)) {
        const float v = kind == Kind::Min ? e->minSize(axis) : kind == Kind::Preferred ? e->preferredSize(axis) : e->flexibleSize(axis);
        // Zero counts as a set value and stops the search; only a negative one falls through to
        // the group.
        if (v >= 0) return v;
    }
    if (const LayoutGroup* g = GroupOf(rect))
        return kind == Kind::Min ? g->totalMinSize(axis) : kind == Kind::Preferred ? g->totalPreferredSize(axis) : g->totalFlexibleSize(axis);
    return 0;
}

}  // namespace

float LayoutUtility::MinSize(const RectTransform& rect, int axis) { return Size(rect, axis, Kind::Min); }

float LayoutUtility::PreferredSize(const RectTransform& rect, int axis) {
    return std::max(Size(rect, axis, Kind::Min), Size(rect, axis, Kind::Preferred));
}

float LayoutUtility::FlexibleSize(const RectTransform& rect, int axis) { return Size(rect, axis, Kind::Flexible); }

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    if (!rect.gameObject()->activeSelf()) return true;
    const LayoutElement* e = ElementOf(rect);
    // ElementOf skips disabled elements, so their ignore flag has no effect.
    return e && e->ignoreLayout();
}

}  // namespace engine

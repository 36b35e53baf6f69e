#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Visits the enabled groups from the object upwards, stopping after one that ignores its
// parents. The visitor returns false to stop early.
template <class F>
void ForEachGroup(const GameObject& object, F visit) {
    // Asked for every graphic drawn, every frame: no list is made on the way up.
    for (const GameObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (const auto& component : o->components()) {
            if (component.get() == o->transform()) continue;
            auto* g = dynamic_cast<CanvasGroup*>(component.get());
            if (!g || !g->enabled()) continue;
            if (!visit(*g)) return;
            stop = stop || g->ignoreParentGroups();
        }
        if (stop) return;
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) { alpha_ = math::Clamp01(alpha); }

float CanvasGroup::GroupAlpha(const GameObject& object) {
    float a = 1;
    ForEachGroup(object, [&a](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::GroupAllowsInteraction(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&allowed](const CanvasGroup& g) {
        allowed = g.interactable();
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::GroupBlocksRaycasts(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&blocks](const CanvasGroup& g) {
        blocks = g.blocksRaycasts();
        return blocks;
    });
    return blocks;
}

}  // namespace engine

/*
 * Builds the mode icon templates on demand. For keeps them in a function-level array, so a mode's
 * template is made on its first request and later calls share it, while SkinName picks the picture
 * drawn inside.
 */
#include "game/scenes/ModeIcons.h"

#include <array>
#include <memory>

#include "engine/animation/Animator.h"
#include "game/scenes/ScreenAnimations.h"
#include "game/scenes/UiKit.h"

namespace game {

const char* ModeIcons::SkinName(int mode) {
    static const char* names[] = {"mode_classic",       "mode_time_attack",     "mode_picture_search", "mode_silhouettes",
                                  "mode_scrambled_words", "mode_night",         "mode_picture_parts",  "mode_find_difference",
                                  "mode_mosaic",        "mode_memory",          "mode_story"};
    // The upper bound must match the eleven names above: 10 is the last index, and -1 or 11 gives
    // the cover picture.
    return mode >= 0 && mode <= 10 ? names[mode] : "mode_cover";
}

engine::TemplateRef ModeIcons::For(int mode) {
    static std::array<engine::TemplateRef, 11> made{};
    if (mode < 0 || mode > 10) return nullptr;
    auto& slot = made[static_cast<size_t>(mode)];
    if (!slot) {
        // The lambda holds its own copy of mode, since it runs when the template is instantiated.
        slot = std::make_shared<engine::Template>(engine::Template{
            "GameplayIcon" + std::to_string(mode), [mode](engine::GameObject& root) {
                engine::GameObject* icon = UiKit::Node(&root, "Icon", {200, 200});
                UiKit::PictureOn(icon, SkinName(mode))->SetRaycastTarget(false);
                icon->AddComponent<engine::Animator>(ScreenAnimations::ModeIcon());
            }});
    }
    return slot;
}

}  // namespace game

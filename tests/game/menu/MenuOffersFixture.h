#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/RectTransform.h"
#include "engine/ui/Button.h"
#include "game/menu/FacebookNativeAd.h"
#include "game/menu/LevelSelectManager.h"
#include "game/menu/ScrollRectSnapController.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LevelSelectControler.h"
#include "game/state/Menu.h"
#include "game/state/MenuManager.h"
#include "tests/game/menu/MapFixture.h"

namespace menu_tests {

// The real main menu on the game's own tables, driven where a player would touch it.
class MenuOffersFixture : public MapFixture {
protected:
    using G = game::GlobalVariables;

    // A second launch: the start-up marks "SecondEnter" once the prompt keys exist.
    static void SecondLaunch() { engine::PlayerPrefs::SetInt("AlreadyRated", 0); }

    void TapPath(engine::GameObject* root, const std::string& path) {
        ASSERT_NE(root, nullptr);
        engine::GameObject* o = root->Find(path);
        ASSERT_NE(o, nullptr) << path;
        TapObject(o);
    }

    game::FacebookNativeAd* Ad(int w) {
        engine::GameObject* o = R().levelsScrollRectsHolder->Find("LevelsHolder" + std::to_string(w + 1) +
                                                                  "/Holder/NativeAdHolder/NativeAdHolder");
        return o ? o->GetComponent<game::FacebookNativeAd>() : nullptr;
    }
    // Which of the cell's views shows: "network", "fallback", "placeholder" or "none".
    std::string AdView(int w) {
        engine::GameObject* o = Ad(w)->gameObject();
        const bool a = o->GetChild(0)->activeSelf(), b = o->GetChild(1)->activeSelf(), c = o->GetChild(2)->activeSelf();
        if (a && !b && !c) return "network";
        if (!a && b && !c) return "fallback";
        if (!a && !b && c) return "placeholder";
        return a || b || c ? "mixed" : "none";
    }
    // Pages the strip with the map's arrows, one tap a card, to the card at `slot`.
    void PageTo(game::ScrollRectSnapController& strip, int slot) {
        for (int guard = 0; guard < 30 && strip.currentElement != slot; ++guard) {
            TapObject((strip.currentElement < slot ? R().currentScrollForwardButton : R().currentScrollBackwardButton)->gameObject());
            world().StepSeconds(0.5);
        }
        ASSERT_EQ(strip.currentElement, slot);
        world().StepSeconds(0.5);
    }
};

}  // namespace menu_tests

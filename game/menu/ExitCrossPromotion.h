#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/Texture.h"
#include "game/menu/CrossPromotionData.h"

namespace game {

// The grid of the maker's other games on the cross-promotion panel: cell i shows game i (its
// label "TextGamePromotion" and icon "Icon" under the cell's first child's first child) and its
// button opens that game in the store. Cells beyond the games, and games without a name in the
// selected language (nor in English), stay hidden. The games are the catalogue's copy taken when
// the grid is made; renaming reads that copy, so it never writes past it.
class ExitCrossPromotion : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    static constexpr const char* kLabelName = "TextGamePromotion";
    static constexpr const char* kIconName = "Icon";

    // ---- Set by the scene.
    engine::Ref<engine::Transform> appsHolder;

    // ---- One entry per game, in catalogue order.
    std::vector<std::shared_ptr<engine::Texture>> icons;
    std::vector<std::string> appNames;
    std::vector<std::string> links;

    void ItemClicked(int index);
    void RefreshAppNames();

protected:
    void Awake() override;

private:
    engine::GameObject* Inner(int cell, const char* name) const;
    void SetName(int cell, const std::string& name) const;
    std::vector<CrossPromotionData> games_;
    // The cells filled at creation; only they are renamed.
    std::vector<bool> filled_;
};

}  // namespace game

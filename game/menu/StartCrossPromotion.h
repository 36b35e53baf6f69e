#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RawImage.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"
#include "game/menu/CrossPromotionData.h"

namespace game {

// The start screen's more-games button: one of the maker's other games at a time, the next every
// `refreshDataTime` seconds, the first at once; a tap opens the game on show in the store. The
// games are copied from the catalogue when the button is made and stay that copy: a later change
// of the catalogue cannot shift names against icons. With no game, the button keeps its look,
// changes nothing and opens nothing.
class StartCrossPromotion : public engine::Component {
public:
    ENGINE_CLASS_TABLE()


    // ---- Set by the scene.
    engine::Ref<engine::Text> currentText;
    engine::Ref<engine::RawImage> currentIcon;
    float refreshDataTime = 2;

    // ---- One entry per game, in catalogue order.
    std::vector<std::shared_ptr<engine::Texture>> icons;
    std::vector<std::string> appNames;
    std::vector<std::string> links;
    int index = 0;
    std::string currentLink;

    void ChangeData();
    void Clicked();
    // The games' names in the now selected language; the label follows at the next change.
    void RefreshAppNames();

protected:
    void Awake() override;

private:
    std::vector<CrossPromotionData> games_;

public:
    // The names its routines and delayed calls are started, stopped and cancelled by.
    static constexpr auto kChangeData = engine::Named("ChangeData", &StartCrossPromotion::ChangeData);
};

}  // namespace game

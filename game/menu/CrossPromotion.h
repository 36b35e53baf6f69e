#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/menu/CrossPromotionData.h"

namespace engine { class XmlDocument; }

namespace game {

// The catalogue of the maker's other games, loaded once per run while the splash shows its bar.
// It lives on a persistent object of the splash scene and publishes `progress` for the bar.
class CrossPromotion : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    static constexpr const char* kBuiltInCatalogue = "CrossPromotion/CrossPromotionData";
    static constexpr const char* kBuiltInIcons = "CrossPromotion/OfflineIcons/";
    static constexpr const char* kBuiltInCovers = "CrossPromotion/OfflineCovers/";

    int numberOfApplications = 10;
    int numberOfCovers = 3;
    float progressStep = 0;

    std::vector<CrossPromotionData> crossPromotionData;        // icons
    std::vector<CrossPromotionData> coversCrossPromotionData;  // covers

    static float progress;
    static bool loadingFinished;
    static CrossPromotion* instance;

    // Fills both lists from the copy built into the app; always ends with progress 1.
    void LoadFromResources();

    // A catalogue picture name becomes a file name only when it is plain: letters, digits, "_",
    // "-" and "." with no "..". Anything else could reach outside the picture folders.
    static bool IsPlainName(std::string_view name);

    static void ResetStatics();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Reads the games of a parsed catalogue; false when the catalogue is malformed.
    bool ReadBuiltIn(const engine::XmlDocument& document);
    void Finish();
};

}  // namespace game

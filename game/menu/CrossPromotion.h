#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/menu/CrossPromotionData.h"
#include "game/state/PreferenceKeys.h"

namespace engine {
class WebRequest;
class XmlDocument;
class XmlNode;
}  // namespace engine

namespace game {

// The catalogue of the maker's other games, loaded once per run while the splash shows its bar.
// It lives on a persistent object of the splash scene and publishes `progress` for the bar.
//
// Three sources in turn: the catalogue on the content server with its icons and covers (cached
// as files in the player's data folder), the copy cached there by the last complete download,
// and the copy built into the app. The download has a budget of 22 s of game time counted from
// the end of the path-file request; every request also has its own time-out. Whatever goes
// wrong, one of the sources ends with `progress` 1, so the splash always goes on.
class CrossPromotion : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    static constexpr const char* kBuiltInCatalogue = "CrossPromotion/CrossPromotionData";
    static constexpr const char* kBuiltInIcons = "CrossPromotion/OfflineIcons/";
    static constexpr const char* kBuiltInCovers = "CrossPromotion/OfflineCovers/";
    static constexpr const char* kCatalogueFile = "CrossPromotionData.xml";
    static constexpr std::string_view kVersionKey = prefs::kCrossPromotionVersion;
    static constexpr float kDownloadBudget = 22.0f;

    int numberOfApplications = 10;
    int numberOfCovers = 3;
    float progressStep = 0;

    std::vector<CrossPromotionData> crossPromotionData;        // icons
    std::vector<CrossPromotionData> coversCrossPromotionData;  // covers

    static float progress;
    static bool loadingFinished;
    static int version;
    static std::string xmlURL;
    static std::string assetsPathXML;
    static float timeToDownloadIcons;
    static engine::Ref<CrossPromotion> instance;

    static CrossPromotion* Instance();

    engine::Routine CheckAssetsAtPath();
    engine::Routine CheckTime();
    engine::Routine GetCrossPromotionData();
    engine::Routine LoadCrossPromotionDataFromCache();
    // Fills both lists from the copy built into the app; always ends with progress 1.
    void LoadFromResources();

    // A catalogue picture name becomes a file name only when it is plain: letters, digits, "_",
    // "-" and "." with no "..". Anything else could reach outside the picture folders.
    static bool IsPlainName(std::string_view name);
    // The package a store link names: the text after its first "?" without its first three
    // characters ("id="); empty when the link has no query.
    static std::string LinkPackage(const std::string& link);
    // The package a store link names by its query's "id" parameter ("details?id=com.a.b&hl=en"
    // names "com.a.b"); empty when it names none.
    static std::string LinkPackageId(std::string_view link);
    // True when the link names exactly this package: a package that is a prefix of another
    // ("com.maker.game" and "com.maker.game2") is another game.
    static bool NamesPackage(std::string_view link, std::string_view package);

    // Links taken from a catalogue open only with the store's scheme or https; anything else is
    // logged and ignored. Every screen that opens a promoted game goes through OpenGameLink.
    static bool IsAllowedGameLink(std::string_view link, std::string* reason = nullptr);
    static bool OpenGameLink(std::string_view link);

    // The cached files, under the player's data folder; none without one.
    static std::optional<std::filesystem::path> DataFolder();
    static std::optional<std::filesystem::path> CachedCatalogue();
    static std::optional<std::filesystem::path> CachedIcon(const std::string& icon);
    static std::optional<std::filesystem::path> CachedCover(const std::string& cover);

    // True once a fallback (the cache or the built-in copy) has begun: a download still under
    // way changes nothing after that.
    bool fallbackBegun() const { return fallbackBegun_; }

    static void ResetStatics();

    struct Game {
        std::string link;
        std::string icon;
        std::string cover;
        std::vector<std::pair<std::string, std::string>> titles;
    };
    // The games of a catalogue; none when it is malformed (a game without its elements, a picture
    // name that is not plain).
    static std::optional<std::vector<Game>> ReadGames(const engine::XmlDocument& document, std::string* why);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void AddTitles(const Game& game, CrossPromotionData& icon, CrossPromotionData& cover);
    bool IsThisGame(const Game& game) const;
    void BeginFallback(const std::string& why);
    void Finish();
    void ClearLists();

    bool fallbackBegun_ = false;
    bool cacheLoadStarted_ = false;

public:
    // The names its routines and delayed calls are started, stopped and cancelled by.
    static constexpr auto kCheckAssetsAtPath = engine::Named("CheckAssetsAtPath", &CrossPromotion::CheckAssetsAtPath);
    static constexpr auto kCheckTime = engine::Named("CheckTime", &CrossPromotion::CheckTime);
    static constexpr auto kGetCrossPromotionData =
        engine::Named("GetCrossPromotionData", &CrossPromotion::GetCrossPromotionData);
    static constexpr auto kLoadCrossPromotionDataFromCache =
        engine::Named("LoadCrossPromotionDataFromCache", &CrossPromotion::LoadCrossPromotionDataFromCache);
};

}  // namespace game

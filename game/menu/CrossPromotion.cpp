#include "game/menu/CrossPromotion.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/text/XmlDocument.h"
#include "game/state/GlobalVariables.h"

namespace game {

float CrossPromotion::progress = 0;
bool CrossPromotion::loadingFinished = false;
CrossPromotion* CrossPromotion::instance = nullptr;

const engine::ClassTable& CrossPromotion::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Method("LoadFromResources", &CrossPromotion::LoadFromResources);
    return table;
}

void CrossPromotion::ResetStatics() {
    progress = 0;
    loadingFinished = false;
    instance = nullptr;
}

bool CrossPromotion::IsPlainName(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '_' && c != '-' && c != '.') return false;
    }
    return true;
}

void CrossPromotion::Awake() {
    instance = this;
    engine::Engine::Current().DontDestroyOnLoad(gameObject());
}

void CrossPromotion::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CrossPromotion::Start() {
    // This build carries no catalogue download: the built-in copy is the catalogue, and the splash
    // never waits on a network that is not asked.
    engine::Log::Info("CrossPromotion: no catalogue download in this build, using the built-in copy");
    LoadFromResources();
}

namespace {

std::shared_ptr<engine::Texture> BuiltInPicture(const std::string& name) {
    const auto bytes = engine::Resources::LoadBytes(name);
    if (!bytes) return nullptr;
    return engine::Texture::Decode(*bytes, name);
}

}  // namespace

bool CrossPromotion::ReadBuiltIn(const engine::XmlDocument& document) {
    const auto apps = document.SelectNodes("xml/app");
    if (apps.empty()) return false;
    progressStep = 1.0f / static_cast<float>(apps.size());
    for (const auto& app : apps) {
        CrossPromotionData icon;
        const auto link = app.Child("link_android");
        icon.link = link ? link->InnerText() : std::string();
        if (!GlobalVariables::applicationID.empty() && icon.link.find(GlobalVariables::applicationID) != std::string::npos)
            continue;
        const auto iconNode = app.Child("icon");
        const auto coverNode = app.Child("cover");
        const std::string iconName = iconNode ? iconNode->InnerText() : std::string();
        const std::string coverName = coverNode ? coverNode->InnerText() : std::string();
        if (!IsPlainName(iconName) || (!coverName.empty() && !IsPlainName(coverName))) {
            engine::Log::Warning("CrossPromotion: a game with a picture name that is not plain is left out: " + icon.link);
            continue;
        }
        if (const auto titles = app.Child("gameTitle")) {
            for (const auto& title : titles->Children("language"))
                if (const auto id = title.Attribute("id")) icon.appNameTranslations[*id] = title.InnerText();
        }
        CrossPromotionData cover = icon;
        icon.appIcon = BuiltInPicture(kBuiltInIcons + iconName);
        crossPromotionData.push_back(icon);
        if (!coverName.empty()) {
            cover.appIcon = BuiltInPicture(kBuiltInCovers + coverName);
            coversCrossPromotionData.push_back(std::move(cover));
        }
        progress += progressStep;
    }
    return true;
}

void CrossPromotion::LoadFromResources() {
    crossPromotionData.clear();
    coversCrossPromotionData.clear();
    const auto document = engine::Resources::LoadXml(kBuiltInCatalogue);
    if (!document || !ReadBuiltIn(*document))
        engine::Log::Error("CrossPromotion: the built-in catalogue is missing or damaged; no games to promote");
    Finish();
}

void CrossPromotion::Finish() {
    loadingFinished = true;
    progress = 1;
}

}  // namespace game

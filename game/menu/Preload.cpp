#include "game/menu/Preload.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/plugin/PluginProtocol.h"
#include "game/state/FakeLoading.h"
#include "game/state/KestrovaCMS.h"

namespace game {

const engine::ClassTable& Preload::StaticTable() {
    static const auto table =
        engine::ClassTable::Extending(Component::StaticTable())
            .Method(engine::PluginProtocol::LoadSceneSetFakeLoading, &Preload::LoadSceneSetFakeLoading);
    return table;
}

void Preload::LoadSceneSetFakeLoading() {
    FakeLoading::showFakeLoading = true;
    if (KestrovaCMS* cms = KestrovaCMS::Instance()) {
        cms->CMSLoadingHidden();
        cms->StartInterstitialBeforeSplashFinished();
    } else {
        engine::Log::Warning("No ad bridge: the plug-in is not told that the splash ends");
    }
    std::string error;
    if (!engine::Engine::Current().LoadScene(kMainMenuScene, &error))
        engine::Log::Error(std::string("Can't load scene: ") + error);
}

}  // namespace game

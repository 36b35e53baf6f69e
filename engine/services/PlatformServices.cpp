#include "engine/services/PlatformServices.h"

#include "engine/app/AppServices.h"
#include "engine/audio/AudioBackend.h"
#include "engine/plugin/MobileAds.h"
#include "engine/plugin/PluginBridge.h"
#include "engine/prefs/Preferences.h"

namespace engine {
namespace {

// Installs what is owned here (when there is one) and remembers what it replaced.
template <class T>
void Link(T* owned, T*& slot, T*& before) {
    before = slot;
    if (owned) slot = owned;
}

// Lets an owned service go: its lookup answers what it answered before, unless something else
// was installed over it meanwhile.
template <class T>
void Release(std::unique_ptr<T>& owned, T*& slot, T* before) {
    if (owned && slot == owned.get()) slot = before;
    owned.reset();
}

}  // namespace

PlatformServices::PlatformServices() = default;

PlatformServices::~PlatformServices() {
    BeforeScenesEnd();
    InstalledServices& installed = InstalledServices::Current();
    if (attached_ && preferences) preferences->Save();
    Release(preferences, installed.preferences, before_.preferences);
    Release(app, installed.app, before_.app);
    Release(audio, installed.audio, before_.audio);
}

void PlatformServices::Attach(Engine& engine) {
    if (attached_) return;
    attached_ = true;
    InstalledServices& installed = InstalledServices::Current();
    Link(audio.get(), installed.audio, before_.audio);
    Link(app.get(), installed.app, before_.app);
    Link(preferences.get(), installed.preferences, before_.preferences);
    if (makePlugin) plugin_ = makePlugin(engine);
    Link(plugin_.get(), installed.plugin, before_.plugin);
    if (makeAds) ads_ = makeAds(engine);
    Link(ads_.get(), installed.ads, before_.ads);
}

void PlatformServices::BeforeScenesEnd() {
    // A component that calls the plug-in while the scenes go gets a logged failure, as on a phone
    // whose plug-in is gone.
    InstalledServices& installed = InstalledServices::Current();
    Release(ads_, installed.ads, before_.ads);
    Release(plugin_, installed.plugin, before_.plugin);
}

}  // namespace engine

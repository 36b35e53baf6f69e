#include "engine/prefs/PlayerPrefs.h"

#include "engine/prefs/MemoryPreferences.h"

namespace engine {
namespace {

std::unique_ptr<Preferences>& Installed() {
    static std::unique_ptr<Preferences> store = std::make_unique<MemoryPreferences>();
    return store;
}

}  // namespace

void PlayerPrefs::Install(std::unique_ptr<Preferences> store) {
    Installed() = store ? std::move(store) : std::make_unique<MemoryPreferences>();
}

Preferences& PlayerPrefs::Store() { return *Installed(); }

}  // namespace engine

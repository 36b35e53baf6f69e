#include "engine/prefs/PlayerPrefs.h"

#include "engine/prefs/MemoryPreferences.h"

namespace engine {
namespace {

std::unique_ptr<Preferences>& Installed() {
    static std::unique_ptr<Preferences> store = std::make_unique<MemoryPreferences>();
    return store;
}

int openSaves = 0;
bool saveWanted = false;

}  // namespace

void PlayerPrefs::Install(std::unique_ptr<Preferences> store) {
    Installed() = store ? std::move(store) : std::make_unique<MemoryPreferences>();
}

Preferences& PlayerPrefs::Store() { return *Installed(); }

bool PlayerPrefs::Save() {
    if (openSaves > 0) {
        saveWanted = true;
        return true;
    }
    return Store().Save();
}

PlayerPrefs::OneSave::OneSave() { ++openSaves; }

PlayerPrefs::OneSave::~OneSave() {
    if (--openSaves > 0 || !saveWanted) return;
    saveWanted = false;
    Store().Save();
}

}  // namespace engine

#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/InstalledServices.h"
#include "engine/prefs/MemoryPreferences.h"

namespace engine {

namespace {

// The store put in by Install (tests), or the in-memory one that stands in until there is one.
std::unique_ptr<Preferences>& Owned() {
    static std::unique_ptr<Preferences> store = std::make_unique<MemoryPreferences>();
    return store;
}

int openSaves = 0;
bool saveWanted = false;

}  // namespace

void PlayerPrefs::Install(std::unique_ptr<Preferences> store) {
    Owned() = store ? std::move(store) : std::make_unique<MemoryPreferences>();
    InstalledServices::Current().preferences = Owned().get();
}

Preferences& PlayerPrefs::Store() {
    Preferences* installed = InstalledServices::Current().preferences;
    return installed ? *installed : *Owned();
}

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

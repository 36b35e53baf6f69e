#include "engine/prefs/PlayerPrefs.h"

#include <utility>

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

std::function<void()>& FailureListener() {
    static std::function<void()> listener;
    return listener;
}

bool Reported(bool saved) {
    // A copy: the listener may replace itself while it runs.
    if (!saved)
        if (std::function<void()> listener = FailureListener()) listener();
    return saved;
}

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
    return Reported(Store().Save());
}

void PlayerPrefs::SetSaveFailureListener(std::function<void()> listener) { FailureListener() = std::move(listener); }

PlayerPrefs::OneSave::OneSave() { ++openSaves; }

PlayerPrefs::OneSave::~OneSave() {
    if (--openSaves > 0 || !saveWanted) return;
    saveWanted = false;
    Reported(Store().Save());
}

}  // namespace engine

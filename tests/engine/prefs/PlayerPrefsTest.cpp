#include <gtest/gtest.h>

#include "engine/prefs/MemoryPreferences.h"
#include "engine/prefs/PlayerPrefs.h"

using namespace engine;

TEST(PlayerPrefsTest, CallsReachTheInstalledStore) {
    auto store = std::make_unique<MemoryPreferences>();
    MemoryPreferences* raw = store.get();
    PlayerPrefs::Install(std::move(store));
    PlayerPrefs::SetInt("Coins", 150);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(raw->GetInt("Coins"), 150);
    EXPECT_EQ(raw->saveCount(), 1);
    // Removing the store falls back to a fresh in-memory one, never to the old values.
    PlayerPrefs::Install(nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("Coins"));
}

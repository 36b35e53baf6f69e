/*
 * Loads the tips table of the selected language and hands tips out one by one, removing each as it
 * is drawn. An empty list is the signal to load again, which is how a new cycle begins.
 */
#include "game/state/TipsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/text/Json.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LanguageManager.h"

namespace game {

const engine::ClassTable& TipsManager::StaticTable() {
    static const auto table =
        engine::ClassTable::Extending(Component::StaticTable()).Method("ParseTips", &TipsManager::ParseTips);
    return table;
}

void TipsManager::Start() { ParseTips(); }

void TipsManager::ParseTips() {
    // Cleared first, so a failed load leaves an empty list and not the tips of the former
    // language.
    tips.clear();
    const std::string name = std::string(kTipsTable) + LanguageManager::selectedLanguage;
    const std::optional<std::string> text = engine::Resources::LoadText(name);
    if (!text) {
        engine::Log::Warning("No tips for '" + LanguageManager::selectedLanguage + "': the loading screen shows none");
        return;
    }
    std::string error;
    std::optional<std::vector<std::string>> table = engine::ParseTextTable(*text, &error);
    if (!table) {
        engine::Log::Warning("The tips table " + name + " cannot be read (" + error + "): the loading screen shows none");
        return;
    }
    tips = std::move(*table);
    // The size is checked because a short table may not reach this index: erasing index 2 needs at
    // least three tips.
    if (GlobalVariables::state.platform.isTablet && tips.size() > kPhoneOnlyTip)
        tips.erase(tips.begin() + static_cast<std::ptrdiff_t>(kPhoneOnlyTip));
}

std::string TipsManager::GetTip() {
    if (tips.empty()) ParseTips();
    // Still empty after a reload means the language has no usable tips; the last tip is cleared so
    // that no old one lingers.
    if (tips.empty()) {
        tip.clear();
        return tip;
    }
    const int index = engine::Random::Shared().Range(0, static_cast<int>(tips.size()));
    tip = tips[static_cast<size_t>(index)];
    tips.erase(tips.begin() + index);
    return tip;
}

}  // namespace game

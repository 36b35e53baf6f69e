/*
 * Fills a grid of promoted games once, in Awake, and afterwards rewrites only the names. Awake
 * copies the catalogue's list and splits it into parallel vectors, so one index means the same
 * game in the icons, the names, the links and the grid. It also records in filled_ which cells
 * received a game. RefreshAppNames goes by that record, so it changes nothing before Awake has
 * run.
 */
#include "game/menu/ExitCrossPromotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/RawImage.h"
#include "engine/render/Text.h"
#include "engine/text/Unicode.h"
#include "game/menu/CrossPromotion.h"
#include "game/state/LanguageManager.h"

namespace game {

const engine::ClassTable& ExitCrossPromotion::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Method("ItemClicked", &ExitCrossPromotion::ItemClicked)
                                  .Method("RefreshAppNames", &ExitCrossPromotion::RefreshAppNames);
    return table;
}

// Returns null when the cell lacks the two levels of nesting, so callers test the result. The
// index itself is not checked here and must be that of an existing cell.
engine::GameObject* ExitCrossPromotion::Inner(int cell, const char* name) const {
    engine::GameObject* c = appsHolder->GetChild(cell)->gameObject();
    if (c->childCount() == 0 || c->GetChild(0)->childCount() == 0) return nullptr;
    return c->GetChild(0)->GetChild(0)->FindDeep(name);
}

void ExitCrossPromotion::SetName(int cell, const std::string& name) const {
    engine::GameObject* label = Inner(cell, kLabelName);
    auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
    if (!text) return;
    // The language goes along because upper case can differ between languages, as with the Turkish
    // dotted i.
    text->SetText(label->CompareTag("UpperCase") ? engine::UpperCase(name, LanguageManager::selectedLanguage) : name);
}

void ExitCrossPromotion::Awake() {
    if (CrossPromotion* catalogue = CrossPromotion::Instance()) games_ = catalogue->crossPromotionData;
    for (const CrossPromotionData& game : games_) {
        icons.push_back(game.appIcon);
        appNames.push_back(game.Title(LanguageManager::selectedLanguage));
        links.push_back(game.link);
    }
    if (!appsHolder) {
        engine::Log::Warning("ExitCrossPromotion on " + gameObject()->name() + " has no grid");
        return;
    }
    const int cells = appsHolder->childCount();
    // Sized by cells, not games: with six cells and four named games, entries 4 and 5 stay false
    // and their cells are switched off.
    filled_.assign(static_cast<size_t>(cells), false);
    for (int i = 0; i < cells; ++i) {
        const size_t g = static_cast<size_t>(i);
        const bool shown = g < appNames.size() && g < icons.size() && !appNames[g].empty();
        filled_[g] = shown;
        if (!shown) {
            appsHolder->GetChild(i)->gameObject()->SetActive(false);
            continue;
        }
        SetName(i, appNames[g]);
        if (engine::GameObject* icon = Inner(i, kIconName))
            if (auto* raw = icon->GetComponent<engine::RawImage>()) raw->SetTexture(icons[g]);
    }
}

void ExitCrossPromotion::ItemClicked(int index) {
    if (index < 0 || static_cast<size_t>(index) >= links.size()) return;
    CrossPromotion::OpenGameLink(links[static_cast<size_t>(index)]);
}

void ExitCrossPromotion::RefreshAppNames() {
    if (!appsHolder) return;
    for (int i = 0; i < appsHolder->childCount() && static_cast<size_t>(i) < filled_.size(); ++i) {
        const size_t g = static_cast<size_t>(i);
        // A cell hidden at creation stays hidden even if its game has a title in the new language.
        if (!filled_[g] || g >= games_.size()) continue;
        SetName(i, games_[g].Title(LanguageManager::selectedLanguage));
    }
}

}  // namespace game

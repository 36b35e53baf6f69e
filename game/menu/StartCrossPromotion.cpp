/*
 * Rotates a button through a list of games and opens the one on show when tapped. Awake splits the
 * catalogue into parallel lists of icons, names and links, then starts the repeating ChangeData.
 * Each run of it shows one entry and leaves that entry's link in currentLink, which Clicked opens.
 */
#include "game/menu/StartCrossPromotion.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/Unicode.h"
#include "engine/ui/Button.h"
#include "game/menu/CrossPromotion.h"
#include "game/state/LanguageManager.h"

namespace game {

const engine::ClassTable& StartCrossPromotion::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Method(kChangeData)
                                  .Method("Clicked", &StartCrossPromotion::Clicked)
                                  .Method("RefreshAppNames", &StartCrossPromotion::RefreshAppNames);
    return table;
}

void StartCrossPromotion::Awake() {
    // The button is the object's own, or the one it holds.
    engine::Button* button = gameObject()->GetComponent<engine::Button>();
    if (!button) button = gameObject()->GetComponentInChildren<engine::Button>(true);
    if (button) {
        // The listener checks this Ref on each tap, so a tap does nothing once it yields no
        // component.
        const engine::Ref<StartCrossPromotion> self(this);
        button->onClick().AddListener([self] {
            if (StartCrossPromotion* s = self.get()) s->Clicked();
        });
    }
    if (CrossPromotion* catalogue = CrossPromotion::Instance()) games_ = catalogue->crossPromotionData;
    // One pass fills all three lists, so a position means the same game in each; ChangeData checks
    // its index against appNames alone.
    for (const CrossPromotionData& game : games_) {
        icons.push_back(game.appIcon);
        appNames.push_back(game.Title(LanguageManager::selectedLanguage));
        links.push_back(game.link);
    }
    InvokeRepeating(kChangeData, 0, refreshDataTime);
}

void StartCrossPromotion::ChangeData() {
    // Nothing to rotate: the button keeps the look it has in the scene.
    if (appNames.empty()) return;
    // The index is public, so a value outside the list restarts the rotation at the first game.
    if (index < 0 || index >= static_cast<int>(appNames.size())) index = 0;
    const size_t i = static_cast<size_t>(index);
    if (currentText)
        currentText->SetText(currentText->gameObject()->CompareTag("UpperCase")
                                 ? engine::UpperCase(appNames[i], LanguageManager::selectedLanguage)
                                 : appNames[i]);
    if (currentIcon) currentIcon->SetTexture(icons[i]);
    currentLink = links[i];
    // From here index names the next game, not the one on show: with three games it runs 0, 1, 2,
    // 0.
    index = index + 1 >= static_cast<int>(appNames.size()) ? 0 : index + 1;
}

void StartCrossPromotion::Clicked() {
    engine::Log::Info("CLICKED: " + currentLink);
    // The link is empty until ChangeData has shown a game that has one.
    if (currentLink.empty()) return;
    CrossPromotion::OpenGameLink(currentLink);
}

void StartCrossPromotion::RefreshAppNames() {
    for (size_t i = 0; i < games_.size() && i < appNames.size(); ++i)
        appNames[i] = games_[i].Title(LanguageManager::selectedLanguage);
}

}  // namespace game

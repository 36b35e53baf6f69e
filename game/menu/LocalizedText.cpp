/*
 * Works out a label's words at each call, from the named text first, then the interface table, and
 * puts them on the Text component beside it. Nothing is cached.
 */
#include "game/menu/LocalizedText.h"

#include "engine/core/GameObject.h"
#include "engine/render/Text.h"
#include "game/state/LanguageManager.h"

namespace game {

std::string LocalizedText::Current() const {
    std::string text;
    if (source) {
        text = *source;
    } else if (interfaceEntry >= 0) {
        if (LanguageManager* language = LanguageManager::Instance()) {
            const auto& entries = language->interfaceEntries();
            if (static_cast<size_t>(interfaceEntry) < entries.size()) text = entries[static_cast<size_t>(interfaceEntry)];
        }
    }
    // No source, no manager and an index past the table all arrive here empty.
    return text.empty() ? fallback : text;
}

void LocalizedText::Refresh() {
    if (auto* label = gameObject()->GetComponent<engine::Text>()) label->SetText(Current());
}

}  // namespace game

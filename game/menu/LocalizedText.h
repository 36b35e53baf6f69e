#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

// A menu label beyond the menu controller's own holders (a screen's title, a pop-up's header, a
// switch's name): it names the interface text it shows, so that the menu's text refresh puts
// the selected language on it too. It sits on the label's object.
class LocalizedText : public engine::Component {
public:
    // One of LanguageManager's static texts, or else an entry of its interface table by index
    // (for the entries the manager keeps no named text for).
    const std::string* source = nullptr;
    int interfaceEntry = -1;
    // Shown while the source is empty (no language loaded).
    std::string fallback;

    // Sets the label's text again from the source.
    void Refresh();
    // The text the source holds now.
    std::string Current() const;
};

}  // namespace game

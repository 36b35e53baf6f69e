#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace game {

// The loading screen's tips in the selected language. It sits on the blackboard's object
// (GlobalVariables::globalVariables), where the loading scene and the language switch reach it.
//
// Tips are dealt like cards: each loading screen gets one not shown yet in the current cycle;
// once all are used up (or the language changes) the cycle starts again from the whole table.
// A language without a tips table, or with a damaged one, deals the empty text: the loading
// screen then shows no tip and goes on as usual.
class TipsManager : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    static constexpr std::string_view kTipsTable = "Tips/Tips_";
    // The tip that speaks of a phone's small screen; a tablet never shows it.
    static constexpr size_t kPhoneOnlyTip = 2;

    // The tips not yet shown in the current cycle.
    std::vector<std::string> tips;
    // The tip given last.
    std::string tip;

    // Loads the tips of LanguageManager::selectedLanguage; called again after a language change.
    void ParseTips();
    // A tip not yet shown in this cycle, drawn with the engine's random source; "" when the
    // language has none.
    std::string GetTip();

protected:
    void Start() override;
};

}  // namespace game

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/state/LanguageTexts.h"
#include "game/state/PreferenceKeys.h"

namespace game {

// The game's language: chosen from the stored choice or the device language, loaded from the
// built-in text tables ("Languages/Interface/Interface_<code>" and "Languages/Words/Language_<code>",
// JSON objects whose "xml" array holds the texts), and offered as named texts (the
// interface, in `texts`) and `words` (the hidden objects' names by translation index).
//
// A language is taken only as a whole: both tables must load and the interface table must be
// complete, else the game falls back to English, so a screen never mixes two languages and a
// bad stored code or a missing table can never leave the game without texts. The choice is
// stored only once its tables are in.
class LanguageManager : public engine::Component {
public:
    static constexpr int kInterfaceEntries = 116;  // entries 116 and on are not read
    static constexpr std::string_view kInterfaceTable = "Languages/Interface/Interface_";
    static constexpr std::string_view kWordsTable = "Languages/Words/Language_";
    static constexpr std::string_view kSelectedLanguageKey = prefs::kSelectedLanguage;

    // The language of the loaded texts; "en" until a language is loaded.
    static std::string selectedLanguage;

    // The cached manager of the loaded scenes, found on first use.
    static LanguageManager* Instance();

    // Switches to a language by its code (a language button binds one). False when neither that
    // language nor English could be loaded; the texts then stay as they were.
    bool ChangeLanguage(const std::string& newLanguage);

    // The hidden objects' names in the current language, by translation index.
    std::vector<std::string> words;

    // The raw interface entries in table order.
    const std::vector<std::string>& interfaceEntries() const { return interfaceContent; }

    // Process defaults, for tests: English code, every text empty, no cached instance.
    static void ResetStatics();

    // The interface texts of the loaded language.
    static LanguageTexts texts;

protected:
    void Awake() override;

private:
    void SetInterfaceWords();
    // Loads both tables of a language; nothing changes unless both are good.
    bool TryLoad(const std::string& code);

    std::vector<std::string> interfaceContent;
    static engine::Ref<LanguageManager> instance;
};

}  // namespace game

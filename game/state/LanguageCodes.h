#pragma once

#include <array>
#include <string>
#include <string_view>

namespace game {

// The game's fifteen languages and how a device language picks one.
class LanguageCodes {
public:
    static constexpr std::string_view kDefault = "en";
    static constexpr std::array<std::string_view, 15> kCodes = {"en", "da", "nl", "fi", "fr", "de", "in", "it",
                                                                "pt", "ru", "sr", "es", "sv", "tr", "uk"};

    static bool IsGameLanguage(std::string_view code);

    // The languages as the menu's language screen offers them: its buttons are named by the
    // English name and labelled with each language's own name, so a player finds their language
    // whatever the screen's language is.
    struct MenuLanguage {
        std::string_view code;
        std::string_view buttonName;
        std::string_view ownName;
    };
    static constexpr std::array<MenuLanguage, 15> kMenuOrder = {{
        {"en", "English", "English"},
        {"fr", "French", "Français"},
        {"de", "German", "Deutsch"},
        {"ru", "Russian", "Русский"},
        {"it", "Italian", "Italiano"},
        {"es", "Spanish", "Español"},
        {"pt", "Portuguese", "Português"},
        {"tr", "Turkish", "Türkçe"},
        {"nl", "Dutch", "Nederlands"},
        {"da", "Danish", "Dansk"},
        {"fi", "Finnish", "Suomi"},
        {"sv", "Swedish", "Svenska"},
        {"sr", "Serbian", "Српски"},
        {"in", "Indonesian", "Bahasa Indonesia"},
        {"uk", "Ukrainian", "Українська"},
    }};
    // The menu's entry of a code; none for a code the menu does not offer.
    static const MenuLanguage* InMenu(std::string_view code);

    // The game's code for a device language given as an ISO 639 code ("pt", "pt_BR", "pt-BR").
    // Indonesian comes as "id" on current systems and "in" on old ones; Serbo-Croatian is any of
    // Serbian, Croatian, Bosnian and the old joint code. Every other language plays in English.
    static std::string FromDeviceLanguage(std::string_view deviceLanguage);
};

}  // namespace game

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

    // The game's code for a device language given as an ISO 639 code ("pt", "pt_BR", "pt-BR").
    // Indonesian comes as "id" on current systems and "in" on old ones; Serbo-Croatian is any of
    // Serbian, Croatian, Bosnian and the old joint code. Every other language plays in English.
    static std::string FromDeviceLanguage(std::string_view deviceLanguage);
};

}  // namespace game

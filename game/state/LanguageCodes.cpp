/*
 * Checks and translates language codes by linear search through small constant tables, keeping no
 * state between calls. The device table has no English row: "en" reaches English through the same
 * fallback as an unknown language.
 */
#include "game/state/LanguageCodes.h"

#include <algorithm>

#include "engine/text/Unicode.h"

namespace game {

namespace {

struct DeviceLanguage {
    std::string_view iso;
    std::string_view code;
};

// Each code on the right must also stand in kCodes, or LanguageManager::ChangeLanguage would
// refuse it and use English.
constexpr DeviceLanguage kDeviceLanguages[] = {
    {"da", "da"}, {"nl", "nl"}, {"fi", "fi"}, {"fr", "fr"}, {"de", "de"}, {"id", "in"}, {"in", "in"},
    {"it", "it"}, {"pt", "pt"}, {"ru", "ru"}, {"sr", "sr"}, {"hr", "sr"}, {"bs", "sr"}, {"sh", "sr"},
    {"es", "es"}, {"sv", "sv"}, {"tr", "tr"}, {"uk", "uk"},
};

}  // namespace

bool LanguageCodes::IsGameLanguage(std::string_view code) {
    return std::find(kCodes.begin(), kCodes.end(), code) != kCodes.end();
}

const LanguageCodes::MenuLanguage* LanguageCodes::InMenu(std::string_view code) {
    for (const MenuLanguage& language : kMenuOrder)
        if (language.code == code) return &language;
    return nullptr;
}

std::string LanguageCodes::FromDeviceLanguage(std::string_view deviceLanguage) {
    // Only the language part counts: "pt_BR" and "pt-BR" are Portuguese.
    const size_t end = deviceLanguage.find_first_of("_-.@");
    // Without a separator, end is npos and substr keeps the whole string; an empty string matches
    // no row.
    const std::string language = engine::AsciiLower(deviceLanguage.substr(0, end));
    for (const DeviceLanguage& d : kDeviceLanguages)
        if (d.iso == language) return std::string(d.code);
    return std::string(kDefault);
}

}  // namespace game

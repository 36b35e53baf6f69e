/*
 * Reduces a locale name to its language by cutting at the first separator, then checks the
 * characters on both sides of the cut. Choose tries the preferred list first and skips names it
 * cannot read. The environment comes last, and its "en" fallback means that Choose has an answer
 * in every case.
 */
#include "engine/app/SystemLanguage.h"

namespace engine {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::optional<std::string> SystemLanguage::FromLocaleName(std::string_view locale) {
    const size_t end = locale.find_first_of("_-.@");
    const std::string_view language = locale.substr(0, end);
    if (language == "C" || language == "POSIX") return std::string("en");
    // Also guarantees the two characters that substr(2) below skips.
    if (language.size() != 2 || !IsAsciiLetter(language[0]) || !IsAsciiLetter(language[1])) return std::nullopt;
    // What follows the language must still look like a locale, not a sentence that happens to
    // start with two letters.
    for (char c : locale.substr(2))
        if (!(IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == '@'))
            return std::nullopt;
    return std::string{AsciiLower(language[0]), AsciiLower(language[1])};
}

std::string SystemLanguage::FromEnvironment(const Environment::Lookup& env) {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        auto value = env(variable);
        if (!value || value->empty()) continue;
        // The first variable set decides even if unreadable: LC_ALL="fil" with LANG="sr_RS" gives
        // "en", not "sr".
        return FromLocaleName(*value).value_or("en");
    }
    return "en";
}

std::string SystemLanguage::Choose(const std::vector<std::string>& preferred, const Environment::Lookup& env) {
    for (const auto& locale : preferred)
        if (auto language = FromLocaleName(locale)) return *language;
    return FromEnvironment(env);
}

}  // namespace engine

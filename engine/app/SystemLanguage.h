#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Environment.h"

namespace engine {

// The device's language as a two-letter ISO 639-1 code in lower case ("sr", "en"). Mapping it to
// one of the game's own languages is the game's business; this only reads what the system says.
class SystemLanguage {
public:
    // The language of one locale name: POSIX ("sr_RS.UTF-8", "sr_RS@latin", "de_DE.UTF-8@euro"),
    // BCP 47 ("pt-BR", "zh-Hans-CN") or a bare code ("en"). "C" and "POSIX" (with any codeset)
    // are English. None for an empty name, a language that is not two letters ("fil", "x"), or
    // anything else that is not a locale.
    static std::optional<std::string> FromLocaleName(std::string_view locale);

    // The POSIX precedence for messages: the first of LC_ALL, LC_MESSAGES and LANG that is set and
    // not empty decides; "en" when none is, or when that one is no locale we can read.
    static std::string FromEnvironment(const Environment::Lookup& env);

    // The first of the user's preferred locales (most preferred first, as a desktop reports
    // them) that names a language; else the environment.
    static std::string Choose(const std::vector<std::string>& preferred, const Environment::Lookup& env);
};

}  // namespace engine

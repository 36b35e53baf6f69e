/*
 * Checks how a two-letter language is found: first from a single locale name, then from the
 * environment's variables, then from a list of preferred locales with the environment as fallback.
 * The last test also reads the result through the app services. English is the answer when the
 * environment gives nothing usable.
 */
#include <gtest/gtest.h>

#include "engine/app/SystemLanguage.h"
#include "platform/headless/app/RecordingAppServices.h"

using namespace engine;

namespace {

struct LocaleCase {
    const char* locale;
    const char* language;  // nullptr: not a locale
};

TEST(SystemLanguageTest, LocaleNamesGiveTheirTwoLetterLanguage) {
    // Letter case is evened out for languages, so "DA_dk" gives "da", but the special name "C"
    // must be a capital: "c" is just one letter and is refused. Three-letter codes such as "fil"
    // are refused rather than cut to two, and a stray line break spoils an otherwise good name.
    const LocaleCase cases[] = {
        {"sr_RS.UTF-8", "sr"},   {"sr_RS@latin", "sr"},    {"de_DE.UTF-8@euro", "de"}, {"en_US", "en"},
        {"pt-BR", "pt"},         {"zh-Hans-CN", "zh"},     {"DA_dk", "da"},            {"tr", "tr"},
        {"C", "en"},             {"POSIX", "en"},          {"C.UTF-8", "en"},          {"C.utf8", "en"},
        {"", nullptr},           {"e", nullptr},           {"fil_PH", nullptr},        {"12_AB", nullptr},
        {"en US", nullptr},      {"sr_RS.UTF-8\n", nullptr}, {"ÿÿ", nullptr},         {"c", nullptr},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(std::string("'") + c.locale + "'");
        auto language = SystemLanguage::FromLocaleName(c.locale);
        if (c.language) {
            EXPECT_EQ(language, std::optional<std::string>(c.language));
        } else {
            EXPECT_EQ(language, std::nullopt);
        }
    }
}

struct EnvCase {
    std::map<std::string, std::string, std::less<>> env;
    const char* language;
};

TEST(SystemLanguageTest, TheEnvironmentFollowsThePosixOrderForMessages) {
    // LC_ALL wins over LC_MESSAGES, which wins over LANG. An empty value is passed over, but an
    // unreadable one still decides: "garbage value" gives "en" although LANG names Serbian.
    const EnvCase cases[] = {
        {{{"LANG", "sr_RS.UTF-8"}}, "sr"},
        {{{"LANG", "sr_RS.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}}, "de"},
        {{{"LANG", "sr_RS.UTF-8"}, {"LC_MESSAGES", "de_DE.UTF-8"}, {"LC_ALL", "fr_FR.UTF-8"}}, "fr"},
        {{{"LANG", "sr_RS.UTF-8"}, {"LC_ALL", ""}}, "sr"},  // an empty variable does not count
        {{{"LANG", "C"}}, "en"},
        {{{"LANG", "POSIX"}}, "en"},
        {{{"LC_ALL", "garbage value"}, {"LANG", "sr_RS"}}, "en"},  // the first one set decides
        {{}, "en"},
    };
    for (const EnvCase& c : cases) {
        SCOPED_TRACE(c.language);
        EXPECT_EQ(SystemLanguage::FromEnvironment(Environment::FromMap(c.env)), c.language);
    }
}

TEST(SystemLanguageTest, PreferredLocalesComeFirstAndUnreadableOnesAreSkipped) {
    auto env = Environment::FromMap({{"LANG", "sr_RS.UTF-8"}});
    EXPECT_EQ(SystemLanguage::Choose({"da_DK", "en_US"}, env), "da");
    // Unlike the environment's variables, an unreadable entry in this list gives way to the next
    // one: "fil" is skipped and "hr" is taken. When no entry can be read, the environment's "sr"
    // is used.
    EXPECT_EQ(SystemLanguage::Choose({"fil", "hr"}, env), "hr");
    EXPECT_EQ(SystemLanguage::Choose({}, env), "sr");
    EXPECT_EQ(SystemLanguage::Choose({"", "x"}, env), "sr");

    RecordingAppServices services(AppFolders("/d", "/c"), "com.kestrova.seekscape", env);
    EXPECT_EQ(services.SystemLanguage(), "sr");
    // Set after the first call, so the language must be worked out anew rather than remembered as
    // "sr".
    services.SetPreferredLocales({"ru_RU"});
    EXPECT_EQ(services.SystemLanguage(), "ru");
}

}  // namespace

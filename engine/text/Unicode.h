#pragma once

#include <string>
#include <string_view>

namespace engine {

// Case mapping of UTF-8 text by the rules of the game's selected language (not the device's),
// through ICU's full case mapping:
// - the Turkish and Azeri dotted i: "i" upper-cases to "İ" only when the language is "tr" or
//   "az"; elsewhere "i" -> "I" ("ı" -> "I" in every language);
// - "ß" becomes "SS" (the standard full mapping), not the capital "ẞ";
// - Greek drops its accents when upper-cased for "el", as Greek typesetting does;
// - Cyrillic, Latin-1 and Latin Extended letters map as expected ("çaj" -> "ÇAJ").
// `languageCode` is the game's code ("en", "tr", ...); a region part ("tr_TR", "tr-TR") is
// ignored, and anything that is not a language code maps by the language-neutral rules.
// Ill-formed UTF-8 comes out as U+FFFD, one per ill-formed sequence (see Utf8.h).
std::string UpperCase(std::string_view text, std::string_view languageCode);
std::string LowerCase(std::string_view text, std::string_view languageCode);

// The first code point upper-cased and the rest lower-cased, by the language's rules:
// "hAPPY" -> "Happy", "гРУСТНЫЙ" -> "Грустный".
std::string FirstUpperRestLower(std::string_view text, std::string_view languageCode);

// Only 'A'..'Z' and 'a'..'z' change; every other byte stays as it is, so UTF-8 stays intact.
// For identifiers and codes, never for text a player reads.
std::string AsciiLower(std::string_view text);
std::string AsciiUpper(std::string_view text);

}  // namespace engine

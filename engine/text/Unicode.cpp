/*
 * Changes letter case in two separate ways: by a language's rules through ICU, and by plain byte
 * loops for ASCII. The language-aware functions share one path, which repairs ill-formed UTF-8,
 * derives an ICU locale from the language code and maps the text. If the mapping cannot be done,
 * that path logs a warning and returns the repaired text with its case unchanged.
 */
#include "engine/text/Unicode.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/stringpiece.h>

#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// ICU's locale id for a game language code: the bare lower-case language subtag, or "" (the
// language-neutral root rules) for anything that does not look like one.
std::string LocaleFor(std::string_view languageCode) {
    std::string language;
    for (char c : languageCode) {
        // "tr_TR" stops at the '_' and gives "tr", and "EN" gives "en". A digit before the
        // separator, or a length other than two or three letters, gives the neutral "".
        if (c == '_' || c == '-') break;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c < 'a' || c > 'z') return "";
        language.push_back(c);
    }
    if (language.size() < 2 || language.size() > 3) return "";
    return language;
}

enum class Mapping { Upper, Lower };

std::string Map(std::string_view text, std::string_view languageCode, Mapping mapping) {
    // ICU would pass ill-formed bytes through; cleaning first keeps the output well-formed.
    const std::string clean = SanitizeUtf8(text);
    // ICU takes the length as a 32-bit signed number, so the casts below need this limit.
    if (clean.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        Log::Warning("Text too long to change its case; left as it is");
        return clean;
    }
    const std::string locale = LocaleFor(languageCode);
    std::string mapped;
    // The size is only a capacity hint; the mapped text may be longer or shorter than the source.
    icu::StringByteSink<std::string> sink(&mapped, static_cast<std::int32_t>(clean.size()));
    UErrorCode status = U_ZERO_ERROR;
    const icu::StringPiece source(clean.data(), static_cast<std::int32_t>(clean.size()));
    if (mapping == Mapping::Upper)
        icu::CaseMap::utf8ToUpper(locale.c_str(), 0, source, sink, nullptr, status);
    else
        icu::CaseMap::utf8ToLower(locale.c_str(), 0, source, sink, nullptr, status);
    if (U_FAILURE(status)) {
        Log::Warning(std::string("Case mapping failed: ") + u_errorName(status));
        return clean;
    }
    return mapped;
}

}  // namespace

std::string UpperCase(std::string_view text, std::string_view languageCode) {
    return Map(text, languageCode, Mapping::Upper);
}

std::string LowerCase(std::string_view text, std::string_view languageCode) {
    return Map(text, languageCode, Mapping::Lower);
}

std::string FirstUpperRestLower(std::string_view text, std::string_view languageCode) {
    if (text.empty()) return "";
    // The byte length of the first code point keeps the cut between characters: "гРУСТНЫЙ" is cut
    // after two bytes. The empty text has to be gone by now, because ReadCodePoint reads a first
    // byte.
    const std::size_t firstLength = ReadCodePoint(text).bytes.size();
    return Map(text.substr(0, firstLength), languageCode, Mapping::Upper) +
           Map(text.substr(firstLength), languageCode, Mapping::Lower);
}

std::string AsciiLower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return result;
}

std::string AsciiUpper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

}  // namespace engine

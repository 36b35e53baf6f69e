/*
 * Decodes and encodes UTF-8. ReadCodePoint makes every decoding decision; the functions that list,
 * count, check or repair code points loop over a range that calls it, so they agree on where each
 * sequence ends. EncodeUtf8 goes the other way and also supplies the bytes of the replacement
 * character.
 */
#include "engine/text/Utf8.h"

namespace engine {

namespace {

bool InRange(unsigned char byte, unsigned char low, unsigned char high) {
    return byte >= low && byte <= high;
}

}  // namespace

Utf8CodePoint ReadCodePoint(std::string_view text) {
    // The cast matters because char may be signed, and the range tests below compare values from
    // 0x80 up.
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {lead, text.substr(0, 1), true};

    // Table 3-7 of the Unicode standard: the length and the allowed range of the second byte
    // follow from the lead byte; every later byte is 80..BF.
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    char32_t value = 0;
    if (InRange(lead, 0xC2, 0xDF)) {
        length = 2;
        // The mask drops the length marker and keeps the lead byte's own bits: five here, four in
        // a three-byte form, three in a four-byte form.
        value = lead & 0x1Fu;
    } else if (InRange(lead, 0xE0, 0xEF)) {
        length = 3;
        value = lead & 0x0Fu;
        if (lead == 0xE0) secondLow = 0xA0;   // overlong
        if (lead == 0xED) secondHigh = 0x9F;  // surrogates
    } else if (InRange(lead, 0xF0, 0xF4)) {
        length = 4;
        value = lead & 0x07u;
        if (lead == 0xF0) secondLow = 0x90;   // overlong
        if (lead == 0xF4) secondHigh = 0x8F;  // past U+10FFFF
    } else {
        // Taking one byte, not none, lets the caller move on and try again at the next byte.
        return {kReplacementCharacter, text.substr(0, 1), false};
    }

    for (std::size_t i = 1; i < length; ++i) {
        if (i >= text.size()) return {kReplacementCharacter, text.substr(0, i), false};
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool fits = i == 1 ? InRange(byte, secondLow, secondHigh) : InRange(byte, 0x80, 0xBF);
        // Only the bytes accepted so far are taken. The one that did not fit stays for the next
        // read, since it may start a valid character.
        if (!fits) return {kReplacementCharacter, text.substr(0, i), false};
        // Each later byte adds six bits. For E2 82 AC the value goes from 2 to 0x82 to 0x20AC.
        value = (value << 6) | (byte & 0x3Fu);
    }
    return {value, text.substr(0, length), true};
}

std::string EncodeUtf8(char32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        codePoint = kReplacementCharacter;
    std::string bytes;
    if (codePoint < 0x80) {
        bytes.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        // Two bytes hold 5 + 6 bits, hence the limit 0x800; three hold 4 + 6 + 6, hence 0x10000.
        // U+00E9 gives C3 A9.
        bytes.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        bytes.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        bytes.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        bytes.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        bytes.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        bytes.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        bytes.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
    return bytes;
}

std::vector<std::string> CodePoints(std::string_view text) {
    std::vector<std::string> result;
    for (const Utf8CodePoint& c : Utf8CodePoints(text))
        result.push_back(c.valid ? std::string(c.bytes) : EncodeUtf8(kReplacementCharacter));
    return result;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string result;
    for (const Utf8CodePoint& c : Utf8CodePoints(text)) result.push_back(c.value);
    return result;
}

std::size_t CodePointCount(std::string_view text) {
    std::size_t count = 0;
    const Utf8CodePoints range(text);
    for (auto it = range.begin(); it != range.end(); ++it) ++count;
    return count;
}

bool IsValidUtf8(std::string_view text) {
    // The flag decides, not the value: a U+FFFD properly written in the text has the same value as
    // a replacement but is well-formed.
    for (const Utf8CodePoint& c : Utf8CodePoints(text))
        if (!c.valid) return false;
    return true;
}

std::string SanitizeUtf8(std::string_view text) {
    std::string result;
    // Only a first estimate, since one stray byte grows into the three bytes of U+FFFD.
    result.reserve(text.size());
    for (const Utf8CodePoint& c : Utf8CodePoints(text)) {
        if (c.valid)
            result.append(c.bytes);
        else
            result.append(EncodeUtf8(kReplacementCharacter));
    }
    return result;
}

}  // namespace engine

/*
 * Turns numbers into text and back with std::from_chars, std::to_chars and hand-written digit
 * loops, none of which consult a locale. The public parsers pick a type for one of two templates,
 * which give no value unless the entire text was used. The float and double formatters share a
 * template that asks for the shortest round-trip digits and lays them out again. No state is kept
 * between calls.
 */
#include "engine/text/Numbers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

template <typename Int>
std::optional<Int> ParseSigned(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Catches a lone sign as well as empty text; the loop below would turn either into 0.
    if (text.empty()) return std::nullopt;
    // Accumulate towards the negative side, which holds one more value than the positive one.
    constexpr Int lowest = std::numeric_limits<Int>::min();
    Int value = 0;
    for (char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        Int digit = static_cast<Int>(c - '0');
        // Tested before multiplying, because signed overflow is undefined. For 32 bits and digit 8
        // the limit is -2147483640 / 10 = -214748364, so "214748364" followed by 8 still fits. For
        // digit 9 the division truncates to -214748363 and the same prefix is rejected.
        if (value < (lowest + digit) / 10) return std::nullopt;
        value = static_cast<Int>(value * 10 - digit);
    }
    if (negative) return value;
    // The lowest value has no positive counterpart: "2147483648" arrives here as -2147483648, and
    // negating that would overflow.
    if (value == lowest) return std::nullopt;
    return static_cast<Int>(-value);
}

template <typename Float>
std::optional<Float> ParseReal(std::string_view text) {
    // std::from_chars does not accept a leading '+', so the sign is taken off here and applied to
    // the result at the end.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // std::from_chars takes a '-' and "inf"/"nan" by itself; demanding a digit or '.' here keeps
    // out a second sign and the non-finite words.
    if (text.empty() || !(IsDigit(text.front()) || text.front() == '.')) return std::nullopt;
    Float value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // std::from_chars stops without an error at the first character it cannot use: "2,5" gives 2
    // with `stop` at the comma, so only the comparison with `end` rejects it.
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

// C#'s default form switches to an exponent past this many integer digits, unless the shortest
// round-trip digits are more.
template <typename Float>
constexpr int kGeneralPrecision = sizeof(Float) == sizeof(float) ? 7 : 15;

template <typename Float>
std::string FormatReal(Float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0";

    // The shortest round-trip digits, in scientific form: "-5.89e+01".
    std::array<char, 64> buffer{};
    auto [stop, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::scientific);
    if (error != std::errc()) return "NaN";
    std::string_view scientific(buffer.data(), static_cast<std::size_t>(stop - buffer.data()));

    bool negative = scientific.front() == '-';
    if (negative) scientific.remove_prefix(1);
    // "5.89e+01" becomes the digits "589" and the exponent 1. The '+' has to go before the
    // exponent is read, or std::from_chars would fail and leave it at 0.
    std::size_t e = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, e))
        if (c != '.') digits.push_back(c);
    int exponent = 0;
    std::string_view exponentText = scientific.substr(e + 1);
    if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    const int digitCount = static_cast<int>(digits.size());
    const int integerDigits = exponent + 1;  // digits before the decimal point
    std::string text = negative ? "-" : "";
    // 58.9 has 2 integer digits out of 3 and takes the last branch. 0.0001 has -3, which writes
    // "0.", three zeros and "1"; 0.00001 has -4 and becomes "1E-05". As a float, 1e7 has 8 integer
    // digits against a limit of 7 and becomes "1E+07".
    if (integerDigits > std::max(digitCount, kGeneralPrecision<Float>) || integerDigits < -3) {
        text.push_back(digits.front());
        if (digitCount > 1) {
            text.push_back('.');
            text.append(digits, 1);
        }
        text.append(exponent < 0 ? "E-" : "E+");
        std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
        if (magnitude.size() < 2) text.push_back('0');
        text.append(magnitude);
    } else if (integerDigits <= 0) {
        text.append("0.");
        text.append(static_cast<std::size_t>(-integerDigits), '0');
        text.append(digits);
    } else if (integerDigits >= digitCount) {
        text.append(digits);
        text.append(static_cast<std::size_t>(integerDigits - digitCount), '0');
    } else {
        text.append(digits, 0, static_cast<std::size_t>(integerDigits));
        text.push_back('.');
        text.append(digits, static_cast<std::size_t>(integerDigits));
    }
    return text;
}

}  // namespace

std::optional<std::int32_t> ParseInt(std::string_view text) {
    return ParseSigned<std::int32_t>(text);
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
    return ParseSigned<std::int64_t>(text);
}

std::optional<float> ParseFloat(std::string_view text) {
    return ParseReal<float>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
    return ParseReal<double>(text);
}

std::string FormatInt(std::int64_t value) {
    std::array<char, 24> buffer{};
    auto [stop, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    (void)error;  // 24 characters hold any 64-bit value
    return std::string(buffer.data(), stop);
}

std::string PadInt(std::int64_t value, int width) {
    // Working on the text avoids negating the lowest 64-bit value. The sign comes off so that the
    // zeros go between it and the digits, and it does not count towards `width`.
    std::string digits = FormatInt(value);
    bool negative = value < 0;
    if (negative) digits.erase(0, 1);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

std::string FormatFloat(float value) {
    return FormatReal(value);
}

std::string FormatDouble(double value) {
    return FormatReal(value);
}

}  // namespace engine

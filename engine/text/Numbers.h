#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Number parsing and formatting that never depends on the C or C++ locale: configuration files,
// save files and downloaded catalogues always write "2.5", whatever the player's device uses.

// An optional '+' or '-' followed by ASCII decimal digits, nothing else: no blanks on either
// side, no thousands separators, no trailing junk ("123456x9"). Values outside the type's range
// are rejected rather than clamped.
std::optional<std::int32_t> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);

// An optional sign, then decimal digits with an optional '.' fraction and an optional exponent
// ("2.5", "-0.75", ".5", "1e3"). Blanks, a ',' decimal separator, "inf", "nan", hexadecimal and
// values that do not fit the type are rejected.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

// Plain decimal: "-42".
std::string FormatInt(std::int64_t value);

// Decimal with leading zeros up to `width` digits, for clock fields: PadInt(5, 2) == "05",
// PadInt(125, 2) == "125", PadInt(-5, 2) == "-05".
std::string PadInt(std::int64_t value, int width);

// The shortest text that reads back as the same value, in the form C# gives a float or double
// by default: whole values without a fraction ("58"), "58.9", "0.1", "-3.5". Exponent form
// ("1E+07", "1.5E-05", "3.4028235E+38") once the value has more integer digits than
// max(7, its significant digits) for a float (15 for a double), or is below 0.0001.
// Negative zero prints "0"; the non-finite values print "NaN", "Infinity", "-Infinity".
std::string FormatFloat(float value);
std::string FormatDouble(double value);

}  // namespace engine

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Reading the texts that the native plug-in sends. The plug-in is outside the game, so every
// reader here says "none" for a text it cannot use and the handler then changes nothing.
class NativeMessageText {
public:
    // "Ready#6": the status and a whole-number field after the first "#". None without "#", with
    // an empty status, or when the number field is not a whole number. Fields after the second
    // are ignored.
    struct StatusAndNumber {
        std::string status;
        std::string number;  // as sent, known to read as a whole number
        int value = 0;
    };
    static std::optional<StatusAndNumber> ReadStatusAndNumber(std::string_view text);

    // The fields of a "#"-joined text when it has at least `count` of them.
    static std::optional<std::vector<std::string>> ReadFields(std::string_view text, size_t count);

    // The app's version code as the plug-in reports it: a text shorter than 5 characters is the
    // number itself, kept to its last three digits (the remainder by 1000, with the number's
    // sign); from 8 characters on, the two characters at positions 6 and 7 (from 0) are the
    // number. Texts of 5 to 7 characters and anything that does not read as a number are
    // rejected.
    static std::optional<int> ReadVersionCode(std::string_view text);
};

}  // namespace game

/*
 * Splits plug-in texts at "#" and parses their numbers, turning text that does not fit into an
 * empty result.
 */
#include "game/state/NativeMessageText.h"

#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"

namespace game {

// Asking for two fields makes both indexes below valid; "Ready#6#x" gives "Ready", "6" and 6.
std::optional<NativeMessageText::StatusAndNumber> NativeMessageText::ReadStatusAndNumber(std::string_view text) {
    const auto fields = ReadFields(text, 2);
    if (!fields || (*fields)[0].empty()) return std::nullopt;
    const auto value = engine::ParseInt((*fields)[1]);
    if (!value) return std::nullopt;
    return StatusAndNumber{(*fields)[0], (*fields)[1], *value};
}

std::optional<std::vector<std::string>> NativeMessageText::ReadFields(std::string_view text, size_t count) {
    auto fields = engine::Split(text, '#');
    if (fields.size() < count) return std::nullopt;
    return fields;
}

std::optional<int> NativeMessageText::ReadVersionCode(std::string_view text) {
    if (text.size() < 5) {
        const auto value = engine::ParseInt(text);
        if (!value) return std::nullopt;
        return *value % 1000;
    }
    // Positions 6 and 7 must both exist before the cut: "10203045" gives 45.
    if (text.size() < 8) return std::nullopt;
    return engine::ParseInt(text.substr(6, 2));
}

}  // namespace game

#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Random.h"

namespace game {

// The scrambled names of Scrambled Words. Every word of a name keeps its place and its length
// and every space stays where it was; only the letters inside each word change places. The
// letters show in one case, upper-cased by the rules of the game's language, so no capital
// gives away where a word begins: "red apple" can give "ERD PLAPE".
// Letters are Unicode code points, never bytes, so "čaša" shuffles as four letters.
class Anagram {
public:
    // Picks a whole number in [0, count - 1]: the index of the next letter to take.
    using IndexPicker = std::function<int(int count)>;

    // How many times a draw may come out as the name before the game stops drawing. A name that
    // can differ at all comes out different within a few draws; the cap only guards against a
    // picker that keeps repeating itself.
    static constexpr int kMaxDraws = 64;

    // One shuffle of `name`, which may come out equal to it.
    static std::string Scramble(std::string_view name, std::string_view languageCode, const IndexPicker& pick);
    static std::string Scramble(std::string_view name, std::string_view languageCode,
                                engine::Random& random = engine::Random::Shared());

    // Whether any shuffle can differ from the name in the anagram's case. It cannot when every
    // word is empty or one letter repeated (once or more): "A", "aA", "7", "  ".
    static bool CanDiffer(std::string_view name, std::string_view languageCode);

    // A scrambled form that differs from the upper-cased name whenever one exists: shuffles are
    // drawn until one differs, at most kMaxDraws times; after that the first word that can
    // change is turned by one letter ("Cat" -> "ATC"), which always differs. A name that cannot
    // differ comes back upper-cased at once; the caller shows it as it is.
    static std::string Draw(std::string_view name, std::string_view languageCode, const IndexPicker& pick);
    static std::string Draw(std::string_view name, std::string_view languageCode,
                            engine::Random& random = engine::Random::Shared());
};

}  // namespace game

#include "game/play/Anagram.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/text/Unicode.h"
#include "engine/text/Utf8.h"

namespace game {
namespace {

using Letters = std::vector<std::string>;

// The words of a name split at every space; consecutive spaces give empty words.
std::vector<std::string_view> Words(std::string_view name) {
    std::vector<std::string_view> words;
    size_t start = 0;
    while (true) {
        const size_t space = name.find(' ', start);
        if (space == std::string_view::npos) {
            words.push_back(name.substr(start));
            return words;
        }
        words.push_back(name.substr(start, space - start));
        start = space + 1;
    }
}

// A word's letters as the shuffle takes them: all in one case, upper (which may give more
// letters than the word has, "ß" -> "SS"), so that no capital tells where the word begins.
Letters ShuffleLetters(std::string_view word, std::string_view languageCode) {
    return engine::CodePoints(engine::UpperCase(word, languageCode));
}

std::string Join(const Letters& letters) {
    std::string out;
    for (const std::string& l : letters) out += l;
    return out;
}

// Whether some arrangement of a word's letters differs from the word as it shows in one case:
// unless they are all one letter.
bool WordCanDiffer(std::string_view word, std::string_view languageCode) {
    const Letters letters = ShuffleLetters(word, languageCode);
    return std::any_of(letters.begin(), letters.end(), [&](const std::string& l) { return l != letters.front(); });
}

}  // namespace

std::string Anagram::Scramble(std::string_view name, std::string_view languageCode, const IndexPicker& pick) {
    const std::vector<std::string_view> words = Words(name);
    std::string result;
    for (size_t w = 0; w < words.size(); ++w) {
        Letters remaining = ShuffleLetters(words[w], languageCode);
        while (!remaining.empty()) {
            const int count = static_cast<int>(remaining.size());
            // A picker out of range is clamped rather than trusted.
            const int index = std::clamp(pick(count), 0, count - 1);
            result += remaining[static_cast<size_t>(index)];
            remaining.erase(remaining.begin() + index);
        }
        if (w + 1 < words.size()) result += ' ';
    }
    return result;
}

std::string Anagram::Scramble(std::string_view name, std::string_view languageCode, engine::Random& random) {
    return Scramble(name, languageCode, [&random](int count) { return random.Below(count); });
}

bool Anagram::CanDiffer(std::string_view name, std::string_view languageCode) {
    for (std::string_view word : Words(name))
        if (WordCanDiffer(word, languageCode)) return true;
    return false;
}

std::string Anagram::Draw(std::string_view name, std::string_view languageCode, const IndexPicker& pick) {
    // The answer in the anagram's case: a draw equal to it gives the name away.
    const std::string answer = engine::UpperCase(name, languageCode);
    if (!CanDiffer(name, languageCode)) return answer;
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        std::string scrambled = Scramble(name, languageCode, pick);
        if (scrambled != answer) return scrambled;
    }
    // The fallback: every word keeps its letters in order, and the first word that can change
    // is turned by one letter; a word whose letters are not all the same never equals itself
    // turned by one.
    const std::vector<std::string_view> words = Words(name);
    std::string result;
    bool turned = false;
    for (size_t w = 0; w < words.size(); ++w) {
        Letters letters = ShuffleLetters(words[w], languageCode);
        if (!turned && WordCanDiffer(words[w], languageCode)) {
            std::rotate(letters.begin(), letters.begin() + 1, letters.end());
            turned = true;
        }
        result += Join(letters);
        if (w + 1 < words.size()) result += ' ';
    }
    return result;
}

std::string Anagram::Draw(std::string_view name, std::string_view languageCode, engine::Random& random) {
    return Draw(name, languageCode, [&random](int count) { return random.Below(count); });
}

}  // namespace game

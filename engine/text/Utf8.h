#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// UTF-8 decoding for letter-by-letter work (typing text out, shuffling an anagram's letters).
//
// Text from outside may be ill-formed. Each ill-formed sequence is read as one U+FFFD, using
// the Unicode "maximal subpart" rule that ICU and browsers follow: a stray byte is one
// replacement, and so is a sequence that starts well but is cut short ("\xE2\x82" then 'a' is
// U+FFFD then 'a'). Overlong forms, surrogates and values above U+10FFFF are ill-formed.
// Nothing here reads past the end of the text.

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

struct Utf8CodePoint {
    char32_t value = 0;     // kReplacementCharacter for an ill-formed sequence
    std::string_view bytes;  // the bytes read, as they stand in the text
    bool valid = true;
};

// Reads the code point at the start of `text`, which must not be empty.
Utf8CodePoint ReadCodePoint(std::string_view text);

// The UTF-8 form of a code point; surrogates and values past U+10FFFF give U+FFFD's form.
std::string EncodeUtf8(char32_t codePoint);

// Each code point as its own UTF-8 text; ill-formed sequences become "\uFFFD".
std::vector<std::string> CodePoints(std::string_view text);
std::u32string DecodeUtf8(std::string_view text);
std::size_t CodePointCount(std::string_view text);

bool IsValidUtf8(std::string_view text);
// The text with every ill-formed sequence replaced by U+FFFD; well-formed text is unchanged.
std::string SanitizeUtf8(std::string_view text);

// A range over the code points of a text: for (Utf8CodePoint c : Utf8CodePoints(text)).
// It views the text and must not outlive it.
class Utf8CodePoints {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Utf8CodePoint;
        using difference_type = std::ptrdiff_t;
        using pointer = const Utf8CodePoint*;
        using reference = const Utf8CodePoint&;

        Iterator() = default;
        reference operator*() const { return current; }
        pointer operator->() const { return &current; }
        Iterator& operator++() {
            rest.remove_prefix(current.bytes.size());
            Load();
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const {
            return rest.data() == other.rest.data() && rest.size() == other.rest.size();
        }

    private:
        friend class Utf8CodePoints;
        explicit Iterator(std::string_view text) : rest(text) { Load(); }
        void Load() { current = rest.empty() ? Utf8CodePoint{} : ReadCodePoint(rest); }

        std::string_view rest;
        Utf8CodePoint current;
    };

    explicit Utf8CodePoints(std::string_view text) : text(text) {}
    Iterator begin() const { return Iterator(text); }
    Iterator end() const { return Iterator(text.substr(text.size())); }

private:
    std::string_view text;
};

}  // namespace engine

#pragma once

#include <string>
#include <string_view>

namespace engine {

// Which links the game may hand to the system: web pages ("https", "http") and the store
// ("market"). Everything else, a "javascript:" or "file:" link from a downloaded catalogue
// included, is refused, so content from outside can never make the desktop open a local file
// or run something.
class LinkPolicy {
public:
    static constexpr size_t kMaxLength = 4096;

    // True for a link that may be opened. The link is taken exactly as given: no trimming, no
    // white space or control characters anywhere, a scheme on the allow-list (letter case
    // ignored, as schemes are case-insensitive) followed by "//" and a non-empty host part.
    static bool IsAllowed(std::string_view url, std::string* reason = nullptr);

    // The scheme in lower case; "" when the link has none.
    static std::string Scheme(std::string_view url);
};

}  // namespace engine

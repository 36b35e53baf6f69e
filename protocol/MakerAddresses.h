#pragma once

#include <string_view>

// The maker's own pages as a fresh build links to them. The game starts with these, and the
// desktop's settings file starts from them too, so the two never disagree until a player edits
// the file.
namespace protocol::MakerAddresses {

inline constexpr std::string_view socialPageUrl = "https://social.kestrova.example/seekscape";
inline constexpr std::string_view webSiteUrl = "https://kestrova.example/";
inline constexpr std::string_view privacyPolicyUrl = "https://kestrova.example/privacy";

}  // namespace protocol::MakerAddresses

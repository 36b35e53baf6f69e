#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace engine {

// The size a PNG or JPEG says it has, read from its header before anything is decoded, so that a
// picture asking for more memory than the game would ever give one is refused unread. False, with
// the reason, for anything else and for a header that is cut short.
bool PeekPictureSize(std::span<const std::uint8_t> bytes, std::uint32_t& width, std::uint32_t& height,
                     std::string& error);

}  // namespace engine

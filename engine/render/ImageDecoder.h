#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows from the top, 4 bytes a pixel, straight alpha
};

// Turns PNG or JPEG bytes into pixels. The SDL backend installs one made with SDL_image; tests
// may install their own. Implementations never crash on damaged bytes: they report false with
// the reason. Decode may run on several threads at once (pictures are decoded in parallel ahead
// of a level), so it keeps no state between calls.
class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;
    virtual bool Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error) = 0;

    // The decoder textures use; none until a backend installs one.
    static ImageDecoder* Current();
    static void SetCurrent(ImageDecoder* decoder);
};

}  // namespace engine

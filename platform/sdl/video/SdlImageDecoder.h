#pragma once

#include "engine/render/ImageDecoder.h"

namespace engine {

// PNG and JPEG decoding with SDL_image, into straight-alpha RGBA. The picture's size is read
// and checked before its pixels are converted, so a damaged or hostile file cannot make it
// allocate more than a picture of the largest accepted size.
class SdlImageDecoder : public ImageDecoder {
public:
    bool Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error) override;

    // Makes the process-wide decoder the current one, if none is installed yet.
    static void Install();
    static SdlImageDecoder& Shared();
};

}  // namespace engine

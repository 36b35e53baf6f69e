#pragma once

#include <algorithm>
#include <cstdlib>

#include "platform/sdl/video/SdlRenderer.h"

namespace testing_support {

// How far two pictures of one size are apart, to the eye: the mean of every colour channel's
// difference, the share of pixels with a channel off by more than 40, and the share of pixels of
// `b` that are more than near black (so that two empty frames do not pass as the same picture).
struct PictureDifference {
    double mean = 255;
    double farShare = 1;
    double litShare = 0;

    static PictureDifference Of(const engine::SdlRenderer::Pixels& a, const engine::SdlRenderer::Pixels& b) {
        PictureDifference d;
        if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size() || a.rgba.empty()) return d;
        size_t far = 0, lit = 0;
        double sum = 0;
        for (size_t i = 0; i < a.rgba.size(); i += 4) {
            int worst = 0;
            for (size_t k = 0; k < 3; ++k) {
                const int diff = std::abs(int(a.rgba[i + k]) - int(b.rgba[i + k]));
                sum += diff;
                worst = std::max(worst, diff);
            }
            far += worst > 40;
            lit += b.rgba[i] + b.rgba[i + 1] + b.rgba[i + 2] > 60;
        }
        const double pixels = static_cast<double>(a.rgba.size() / 4);
        d.mean = sum / (pixels * 3);
        d.farShare = static_cast<double>(far) / pixels;
        d.litShare = static_cast<double>(lit) / pixels;
        return d;
    }
};

}  // namespace testing_support

#pragma once

#include "engine/plugin/NativeAd.h"

namespace desktop {

// The ad the stand-in serves in its success mode: built-in resource names (under assets/, no
// extension) and plain texts. The pictures may be missing; the ad cell hides what it cannot load.
class SampleNativeAd {
public:
    static engine::NativeAd Make();
};

}  // namespace desktop

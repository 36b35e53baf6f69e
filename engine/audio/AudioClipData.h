#pragma once

namespace engine {

// The samples of a clip, in whatever form the backend that decoded them plays. The engine only
// carries them; a clip with none is silent but keeps its length, so game logic runs the same.
class AudioClipData {
public:
    AudioClipData() = default;
    AudioClipData(const AudioClipData&) = delete;
    AudioClipData& operator=(const AudioClipData&) = delete;
    virtual ~AudioClipData() = default;
};

}  // namespace engine

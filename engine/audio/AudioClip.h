#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClipData.h"

namespace engine {

// A sound: its name, its length and the samples the backend decoded. Clips are shared between
// sources (and between the scenes that hold them), so they travel as shared pointers.
//
// A clip may also wait for its first play to be decoded (the game's forty effects, most of which
// a run never plays): its length is read from the file's header at once, so the game's timing is
// the same, and the samples are decoded by the backend that first asks for them.
class AudioClip {
public:
    AudioClip(std::string name, double lengthSeconds, std::shared_ptr<AudioClipData> data = nullptr);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    // Seconds at pitch 1.
    double length() const { return length_; }
    // Decodes a clip that waited for its first play.
    AudioClipData* data() const;
    bool hasSamples() const { return data() != nullptr; }
    // Not decoded yet: it waits for its first play.
    bool awaitsFirstPlay() const { return !pendingFile_.empty(); }

    // Decoded by the current backend (OGG or WAV). With no backend the clip is silent, its length
    // read from the file's header. None (and a warning) for a file that is missing or damaged.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // The same for a clip held in memory (a bundle entry).
    static std::shared_ptr<AudioClip> Load(std::string name, std::span<const std::uint8_t> bytes);
    // As Load, for a clip that may wait for its first play, as the backend chooses. A file that
    // reads but does not decode is found out then: one warning, and the clip stays silent.
    static std::shared_ptr<AudioClip> LoadWhenPlayed(const std::string& path);
    // A clip of that length whose file the current backend decodes when the clip first plays.
    static std::shared_ptr<AudioClip> Deferred(std::string name, double lengthSeconds, std::string path);
    // A silent clip of a given length.
    static std::shared_ptr<AudioClip> Silent(std::string name, double lengthSeconds);

private:
    std::string name_;
    double length_;
    mutable std::shared_ptr<AudioClipData> data_;
    mutable std::string pendingFile_;  // decoded on first use when set
};

}  // namespace engine

#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/AudioClipData.h"

namespace engine {

// A sound: its name, its length and the samples the backend decoded. Clips are shared between
// sources (and between the scenes that hold them), so they travel as shared pointers.
class AudioClip {
public:
    AudioClip(std::string name, double lengthSeconds, std::shared_ptr<AudioClipData> data = nullptr);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    // Seconds at pitch 1.
    double length() const { return length_; }
    AudioClipData* data() const { return data_.get(); }
    bool hasSamples() const { return data_ != nullptr; }

    // Decoded by the current backend (OGG or WAV). With no backend the clip is silent, its length
    // read from the file's header. None (and a warning) for a file that is missing or damaged.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    // The same for a clip held in memory (a bundle entry).
    static std::shared_ptr<AudioClip> Load(std::string name, std::span<const std::uint8_t> bytes);
    // A silent clip of a given length.
    static std::shared_ptr<AudioClip> Silent(std::string name, double lengthSeconds);

private:
    std::string name_;
    double length_;
    std::shared_ptr<AudioClipData> data_;
};

}  // namespace engine

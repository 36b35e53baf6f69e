/*
 * Makes clips by handing the load to the current backend or, without one, by probing the length
 * for a silent clip. A deferred clip keeps only its path until data() is first called with a
 * backend present. That call decodes the file into a second clip and takes over its samples, so
 * the name and length stay those given at creation.
 */
#include "engine/audio/AudioClip.h"

#include <filesystem>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioFileProbe.h"
#include "engine/core/Log.h"

namespace engine {

// A negative or NaN length fails the comparison and becomes 0.
AudioClip::AudioClip(std::string name, double lengthSeconds, std::shared_ptr<AudioClipData> data)
    : name_(std::move(name)), length_(lengthSeconds > 0 ? lengthSeconds : 0), data_(std::move(data)) {}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    if (AudioBackend* backend = AudioBackend::Current()) return backend->LoadClipFile(path);
    auto length = AudioFileProbe::LengthOfFile(path);
    if (!length) {
        Log::Warning("Audio clip '" + path + "' is missing or not a sound we read");
        return nullptr;
    }
    return Silent(std::filesystem::path(path).stem().string(), *length);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string name, std::span<const std::uint8_t> bytes) {
    if (AudioBackend* backend = AudioBackend::Current()) return backend->LoadClipBytes(std::move(name), bytes);
    auto length = AudioFileProbe::LengthSeconds(bytes);
    if (!length) {
        Log::Warning("Audio clip '" + name + "' is not a sound we read");
        return nullptr;
    }
    return Silent(std::move(name), *length);
}

std::shared_ptr<AudioClip> AudioClip::LoadWhenPlayed(const std::string& path) {
    if (AudioBackend* backend = AudioBackend::Current()) return backend->LoadClipFileWhenPlayed(path);
    // The clip made here stays silent: it holds no path for a later backend to decode.
    return Load(path);
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, double lengthSeconds, std::string path) {
    auto clip = std::make_shared<AudioClip>(std::move(name), lengthSeconds);
    clip->pendingFile_ = std::move(path);
    return clip;
}

AudioClipData* AudioClip::data() const {
    if (!pendingFile_.empty()) {
        // Without a backend nothing plays the clip: the first one that does decodes it.
        AudioBackend* backend = AudioBackend::Current();
        if (!backend) return nullptr;
        // The path is given up before decoding, so a file that fails is tried once and data()
        // returns null from then on.
        const std::string file = std::move(pendingFile_);
        pendingFile_.clear();
        if (auto decoded = backend->LoadClipFile(file)) data_ = decoded->data_;
    }
    return data_.get();
}

std::shared_ptr<AudioClip> AudioClip::Silent(std::string name, double lengthSeconds) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds);
}

}  // namespace engine

#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefab/Prefab.h"
#include "engine/render/Texture.h"

namespace engine {

// Decodes the pictures a description names on a few worker threads, ahead of building it, into
// the cache of decoded pictures its files keep (the one PictureFiles reads): building then finds
// them decoded instead of decoding them one after the other on the main thread. The workers see
// only the bytes read for them and the image decoder; the cache is filled on the thread that
// calls Finish.
class PictureDecoding {
public:
    // Workers at most: the pictures of a place are a background and a few dozen small ones.
    static constexpr int kMaxWorkers = 4;

    // Starts decoding those of `files` that `assets` has not decoded yet. Their bytes are read
    // here, on the calling thread, since a bundle's archive is not read from two threads.
    // `workers` 0 takes what the machine has, up to kMaxWorkers.
    static std::unique_ptr<PictureDecoding> Start(std::shared_ptr<PrefabAssets> assets,
                                                  const std::vector<std::string>& files, int workers = 0);

    // Stops the workers after the picture each is on and waits for them: a shut-down mid-load
    // leaves no thread behind. Nothing goes into the cache.
    ~PictureDecoding();
    PictureDecoding(const PictureDecoding&) = delete;
    PictureDecoding& operator=(const PictureDecoding&) = delete;

    // Whether every picture is decoded (or found unreadable), so that Finish will not wait.
    bool done() const { return handedOver_ || finished_.load() == jobs_.size(); }
    // Waits for the rest, then puts each picture decoded into the cache. A missing, damaged or
    // oversized file is left out, for building to report in its usual words and do without.
    // Further calls do nothing.
    void Finish();

private:
    struct Job {
        std::string file;
        std::string bytes;
        std::shared_ptr<Texture> texture;
        bool tried = false;
    };

    PictureDecoding() = default;
    void Work();
    static void Decode(Job& job);
    void Join();

    std::shared_ptr<PrefabAssets> assets_;
    std::vector<Job> jobs_;
    std::atomic<size_t> next_{0};
    std::atomic<size_t> finished_{0};
    std::atomic<bool> stop_{false};
    std::vector<std::thread> workers_;
    bool handedOver_ = false;
};

}  // namespace engine

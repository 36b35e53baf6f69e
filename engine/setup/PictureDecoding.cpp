/*
 * Reads picture bytes on the calling thread, decodes them on workers, and fills the cache in
 * Finish. Workers share only the job list, whose size must stay fixed while they run, and the
 * atomics. Finish joins them before it touches their results.
 */
#include "engine/setup/PictureDecoding.h"

#include <algorithm>
#include <span>
#include <system_error>

#include "engine/setup/PictureFiles.h"

namespace engine {

std::unique_ptr<PictureDecoding> PictureDecoding::Start(std::shared_ptr<PrefabAssets> assets,
                                                        const std::vector<std::string>& files, int workers) {
    std::unique_ptr<PictureDecoding> decoding(new PictureDecoding());
    decoding->assets_ = std::move(assets);
    if (!decoding->assets_) return decoding;
    for (const std::string& file : files) {
        if (file.empty() || decoding->assets_->Cached(PictureFiles::CacheKey(file))) continue;
        auto bytes = decoding->assets_->LoadBytes(file);
        // A missing file is building's to report.
        if (!bytes) continue;
        decoding->jobs_.push_back({file, std::move(*bytes), nullptr});
    }
    // Leaves one core for the caller: 8 gives 7, cut to 4. An unknown count is reported as 0, and
    // the clamp makes that 1.
    if (workers <= 0) workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, kMaxWorkers);
    workers = std::min(workers, static_cast<int>(decoding->jobs_.size()));
    try {
        for (int i = 0; i < workers; ++i) decoding->workers_.emplace_back([d = decoding.get()] { d->Work(); });
    } catch (const std::system_error&) {
        // No thread to be had: Finish decodes what no worker took.
    }
    return decoding;
}

PictureDecoding::~PictureDecoding() {
    stop_ = true;
    Join();
}

void PictureDecoding::Work() {
    // The atomic increment gives each index to one worker, so no job needs a lock.
    for (size_t i = next_++; i < jobs_.size() && !stop_; i = next_++) {
        Job& job = jobs_[i];
        Decode(job);
        ++finished_;
    }
}

void PictureDecoding::Decode(Job& job) {
    std::string problem;
    job.texture = Texture::DecodeQuietly(
        std::span(reinterpret_cast<const uint8_t*>(job.bytes.data()), job.bytes.size()), job.file, problem);
    // Frees the encoded bytes at once, so they do not pile up beside the decoded pixels.
    job.bytes = {};
    job.tried = true;
}

void PictureDecoding::Join() {
    for (std::thread& worker : workers_)
        if (worker.joinable()) worker.join();
    workers_.clear();
}

void PictureDecoding::Finish() {
    if (handedOver_) return;
    Join();
    handedOver_ = true;
    for (Job& job : jobs_) {
        if (!job.tried) Decode(job);
        if (!job.texture) continue;
        auto& cached = assets_->Cached(PictureFiles::CacheKey(job.file));
        // An entry already there wins, which also covers a file listed twice.
        if (!cached) cached = std::move(job.texture);
    }
    jobs_.clear();
}

}  // namespace engine

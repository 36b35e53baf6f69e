#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace desktop {

class DesktopNativeAdLoader;

// The loads in flight of the ads stand-in, settled on the main thread from a frame callback: a
// failure on the next frame, a success once its real time has passed (and never in the frame
// the load was asked in). Loaders hold it weakly, so a loader kept past the stand-in only logs.
class NativeAdSchedule {
public:
    static constexpr const char* kNoFillReason = "No fill: the desktop stand-in serves no native ads";

    explicit NativeAdSchedule(engine::Engine& engine) : engine_(engine) {}

    void SetSuccessMode(bool succeed, int loadMilliseconds) {
        succeed_ = succeed;
        loadSeconds_ = loadMilliseconds > 0 ? loadMilliseconds / 1000.0 : 0;
    }
    bool succeeds() const { return succeed_; }

    void Add(std::weak_ptr<DesktopNativeAdLoader> loader);
    // Settles what is due; the stand-in calls it at the start of every frame.
    void Tick();
    size_t pending() const { return pending_.size(); }

private:
    struct Pending {
        std::weak_ptr<DesktopNativeAdLoader> loader;
        int askedInFrame;
        double dueRealtime;
        bool succeed;
    };

    engine::Engine& engine_;
    bool succeed_ = false;
    double loadSeconds_ = 1;
    std::vector<Pending> pending_;
};

}  // namespace desktop

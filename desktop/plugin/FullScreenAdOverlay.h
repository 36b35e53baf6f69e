#pragma once

#include <deque>
#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace desktop {

// The desktop's stand-in for a full-screen ad: a state the renderer draws above everything (a
// title and the seconds left) while input consumers ignore the player's presses. It counts real
// time, since the game freezes its own clock while an ad is up. Ads asked for while one is up
// wait their turn.
//
// Must not outlive the engine it ticks on.
class FullScreenAdOverlay {
public:
    enum class Kind { Interstitial, StartInterstitial, RewardedVideo };

    explicit FullScreenAdOverlay(engine::Engine& engine);
    ~FullScreenAdOverlay();
    FullScreenAdOverlay(const FullScreenAdOverlay&) = delete;
    FullScreenAdOverlay& operator=(const FullScreenAdOverlay&) = delete;

    // onShown runs when the ad comes up (inside this call when nothing else is up), onFinished
    // when it goes away: at the first frame whose real time reaches `seconds`. Even an ad of 0 s
    // stays up until the next frame, so it is drawn once.
    void Show(Kind kind, std::string placement, double seconds, std::function<void()> onShown,
              std::function<void()> onFinished);

    bool active() const { return !entries_.empty(); }
    // Presses while an ad is up belong to the ad.
    bool swallowsInput() const { return active(); }
    Kind kind() const;
    const std::string& placement() const;
    double secondsLeft() const;
    // Ads waiting behind the one that is up.
    size_t waiting() const { return entries_.empty() ? 0 : entries_.size() - 1; }

    // "Advertisement" or "Rewarded video"; "" when nothing is up.
    std::string title() const;
    // The title with the whole seconds left: "Advertisement (3 s)".
    std::string caption() const;

    // One frame of real time; the engine calls it at the start of every frame.
    void Tick(double realSeconds);

private:
    struct Entry {
        Kind kind;
        std::string placement;
        double secondsLeft;
        std::function<void()> onShown;
        std::function<void()> onFinished;
    };

    engine::Engine& engine_;
    int callbackId_ = 0;
    bool finishing_ = false;
    std::deque<Entry> entries_;
};

}  // namespace desktop

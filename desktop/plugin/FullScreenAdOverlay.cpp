/*
 * Keeps a queue of timed ads whose front entry is the one on screen. Show appends to it, and the
 * engine's begin-frame callback drives Tick, which counts the front entry down, removes it when
 * its time is used up and announces the next. The getters read the same front entry.
 */
#include "desktop/plugin/FullScreenAdOverlay.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace desktop {

FullScreenAdOverlay::FullScreenAdOverlay(engine::Engine& engine) : engine_(engine) {
    // The callback captures this, so the destructor has to remove it by the id kept here.
    callbackId_ = engine_.AddFrameCallback(engine::FramePhase::BeginFrame,
                                           [this] { Tick(engine_.time().unscaledDeltaTime); });
}

FullScreenAdOverlay::~FullScreenAdOverlay() { engine_.RemoveFrameCallback(callbackId_); }

void FullScreenAdOverlay::Show(Kind kind, std::string placement, double seconds, std::function<void()> onShown,
                               std::function<void()> onFinished) {
    // While an ad is finishing, Tick brings up the next one after the finished one's callback.
    const bool first = entries_.empty() && !finishing_;
    // A negative or NaN duration fails the comparison and becomes 0, which the next Tick ends.
    entries_.push_back({kind, std::move(placement), seconds > 0 ? seconds : 0, std::move(onShown), std::move(onFinished)});
    if (first && entries_.front().onShown) {
        auto shown = entries_.front().onShown;
        shown();
    }
}

FullScreenAdOverlay::Kind FullScreenAdOverlay::kind() const {
    return entries_.empty() ? Kind::Interstitial : entries_.front().kind;
}

const std::string& FullScreenAdOverlay::placement() const {
    static const std::string none;
    return entries_.empty() ? none : entries_.front().placement;
}

double FullScreenAdOverlay::secondsLeft() const { return entries_.empty() ? 0 : entries_.front().secondsLeft; }

std::string FullScreenAdOverlay::title() const {
    if (entries_.empty()) return {};
    return entries_.front().kind == Kind::RewardedVideo ? "Rewarded video" : "Advertisement";
}

std::string FullScreenAdOverlay::caption() const {
    if (entries_.empty()) return {};
    // Rounded up, so 2.2 s left reads as 3.
    return title() + " (" + std::to_string(static_cast<long>(std::ceil(secondsLeft()))) + " s)";
}

void FullScreenAdOverlay::Tick(double realSeconds) {
    if (entries_.empty()) return;
    Entry& current = entries_.front();
    current.secondsLeft -= realSeconds > 0 ? realSeconds : 0;
    // The tolerance absorbs rounding: 1.0 less ten steps of 0.1 leaves about 1.4e-16, which would
    // otherwise cost another frame.
    if (current.secondsLeft > 1e-9) return;
    // Taken out before its callback runs: that callback may ask for the next ad.
    Entry done = std::move(current);
    entries_.pop_front();
    finishing_ = true;
    if (done.onFinished) done.onFinished();
    finishing_ = false;
    // The next ad starts with its full time; an overrun of the finished one is not taken off it.
    if (!entries_.empty() && entries_.front().onShown) {
        auto shown = entries_.front().onShown;
        shown();
    }
}

}  // namespace desktop

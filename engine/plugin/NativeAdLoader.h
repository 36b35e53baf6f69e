#pragma once

#include <functional>
#include <string>

#include "engine/plugin/NativeAd.h"

namespace engine {

class GameObject;

// Loads native ads for one placement identifier. Each Load ends in exactly one event, loaded or
// failed, raised on the main thread at the start of a later frame and never inside Load itself,
// so the cell that asked can finish setting itself up first.
class NativeAdLoader {
public:
    using LoadedHandler = std::function<void(const NativeAd& ad)>;
    using FailedHandler = std::function<void(const std::string& reason)>;

    virtual ~NativeAdLoader() = default;

    virtual const std::string& placementId() const = 0;
    virtual void Load() = 0;
    // The objects that show the ad's parts; the SDK watches them for views and clicks.
    virtual void RegisterView(NativeAdView view, GameObject* object) = 0;
    // A press on the registered call-to-action view.
    virtual void PressCallToAction() = 0;

    void SetOnLoaded(LoadedHandler handler) { onLoaded_ = std::move(handler); }
    void SetOnFailed(FailedHandler handler) { onFailed_ = std::move(handler); }

protected:
    // Copies the handler first: it may replace itself or drop the loader's last owner.
    void RaiseLoaded(const NativeAd& ad) {
        if (LoadedHandler h = onLoaded_) h(ad);
    }
    void RaiseFailed(const std::string& reason) {
        if (FailedHandler h = onFailed_) h(reason);
    }

private:
    LoadedHandler onLoaded_;
    FailedHandler onFailed_;
};

}  // namespace engine

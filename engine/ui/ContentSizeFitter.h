#pragma once

#include "engine/core/Component.h"

namespace engine {

// Sizes its own rect transform from what it contains: the minimum or preferred size of the
// layout group (or layout element) on the same object. A scroll view's content with a grid
// carries one, so the content grows with its cells and the scroll bounds follow.
class ContentSizeFitter : public Component {
public:
    enum class Fit { Unconstrained, MinSize, PreferredSize };

    Fit horizontalFit() const { return fit_[0]; }
    void SetHorizontalFit(Fit fit) { fit_[0] = fit; }
    Fit verticalFit() const { return fit_[1]; }
    void SetVerticalFit(Fit fit) { fit_[1] = fit; }

    void Refit();

    // Just before the layout groups, so they place children in the fitted rectangle.
    int executionOrder() const override { return -510; }

protected:
    void OnEnable() override { Refit(); }
    void LateUpdate() override { Refit(); }

private:
    Fit fit_[2] = {Fit::Unconstrained, Fit::Unconstrained};
};

}  // namespace engine

#pragma once

#include "engine/core/Component.h"
#include "engine/core/HierarchyChanges.h"

namespace engine {

// What a child tells the layout group it sits in: its minimum, preferred and flexible sizes.
// A negative value leaves that size unset (the group then asks a layout group on the child, or
// takes 0). A group gives each child at least its minimum, up to its preferred size when there
// is room, and shares any room beyond among the flexible children in proportion.
class LayoutElement : public Component {
public:
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetIgnoreLayout(bool on) { ignoreLayout_ = on; NoteLayoutChange(); }

    float minWidth() const { return minWidth_; }
    void SetMinWidth(float v) { minWidth_ = v; NoteLayoutChange(); }
    float minHeight() const { return minHeight_; }
    void SetMinHeight(float v) { minHeight_ = v; NoteLayoutChange(); }
    float preferredWidth() const { return preferredWidth_; }
    void SetPreferredWidth(float v) { preferredWidth_ = v; NoteLayoutChange(); }
    float preferredHeight() const { return preferredHeight_; }
    void SetPreferredHeight(float v) { preferredHeight_ = v; NoteLayoutChange(); }
    float flexibleWidth() const { return flexibleWidth_; }
    void SetFlexibleWidth(float v) { flexibleWidth_ = v; NoteLayoutChange(); }
    float flexibleHeight() const { return flexibleHeight_; }
    void SetFlexibleHeight(float v) { flexibleHeight_ = v; NoteLayoutChange(); }

    // Along an axis: 0 horizontal, 1 vertical.
    float minSize(int axis) const { return axis == 0 ? minWidth_ : minHeight_; }
    float preferredSize(int axis) const { return axis == 0 ? preferredWidth_ : preferredHeight_; }
    float flexibleSize(int axis) const { return axis == 0 ? flexibleWidth_ : flexibleHeight_; }

private:
    bool ignoreLayout_ = false;
    float minWidth_ = -1, minHeight_ = -1;
    float preferredWidth_ = -1, preferredHeight_ = -1;
    float flexibleWidth_ = -1, flexibleHeight_ = -1;
};

}  // namespace engine

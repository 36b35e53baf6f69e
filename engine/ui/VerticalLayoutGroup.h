#pragma once

#include "engine/ui/LinearLayoutGroup.h"

namespace engine {

// A column: children top to bottom (see LinearLayoutGroup). Heights are controlled by default.
class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

}  // namespace engine

#pragma once

#include "engine/ui/LinearLayoutGroup.h"

namespace engine {

// A row: children left to right (see LinearLayoutGroup). Widths are controlled by default.
class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

}  // namespace engine

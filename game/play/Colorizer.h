#pragma once

#include "engine/core/Component.h"

namespace game {

// A marker some pictures carry on their objects; it has no fields and does nothing.
class Colorizer : public engine::Component {};

}  // namespace game

#pragma once

#include "engine/core/Engine.h"

namespace game {

// The mode icons of the game, one template per mode 0 to 10: a root whose first child "Icon"
// shows the mode's medallion (200 x 200) and carries the animator with "First".
class ModeIcons {
public:
    static engine::TemplateRef For(int mode);
    static const char* SkinName(int mode);
};

}  // namespace game

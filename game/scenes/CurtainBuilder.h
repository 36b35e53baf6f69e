#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/core/GameObject.h"

namespace game {

class LoadingControler;

// The loading curtain: two halves of a stage curtain that close over the screen, a gold crest
// with the mode's icon and a plate with its name. The holder carries the LoadingControler, its
// first child "Curtain" the animator, as every curtain of the game is reached.
class CurtainBuilder {
public:
    // "LoadingHolder" stretched over `parent`. `readyGo` adds the level's "Ready" and "Go";
    // without a controller the curtain stays closed.
    static engine::GameObject* Build(engine::GameObject* parent, engine::ControllerRef controller, bool readyGo);
    static LoadingControler* Controler(engine::GameObject* holder);
};

}  // namespace game

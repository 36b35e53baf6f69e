/*
 * Defines the shared slot through which the main menu's controller is reached.
 */
#include "game/state/MainMenuController.h"

namespace game {

engine::Ref<MainMenuController> MainMenuController::levelSelectManager;

}  // namespace game

// A fixture for the include check: an engine file reaching the platform and the game.
#include "engine/render/Drawer.h"

#include <SDL.h>

#include "platform/sdl/video/SdlRenderer.h"
// #include "game/play/Commented.h" is still an include line only when it starts the line
#include "enginex/NotOurs.h"
  #include "game/state/GameState.h"

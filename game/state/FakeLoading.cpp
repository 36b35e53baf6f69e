#include "game/state/FakeLoading.h"

namespace game {

bool FakeLoading::showFakeLoading = false;

}  // namespace game

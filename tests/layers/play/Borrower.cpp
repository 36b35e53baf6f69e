// A play file that borrows from the game state (allowed) and from the menu beside it.
#include "game/play/Borrower.h"

#include <vector>

#include "game/state/GlobalVariables.h"
// #include "game/tutorial/TutorialManager.h" is only a comment
namespace { const std::vector<int> kList{1, 2}; int kTable[2] = {kList[0], kList[1]}; }
#include "game/menu/LevelSelectManager.h"

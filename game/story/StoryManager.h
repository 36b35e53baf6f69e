#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

// The story player of the level scene. This is the part of it that the game state reads; the
// player itself (scripts, figures, lines, choices) is built with the stories.
class StoryManager : public engine::Component {
public:
    // The level scene's story player, found on first use and cached; null when none is loaded.
    static StoryManager* Instance();

    // Conditions set during the current story; a copy of the saved ones when the story starts.
    std::vector<std::string> listOfTemporaryConditions;
    // The location and script a "NextScene" action chose for the next story; empty for none.
    std::string nextStoryLocation;
    std::string nextStoryXml;

    // Forgets the cached player, for tests.
    static void ResetStatics();

private:
    static engine::Ref<StoryManager> instance;
};

}  // namespace game

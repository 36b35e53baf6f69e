#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

// What a story level leaves behind, as the game state and the play read it once the story is
// over: the story player (StoryManager) derives from it. The blackboard saves its conditions, the
// results store its record and the next story it chose.
class StoryOutcome : public engine::Component {
public:
    // The loaded scene's story player, found on first use and cached; null when none is loaded.
    static StoryOutcome* Current();
    // The cached player; StoryManager reads and sets this one slot with its own type.
    static engine::Ref<StoryOutcome> instance;

    // Whether the story played to its end.
    virtual bool StoryFinished() const = 0;
    // Conditions set during the story (with the saved ones it started from).
    virtual const std::vector<std::string>& TemporaryConditions() const = 0;
    // The location and script the story chose for the next one; empty for none.
    virtual const std::string& NextStoryLocation() const = 0;
    virtual const std::string& NextStoryXml() const = 0;
};

}  // namespace game

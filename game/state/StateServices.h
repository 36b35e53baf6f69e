#pragma once

#include "engine/core/Scene.h"

namespace game {

class AssetBundleManager;
class FakeLoading;
class GlobalVariables;
class KestrovaCMS;
class LanguageManager;
class SoundManager;

// The persistent services of the game state, made in the first scene by its builder. Their order
// in the scene is their start-up order: the blackboard first (the content manager's cache clean
// reads its level tables), the language before anything shows or schedules text.
class StateServices {
public:
    // "GlobalVariables", the object the plug-in answers to, with the blackboard, the tips and the
    // reminders.
    static GlobalVariables* AddBlackboard(engine::Scene& scene);
    static LanguageManager* AddLanguageManager(engine::Scene& scene);
    // "SoundManager" with its effect and music sources; it reads the player's switches.
    static SoundManager* AddSoundManager(engine::Scene& scene);
    // The level content service; it reads the installed ContentServices.
    static AssetBundleManager* AddContentManager(engine::Scene& scene);
    // The ad bridge; it names its object "KestrovaCMS" itself.
    static KestrovaCMS* AddAdBridge(engine::Scene& scene);
    // "FakeLoading" with its cover (inactive): a dark screen-filling sheet and the word-free
    // loading mark above it, drawn above every scene's pictures.
    static FakeLoading* AddLoadingCover(engine::Scene& scene);

    // The blackboard, language, sound, content and ad services in their order, for a first
    // scene that has nothing else yet.
    static void AddAll(engine::Scene& scene);

    // Every static of these services, and of the layers above that added theirs, back to its
    // process default, for tests.
    static void ResetStatics();
    // A layer above the game state adds the reset of its own statics here, from the file that
    // defines them, when the program starts: a program that links those statics resets them.
    // Always true, so that the call can initialise a file's constant.
    static bool AddResetAbove(void (*reset)());
};

}  // namespace game

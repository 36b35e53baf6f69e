/*
 * Builds the game's audio sources and hands them to the sound manager. Two kinds of static table
 * drive it: one pairs each effect's manager field with a resource name, the others list the music
 * tracks. Fill walks them, makes one child object with a source per entry, and stores the source
 * in the matching field or track list. Names of absent files gather in one string along the way
 * and end in a single warning.
 */
#include "game/state/SoundLibrary.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace game {

// The table is built on the first call and lives until the process ends, so callers may keep the
// reference. A source field without an entry here is not set by Fill, and Play_Sound then ignores
// it.
const std::vector<SoundLibrary::Effect>& SoundLibrary::Effects() {
    using M = SoundManager;
    static const std::vector<Effect> effects = {
        {&M::soundButtonClick, "Sounds/ButtonClick"},
        {&M::soundCorrect, "Sounds/Correct"},
        {&M::soundEyeBlink, "Sounds/EyeBlink"},
        {&M::soundFinishMenuCoinsReward, "Sounds/FinishMenuCoinsReward"},
        {&M::soundFinishMenuNextStar, "Sounds/FinishMenuNextStar"},
        {&M::soundFinishMenuPointsWon, "Sounds/FinishMenuPointsWon"},
        {&M::soundFinishMenuStarsWon, "Sounds/FinishMenuStarsWon"},
        {&M::soundFinishScreen, "Sounds/FinishScreen"},
        {&M::soundHintClicked, "Sounds/HintClicked"},
        {&M::soundHintInactive, "Sounds/HintInactive"},
        {&M::soundLevelFinished, "Sounds/LevelFinished"},
        {&M::soundLevelUnlock, "Sounds/LevelUnlock"},
        {&M::soundLockedWorldClick, "Sounds/LockedWorldClick"},
        {&M::soundLogo, "Sounds/Logo"},
        {&M::soundMenuScroll, "Sounds/MenuScroll"},
        {&M::soundPeopleInFinishMenu, "Sounds/PeopleInFinishMenu"},
        {&M::soundReadyGoCountdown, "Sounds/ReadyGoCountdown"},
        {&M::soundShowMenuAnimation, "Sounds/ShowMenuAnimation"},
        {&M::soundShowStartButton, "Sounds/ShowStartButton"},
        {&M::soundWinStar, "Sounds/WinStar"},
        {&M::soundWrong, "Sounds/Wrong"},
        {&M::soundLevelSelected, "Sounds/LevelSelected"},
        {&M::soundLoadingScreenArrive, "Sounds/LoadingScreenArrive"},
        {&M::soundLoadingScreenDepart, "Sounds/LoadingScreenDepart"},
        {&M::soundLoadingScreenTipsArrive, "Sounds/LoadingScreenTipsArrive"},
        {&M::soundAddCoins, "Sounds/AddCoins"},
        {&M::soundLastFiveSeconds, "Sounds/LastFiveSeconds"},
        {&M::soundMosaicPartsSwap, "Sounds/MosaicPartsSwap"},
        {&M::soundMosaicPartCorrect, "Sounds/MosaicPartCorrect"},
        {&M::soundMosaicPartSelected, "Sounds/MosaicPartSelected"},
        {&M::soundMosaicGameFinish, "Sounds/MosaicGameFinish"},
        {&M::soundCardTurnedFront, "Sounds/CardTurnedFront"},
        {&M::soundWrongCardsSelected, "Sounds/WrongCardsSelected"},
        {&M::soundCorrectCardsSelected, "Sounds/CorrectCardsSelected"},
        {&M::worldToLevelsSwipe, "Sounds/WorldToLevelsSwipe"},
        {&M::starsArriveLevelFinish, "Sounds/StarsArriveLevelFinish"},
        {&M::coinsArriveLevelFinish, "Sounds/CoinsArriveLevelFinish"},
        {&M::buttonArriveLevelFinish, "Sounds/ButtonArriveLevelFinish"},
        {&M::coinsLoading, "Sounds/CoinsLoading"},
    };
    return effects;
}

// Fill puts these in the manager's list in this order, and the manager draws one by index, so a
// track added here joins the draw without further changes.
const std::vector<std::string_view>& SoundLibrary::MenuTracks() {
    static const std::vector<std::string_view> tracks = {"Music/Menu1", "Music/Menu2"};
    return tracks;
}

const std::vector<std::string_view>& SoundLibrary::GameplayTracks() {
    static const std::vector<std::string_view> tracks = {"Music/Gameplay1", "Music/Gameplay2", "Music/Gameplay3"};
    return tracks;
}

namespace {

// The part after the last slash, used to name the child object: in "Sounds/ButtonClick" the slash
// is at 6, so the name starts at 7 and is "ButtonClick". A name without a slash is kept whole.
std::string BaseName(std::string_view resource) {
    const size_t slash = resource.rfind('/');
    return std::string(slash == std::string_view::npos ? resource : resource.substr(slash + 1));
}

// One source under the manager's object; none for the clip when the file is not there.
engine::AudioSource* MakeSource(engine::GameObject& parent, std::string_view resource, std::string& missing) {
    // The child and its source are made before the file is looked for, so the manager's field is
    // set even when there is no clip to play.
    engine::AudioSource* source = parent.CreateChild(BaseName(resource))->AddComponent<engine::AudioSource>();
    // A missing file is collected, so that a build without its sounds says so once rather than
    // forty times; a damaged one is named by the loader.
    if (!engine::Resources::Exists(resource)) {
        // The separator goes before every name but the first, giving "Sounds/Logo, Sounds/Wrong"
        // with no comma at the end.
        missing += (missing.empty() ? "" : ", ") + std::string(resource);
        return source;
    }
    // Without a path or a loaded clip the source is returned as it is, with no clip set.
    if (const auto path = engine::Resources::ResolvePath(resource))
        if (auto clip = engine::AudioClip::LoadWhenPlayed(path->string())) source->SetClip(std::move(clip));
    return source;
}

}  // namespace

void SoundLibrary::Fill(SoundManager& manager) {
    engine::GameObject& object = *manager.gameObject();
    std::string missing;
    // The member pointer from the table picks the field: effect.field is read first, then applied
    // to the manager.
    for (const Effect& effect : Effects()) manager.*effect.field = MakeSource(object, effect.resource, missing);
    auto tracks = [&](const std::vector<std::string_view>& names, std::vector<engine::Ref<engine::AudioSource>>& out) {
        // Only the list is emptied; child objects made by an earlier call would stay under the
        // manager.
        out.clear();
        for (std::string_view name : names) {
            engine::AudioSource* track = MakeSource(object, name, missing);
            track->SetLoop(true);
            // This becomes the level the fades aim at, since the manager reads a source's own
            // volume when no fade is running on it.
            track->SetVolume(kMusicVolume);
            out.emplace_back(track);
        }
    };
    tracks(MenuTracks(), manager.menuMusic);
    tracks(GameplayTracks(), manager.gameplayMusic);
    if (!missing.empty()) engine::Log::Warning("Sounds not found, they stay silent: " + missing);
}

}  // namespace game

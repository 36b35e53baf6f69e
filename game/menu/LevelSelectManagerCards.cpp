// The level map's card faces: locks, star fills, the points to the next star, the world totals
// and requirements, the pictures, the mode icons and the idle states.
#include <algorithm>
#include <set>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/Numbers.h"
#include "game/menu/LevelInterface.h"
#include "game/menu/LevelSelectManager.h"
#include "game/menu/WorldInterface.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LevelSelectControler.h"
#include "game/state/ProgressRules.h"

namespace game {

namespace {

using G = GlobalVariables;

// Parts of a card are optional: an unset reference is skipped, so the callers pass holders
// straight from a face without testing them first.
void Show(const engine::Ref<engine::GameObject>& object, bool show) {
    if (object) object->SetActive(show);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

// Sets one star's fill; a star left partly filled is drawn darker than it was.
void Fill(const engine::Ref<engine::Image>& star, float amount) {
    if (!star) return;
    star->SetFillAmount(amount);
    if (star->fillAmount() < 1) {
        // The darkening works from the star's present colour, so it adds up: white goes to 0.8 per
        // channel on the first partial fill and to 0.6 on a second one. ResetCardFaces puts the
        // white back and has to run before the faces are filled again.
        engine::Color c = star->color();
        star->SetColor({c.r - 0.2f, c.g - 0.2f, c.b - 0.2f, c.a});
    }
}

// The share of the way from `from` to `to` made with `points`. Equal thresholds would divide by
// zero: the star is then full once reached and empty before.
float Share(int points, int from, int to, bool& equalThresholds) {
    // The flag is raised here and not lowered anywhere in Share, so one variable passed through
    // many calls tells at the end whether any of them met equal thresholds.
    if (to == from) {
        equalThresholds = true;
        return points >= to ? 1.0f : 0.0f;
    }
    // The cast comes before the division, since whole numbers would give 0 for every partial
    // share. With from 100 and to 200, 150 points give 0.5. The result is not clamped: 250 points
    // give 1.5, and points below `from` give a negative share.
    return static_cast<float>(points - from) / static_cast<float>(to - from);
}

// The first `uncovered` mode icons of a world card show, the others stay under their cover.
void CoverModeIcons(engine::Transform& icons, int uncovered) {
    // Just the number of icons matters here, not which mode each stands for. With 2 uncovered,
    // children 0 and 1 lose their cover and the rest keep it; with 0 all stay covered. An icon
    // without a "CoverImage" child is left as it is.
    for (int k = 0; k < icons.childCount(); ++k)
        if (engine::Transform* cover = icons.GetChild(k)->Find("CoverImage")) cover->gameObject()->SetActive(k >= uncovered);
}

// Looks at the first icon in the holder and prefers an animator sitting directly on that icon's
// first child. Failing that, it takes whatever the search from the icon itself finds, so the
// result may be null and the caller must test it.
engine::Animator* ModeIconAnimator(const LevelInterface& face) {
    engine::Transform* holder = face.gameplayIconHolder.get();
    if (!holder || holder->childCount() == 0) return nullptr;
    engine::Transform* icon = holder->GetChild(0);
    if (icon->childCount() > 0)
        if (auto* animator = icon->GetChild(0)->gameObject()->GetComponent<engine::Animator>()) return animator;
    return icon->gameObject()->GetComponentInChildren<engine::Animator>(true);
}

}  // namespace

std::string LevelSelectManager::FormatPointsText(int points) { return rules::FormatPointsText(points); }

// The total is worked out afresh and replaces the old one, so calling this repeatedly does not
// count stars twice.
void LevelSelectManager::SetNewTotalNumberOfStars() {
    totalPlayerStars = rules::TotalStars({G::state.levels.levelStars, G::state.levels.levelTypes,
                                          G::state.levels.worldRequirements});
}

// Fills each level card from the saved stars and points, then the world card from the sums
// gathered on the way. Several parts are only ever hidden here, so a refresh of cards that were
// filled before needs ResetCardFaces first, or parts hidden for an earlier state stay hidden.
void LevelSelectManager::SetWorldAndLevelsParameters() {
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r || !r->worldsScrollRectHolder) return;
    const int worldCards = r->worldsScrollRectHolder->childCount();
    bool equalThresholds = false;
    // The walk stops at the shorter of the two, the world cards in the strip or the worlds in the
    // level data, so neither is indexed past its end.
    for (int w = 0; w < worldCards && static_cast<size_t>(w) < G::state.levels.levelTypes.size(); ++w) {
        const size_t wi = static_cast<size_t>(w);
        int worldStars = 0;
        int starLevels = 0;
        for (size_t l = 0; l < G::state.levels.levelTypes[wi].size(); ++l) {
            const int level = static_cast<int>(l);
            const int mode = G::state.levels.levelTypes[wi][l];
            const bool story = mode == G::kStoryMode;
            // Story levels count neither here nor in worldStars, which keeps both sides of the
            // world's "collected / total" text on the same set of levels. Locked levels do count
            // here, as their stars can still be earned.
            if (!story) ++starLevels;
            engine::GameObject* card = LevelCardObject(w, level);
            LevelInterface* face = card ? card->GetComponent<LevelInterface>() : nullptr;
            if (!face) continue;
            // A level with no saved entry reads as -1, the same as a locked one. Zero is
            // different: the level is open and has no star yet.
            const int stars = l < G::state.levels.levelStars[wi].size() ? G::state.levels.levelStars[wi][l] : -1;
            if (stars < 0) {
                Show(face->unlockedHolder, false);
                Show(face->lockedHolder, true);
                continue;
            }
            if (!story) worldStars += stars;
            Show(face->lockedHolder, false);
            Show(face->unlockedHolder, true);
            if (face->unlockedHolder)
                if (engine::GameObject* done = face->unlockedHolder->Find("CompletedCard")) done->SetActive(stars >= 5);
            const int points = l < G::state.levels.levelPoints[wi].size() ? G::state.levels.levelPoints[wi][l] : 0;
            const int difficulty = l < G::state.levels.levelStarsDifficulty[wi].size() ? G::state.levels.levelStarsDifficulty[wi][l] : 0;
            int toNext = 0;
            // Without a threshold table for the difficulty the star fills are left untouched and
            // toNext stays 0.
            if (const std::array<int, 5>* T = G::StarValuesFor(difficulty)) {
                const auto& t = *T;
                // The star count is also the index of the next threshold: with 2 stars, t[2] at
                // 300 and 240 points, 60 are still to go. The clamp keeps the index inside the
                // five thresholds.
                toNext = stars >= 5 ? 0 : t[static_cast<size_t>(std::clamp(stars, 0, 4))] - points;
                Fill(face->star1FillImage, Share(points, 0, t[0], equalThresholds));
                // Each further star is touched only once the one before it is earned. With
                // thresholds 100, 200 and 300, 240 points and 2 stars, the shares are 2.4, 1.4 and
                // 0.4, so the third star is the partial one and the last two keep the look they
                // had.
                if (stars >= 1) Fill(face->star2FillImage, Share(points, t[0], t[1], equalThresholds));
                if (stars >= 2) Fill(face->star3FillImage, Share(points, t[1], t[2], equalThresholds));
                if (stars >= 3) Fill(face->star4FillImage, Share(points, t[2], t[3], equalThresholds));
                if (stars >= 4) Fill(face->star5FillImage, Share(points, t[3], t[4], equalThresholds));
            }
            if (stars == 5) {
                Show(face->pointsToNextStarHolder, false);
                // A finished story card loses its play button and its stars as well, while other
                // finished cards keep both.
                if (story) {
                    Show(face->playButtonGameObject, false);
                    Show(face->starsObjectsHolder, false);
                }
            } else {
                SetText(face->remainingPointsToNextStarNumberText, FormatPointsText(toNext));
            }
            // A story card shows no points to the next star at any star count, so this stands
            // outside the five-star test and overrides the text set just above.
            if (story) Show(face->pointsToNextStarHolder, false);
        }
        // Has to come before the locked branch below, which prints totalPlayerStars. That total is
        // worked out from the data of all worlds, unlike worldStars, which covers this one.
        SetNewTotalNumberOfStars();
        engine::GameObject* worldCard = r->worldsScrollRectHolder->GetChild(w);
        WorldInterface* world = worldCard ? worldCard->GetComponent<WorldInterface>() : nullptr;
        if (!world) {
            engine::Log::Warning("World card " + engine::FormatInt(w + 1) + " has no face to fill");
            continue;
        }
        // A world has no lock state of its own: it is open exactly when its first level is, and a
        // world without saved levels counts as locked.
        const bool open = !G::state.levels.levelStars[wi].empty() && G::state.levels.levelStars[wi][0] >= 0;
        if (!open) {
            for (size_t l = 0; l < G::state.levels.levelTypes[wi].size(); ++l)
                if (engine::GameObject* card = LevelCardObject(w, static_cast<int>(l)))
                    if (auto* face = card->GetComponent<LevelInterface>()) Show(face->levelRequirementsHolder, false);
            // A locked world compares the player's overall stars with what it asks for, for
            // example "37" beside "/50", whereas an open one shows the stars earned inside it.
            SetText(world->totalStarsCollected, engine::FormatInt(totalPlayerStars));
            const int requirement = wi < G::state.levels.worldRequirements.size() ? G::state.levels.worldRequirements[wi] : 0;
            SetText(world->collectedStarsRequiredStars, "/" + engine::FormatInt(requirement));
        } else {
            SetText(world->collectedStarsNumberText, engine::FormatInt(worldStars));
            // Five stars can be had on each non-story level, so a world of 10 levels with 2 story
            // levels shows "/40".
            SetText(world->totalStarsNumberForThisWorld, "/" + engine::FormatInt(5 * starLevels));
        }
    }
    if (equalThresholds)
        engine::Log::Warning("Two star thresholds of a level are equal; its stars show full once reached");
}

// Undoes what SetWorldAndLevelsParameters does one way only: the star tint and the four parts it
// hides but does not show again. The locked and unlocked holders are not reset, because that
// method sets both of them each time.
void LevelSelectManager::ResetCardFaces() {
    for (int w = 0; w < static_cast<int>(G::state.levels.levelTypes.size()); ++w)
        for (int l = 0; l < static_cast<int>(G::state.levels.levelTypes[static_cast<size_t>(w)].size()); ++l) {
            engine::GameObject* card = LevelCardObject(w, l);
            LevelInterface* face = card ? card->GetComponent<LevelInterface>() : nullptr;
            if (!face) continue;
            for (const auto* star : {&face->star1FillImage, &face->star2FillImage, &face->star3FillImage, &face->star4FillImage,
                                     &face->star5FillImage})
                if (engine::Image* fill = star->get()) {
                    fill->SetFillAmount(0);
                    fill->SetColor(engine::Color::White());
                }
            for (const auto* part : {&face->pointsToNextStarHolder, &face->starsObjectsHolder, &face->playButtonGameObject,
                                     &face->levelRequirementsHolder})
                Show(*part, true);
        }
}

engine::Routine LevelSelectManager::SetAnimationsForSelectedWorld(engine::GameObject* scrollRectHolder, int notIndex, int notWorld) {
    // The parameter is a raw pointer and the object may go during the wait, so a reference is
    // taken before it and tested after it.
    const engine::Ref<engine::GameObject> holder(scrollRectHolder);
    co_await engine::WaitForSeconds{kIdleDelaySeconds};
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r) co_return;
    // Read after the wait, so this is the world selected by then, while the holder is the one
    // given at the call.
    const int world = G::state.selection.selectedWorld;
    if (holder && world >= 0 && static_cast<size_t>(world) < G::state.levels.levelStars.size()) {
        const auto& stars = G::state.levels.levelStars[static_cast<size_t>(world)];
        for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
            // The card at notIndex is left alone, both its own animation and its mode icon's.
            if (i == notIndex) continue;
            engine::GameObject* card = holder->Find("Level" + engine::FormatInt(i + 1));
            if (!card) continue;
            const int s = stars[static_cast<size_t>(i)];
            if (auto* animator = card->GetComponent<engine::Animator>())
                animator->Play(s < 0 ? "LevelLockedIdle" : s == 5 ? "LevelUnlockedFiveStarsIdle" : "LevelUnlockedIdle", 0, 0);
            if (auto* face = card->GetComponent<LevelInterface>())
                if (engine::Animator* icon = ModeIconAnimator(*face)) icon->Play("First", 0, 0);
        }
    }
    if (!r->worldsScrollRectHolder) co_return;
    for (int w = 0; w < static_cast<int>(G::state.levels.levelStars.size()) && w < r->worldsScrollRectHolder->childCount(); ++w) {
        engine::GameObject* card = r->worldsScrollRectHolder->GetChild(w);
        auto* face = card->GetComponent<WorldInterface>();
        auto* animator = card->GetComponent<engine::Animator>();
        if (!face) continue;
        const bool open = !G::state.levels.levelStars[static_cast<size_t>(w)].empty() && G::state.levels.levelStars[static_cast<size_t>(w)][0] >= 0;
        // An idle state is started only on a card whose animator rests in "Empty", so an animation
        // already under way on a world card is not cut short.
        const bool empty = animator && animator->IsInState("Empty");
        // Unlike notIndex above, notWorld is not skipped: that world is put in its locked look
        // even when it is already open.
        if (!open || w == notWorld) {
            Show(face->unlockedElementsHolder, false);
            Show(face->lockedElementsHolder, true);
            if (empty) animator->Play("WorldLockedIdle", 0, 0);
        } else {
            Show(face->lockedElementsHolder, false);
            Show(face->unlockedElementsHolder, true);
            if (empty) animator->Play("WorldUnlockedIdle", 0, 0);
        }
    }
}

void LevelSelectManager::SetCardThumbnails() {
    LevelSelectControler* r = LevelSelectControler::Instance();
    if (!r || !r->worldsScrollRectHolder) return;
    const auto& locations = r->ListaThumbnailovaZaLokacije;
    // Locations count from 1, so location 3 takes entry 2. Anything out of range falls back to the
    // first picture, or to null when there are none, and setBoth then leaves the card's old
    // picture in place.
    auto picture = [&](int location) -> engine::SpriteRef {
        if (location >= 1 && static_cast<size_t>(location) <= locations.size()) return locations[static_cast<size_t>(location - 1)];
        engine::Log::Warning("The map has no picture for location " + engine::FormatInt(location) + "; the first one is shown");
        return locations.empty() ? nullptr : locations[0];
    };
    auto setBoth = [](engine::Image* open, engine::Image* locked, const engine::SpriteRef& sprite) {
        if (!sprite) return;
        if (open) open->SetSprite(sprite);
        if (locked) locked->SetSprite(sprite);
    };
    // The story locations are used up in order by the open location-0 story levels.
    int used = 0;
    // Gives a usable location number whatever the index: a negative or too large index, or an
    // entry that does not parse, yields 1 with a warning.
    auto storyLocation = [&](int index) -> int {
        if (index < 0 || static_cast<size_t>(index) >= G::state.story.storyLocations.size()) {
            engine::Log::Warning("A location-0 level has no story location yet; the first location's picture is shown");
            return 1;
        }
        const auto n = engine::ParseInt(G::state.story.storyLocations[static_cast<size_t>(index)]);
        if (!n) {
            engine::Log::Warning("A story location is not a number: " + G::state.story.storyLocations[static_cast<size_t>(index)]);
            return 1;
        }
        return *n;
    };
    for (int w = 0; w < static_cast<int>(G::state.levels.levelTypes.size()); ++w) {
        const size_t wi = static_cast<size_t>(w);
        engine::GameObject* worldCard = WorldCardObject(w);
        WorldInterface* world = worldCard ? worldCard->GetComponent<WorldInterface>() : nullptr;
        // This is the world's own picture. It stays on locked worlds, but on an open one the first
        // level's picture replaces it further down.
        if (world && wi < r->ListaThumbnailovaZaSvetoveIChaptere.size())
            setBoth(world->unlockedThumbnailHolder.get(), world->lockedThumbnailHolder.get(), r->ListaThumbnailovaZaSvetoveIChaptere[wi]);
        const bool open = !G::state.levels.levelStars[wi].empty() && G::state.levels.levelStars[wi][0] >= 0;
        if (!open) {
            // A locked world shows none of its modes yet.
            if (world && world->gameplayIconsHolder) CoverModeIcons(*world->gameplayIconsHolder, 0);
            continue;
        }
        std::vector<int> modes;
        for (size_t l = 0; l < G::state.levels.levelTypes[wi].size(); ++l) {
            const int mode = G::state.levels.levelTypes[wi][l];
            const int stars = l < G::state.levels.levelStars[wi].size() ? G::state.levels.levelStars[wi][l] : -1;
            const int location = l < G::state.levels.levelLocations[wi].size() ? G::state.levels.levelLocations[wi][l] : 1;
            const bool story = mode == G::kStoryMode;
            int n = location;
            // Location 0 means the place comes from the story. For an open story level, a
            // non-story level and another open story level in a row, the indexes are 0, 0 and 1: a
            // non-story level shares the place of the last open story level before it. A locked
            // story level uses up no entry, and `used` runs on from world to world.
            if (location == 0) {
                if (story && stars < 0)
                    n = 1;
                else if (story)
                    n = storyLocation(used++);
                else
                    n = storyLocation(used - 1);
            }
            const engine::SpriteRef sprite = picture(n);
            if (engine::GameObject* card = LevelCardObject(w, static_cast<int>(l)))
                if (auto* face = card->GetComponent<LevelInterface>())
                    setBoth(face->unlockedThumbnailHolder.get(), face->lockedThumbnailHolder.get(), sprite);
            if (l == 0 && world) setBoth(world->unlockedThumbnailHolder.get(), world->lockedThumbnailHolder.get(), sprite);
            // Each mode is listed once and only for open levels: open levels of modes 1, 2 and 1
            // give two entries, so two icons lose their cover.
            if (stars >= 0 && std::find(modes.begin(), modes.end(), mode) == modes.end()) modes.push_back(mode);
        }
        if (!world || !world->gameplayIconsHolder) continue;
        CoverModeIcons(*world->gameplayIconsHolder, static_cast<int>(modes.size()));
    }
}

}  // namespace game

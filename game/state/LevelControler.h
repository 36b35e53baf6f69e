#pragma once

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"
#include "game/state/LevelClock.h"

namespace game {

class MenuManager;

// The level scene's registry: references to its interface objects, set by the scene's builder.
// Everything that touches the level's screens (the play, the tutorial, the ad bridge, the content
// manager, the animation events) goes through it instead of searching the scene.
class LevelControler : public engine::Component {
public:
    // The registry of the loaded level scene: found on first use and found again once the
    // cached one's scene is gone; none in a scene without one.
    static LevelControler* Instance();
    static engine::Ref<LevelControler> instance;

    template <class T>
    using Ref = engine::Ref<T>;
    using Object = Ref<engine::GameObject>;
    using Label = Ref<engine::Text>;
    using Picture = Ref<engine::Image>;

    // ---- Play screen.
    Ref<engine::Camera> interfaceCamera;
    Object pauseButton;
    Object bonusProgressHolder;
    Picture bonusPointsTimeBar;
    Picture findTheDifferenceBonusProgressImage;
    Object findTheDifferenceFrameHolder;
    Label findTheDifferenceText;
    Label findTheDifferenceRequirementText;
    // The time-attack clock; its component comes with the play (the object is "TimerHolder").
    Ref<LevelClock> timeAttackTimerHolder;
    Object timerHolder;
    Object mosaicGamePanelHolder;
    Object storyCanvas;
    Label readyText;
    Label goText;

    // ---- Offered-objects bar.
    Object textHOHolder;
    Object picturesHOHolder;
    Object silhouettesHOHolder;
    Object scenePartsHOHolder;
    engine::TemplateRef textHOInterfacePrefab;
    engine::TemplateRef picturesHOInterfacePrefab;
    engine::TemplateRef silhouettesHOInterfacePrefab;
    engine::TemplateRef scenePartsHOInterfacePrefab;
    // The bar container and slot template in use, chosen by the level set-up for the mode.
    Ref<engine::Transform> hiddenObjectsHolderInterface;
    engine::TemplateRef hiddenObjectInterfacePrefab;
    engine::TemplateRef scenePartPrefab;

    // ---- Hints.
    Ref<engine::Button> hintButton;
    Ref<engine::Animator> hintButtonAnimator;
    Picture hintButtonIcon;
    Picture hintButtonBackground;
    Picture hintProgressImage;
    Object hintHolder;
    Object findTheDifferenceHintHolder;

    // ---- Hit and miss feedback.
    std::vector<Object> hitGraphicsPool;
    std::vector<Object> missGraphicsPool;
    std::vector<Object> findTheDifferencePool;
    Object plusCoinsHolder;
    Label plusCoinsTextHolder;
    Object minusCoinsHolder;

    // ---- Pause and prompts.
    Ref<MenuManager> menuManager;
    Object pausePanel;
    Object continueButtonHolder;
    Ref<engine::Animator> toggleSoundAnimator;
    Ref<engine::Animator> toggleMusicAnimator;
    Label pauseText;
    Object watchVideoPanel;
    Object videoNotAvailablePanel;
    Object ratePopup;
    Object downloadingPopup;
    Picture downloadProgressBarImage;
    // The curtain: carries a LoadingControler; its first child's animator plays it.
    Object loadingHolder;

    // ---- Results panel.
    Object gameOverPanel;
    Label gameOverScoreText;
    Label gameOverStarsCollectedText;
    Label collectedCoinsText;
    std::vector<Picture> levelFinishedStars;
    std::vector<Object> levelStarFinishParticles;
    Object pointsToNextStarHolder;
    Object arrowGameObject;
    Label pointsLeftForNextStar;
    Object finishContinueButton;
    Object finishReplayButton;
    Object finishHomeButton;
    Object fillStarInterfaceHolder;
    Ref<engine::Button> fillStarButton;
    Label levelFinishedFillStarPriceText;
    Object doubleCoinsInterfaceHolder;
    Label levelFinishedCoinsRewardText;
    Object coinsAndStarsHolder;
    Object starsHolder;
    Object starsNumberHolder;
    Object storyGameplayTrophyHolder;

    // ---- Localised labels, filled by the level set-up.
    Label levelFinishedPointsToNextStarText;
    Label levelFinishedContinueText;
    Label levelFinishedFillStarText;
    Label videoAvailableWatchVideoToGetMoreCoinsText;
    Label videoAvailableYesText;
    Label videoAvailableNoText;
    Label videoUnavailableVideoNotAvailableText;
    Label videoUnavailableOkText;
    Label downloadingContentText;
    Label rateTakeMomentToReviewText;
    Label rateButtonText;
    Label rateLaterButtonText;
};

}  // namespace game

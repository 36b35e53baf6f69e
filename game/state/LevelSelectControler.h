#pragma once

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Text.h"
#include "engine/ui/Button.h"

namespace game {

class MenuManager;

// The main menu's registry: references to its interface objects, set by the scene's builder.
// The main menu's controller, the content manager, the ad bridge, the menu manager and the
// animation events reach the menu's screens through it.
class LevelSelectControler : public engine::Component {
public:
    // The registry of the loaded main menu: found on first use and found again once the cached
    // one's scene is gone (a return from a level); none in a scene without one.
    static LevelSelectControler* Instance();
    static engine::Ref<LevelSelectControler> instance;

    template <class T>
    using Ref = engine::Ref<T>;
    using Object = Ref<engine::GameObject>;
    using Label = Ref<engine::Text>;
    using Picture = Ref<engine::Image>;

    Ref<MenuManager> menuManager;
    // The menu "LevelSelect": the world and level map.
    Object levelSelectMenu;
    // The worlds strip's content ("World1", "World2", ... with WorldInterface); its parent is the
    // strip's scroll view.
    Object worldsScrollRectHolder;
    // One strip per world, "LevelsHolder1", ...; each has a first child "Holder" with the level
    // cards "Level1", ... (LevelInterface).
    Object levelsScrollRectsHolder;
    Ref<engine::Animator> worldLevelAnimator;
    Ref<engine::Animator> mainMenuBackground;
    Ref<engine::Animator> backButtonWorldsLevelsAnimator;
    Ref<engine::Button> currentScrollForwardButton;
    Ref<engine::Button> currentScrollBackwardButton;
    Object worldsScrollBar;
    Object levelsScrollBar;
    // Level thumbnails by location (location n at n - 1) and world thumbnails by world.
    std::vector<engine::SpriteRef> ListaThumbnailovaZaLokacije;
    std::vector<engine::SpriteRef> ListaThumbnailovaZaSvetoveIChaptere;
    Object clickBlocker;
    // The menu's curtain: carries a LoadingControler; its first child's animator plays it. The
    // back key is ignored while it is active.
    Object loadingHolder;
    Ref<engine::Button> startButton;
    Ref<engine::Animator> splashAnimator;
    Label coinsNumber;
    Object plusCoinsHolder;
    Label plusCoinsNumberText;
    Object downloadingPopup;
    Picture downloadProgressBarImage;
    Object noConnectionPopup;
    Label noInternetConnectionText;
    Label pleaseTurnOnInternetConnectionText;
    Label noConnectionHeaderText;
    Label noConnectionText;
    Object watchVideoPopup;
    Object videoNotAvailablePopup;
    Object ratePopup;
    std::vector<Picture> rateStarImagesFrom1to5;
    Object pleaseUpdateGamePopup;
    Object resetProgressPopup;
    Object crossPromotionPanel;
    Object startCrossPromotionHolder;
    // The 15 language buttons, each named by its language's English name.
    Object languageButtonsHolder;
    Ref<engine::Animator> toggleMusicAnimator;
    Ref<engine::Animator> toggleSoundAnimator;
    Ref<engine::Animator> toggleNotificationsAnimator;
    Object likeOnFacebookHolder;
    Object visitUsOnWebHolder;

    // ---- Localised labels, filled by the menu's text refresh.
    Label hiddenObjectsMainText;  // rich text
    Label nameOfTheApplicationText;  // rich text
    Label selectYourLanguageText;
    Label notificationsOnText;
    Label notificationsOffText;
    Label resetAllTutorialsButtonText;
    Label areYouReadyForOurNewGamesText;
    Label crosspromotionCharacterYesButtonText;
    Label crosspromotionCharacterNoButtonText;
    Label rateTakeMomentToReviewText;
    Label rateButtonText;
    Label rateLaterButtonText;
    Label noInternetConnectionOkText;
    Label downloadingContentForNewWorldText;
    Label watchVideoToGetMoreCoinsText;
    Label watchVideoYesText;
    Label watchVideoNoText;
    Label videoNotAvailableText;
    Label videoNotAvailableOkText;
    Label pleaseUpdateGameText;
    Label pleaseUpdateGameYesButtnText;
    Label dailyRewardHeaderText;
    Label facebookLikeText;
    Label startCrossPromotionHeaderText;
    Label resetProgressContentText;
    Label resetProgressYesButtonText;
    Label resetProgressNoButtonText;
    Label resetProgressSettingsButtonText;
};

}  // namespace game

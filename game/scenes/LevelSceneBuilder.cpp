/*
 * Builds the level scene in code: cameras, one canvas with the play screen, results and pop-ups,
 * separate canvases for story and curtain, and the controller that runs play. Build makes the
 * LevelControler registry before the screens, and the helpers hang their objects under the canvas
 * and store pointers to them in that registry, which is how other code reaches them. The order of
 * calls matters: siblings made later lie over earlier ones, and GameplayManager must come last
 * because its creation expects a finished screen. Many objects start switched off or parked out of
 * view. Object names and child positions are fixed too, since several are looked up by path or
 * with GetChild.
 */
#include "game/scenes/LevelSceneBuilder.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerBuilder.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/RawImage.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "game/play/GameplayManager.h"
#include "game/play/PlayAnimatorControllers.h"
#include "game/play/ResultsLayout.h"
#include "game/scenes/CurtainBuilder.h"
#include "game/scenes/MiniGamePanels.h"
#include "game/scenes/PlayCameraParts.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/ScreenAnimations.h"
#include "game/scenes/StoryStageBuilder.h"
#include "game/scenes/TutorialBuilder.h"
#include "game/scenes/UiKit.h"
#include "game/state/AnimationEvents.h"
#include "game/state/LanguageManager.h"
#include "game/state/LevelControler.h"
#include "game/state/MenuManager.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector2;
using L = LanguageManager;
using K = UiKit;

// Far enough left to be outside the view. A parked object may stay active, as the hint holders do,
// and is shown by moving it instead of switching it on.
constexpr Vector2 kParked{-2200, 0};
const std::string kNoTitle;

// The test runs once, while the scene is built, so a text that is empty then keeps its English
// fallback until other code writes the label. The result is a new string, so a caller that needs a
// C string must use it within the same expression.
std::string Or(const std::string& text, const char* fallback) { return text.empty() ? fallback : text; }

// Takes the controller by value and moves it into the component. The Animator is returned for
// callers that keep it, as the hint button does; the others ignore it.
engine::Animator* Animate(GameObject* o, engine::ControllerRef controller) {
    return o->AddComponent<engine::Animator>(std::move(controller));
}

// A pooled pop-up: parked and off, its animated first child carrying the events that free it.
GameObject* Pooled(GameObject* parent, const std::string& name, Vector2 size) {
    // The root carries place and on/off state, while the child carries the animation, so a clip
    // can move or fade the child without disturbing where the root was put. Callers reach the
    // child with GetChild(0), so nothing may be added to the root ahead of it.
    GameObject* o = K::Node(parent, name, size, kParked);
    GameObject* holder = K::Fill(o, "AnimationHolder");
    holder->AddComponent<engine::CanvasGroup>();
    holder->AddComponent<AnimationEvents>();
    // Switched off before the callers fill it: labels, pictures and animators are added to an
    // inactive object and first show when a pool user turns the root on.
    o->SetActive(false);
    return o;
}

// A slot template of the offered-objects bar: the cell, and the name, the picture or the cut-out
// of the scene on it.
engine::TemplateRef SlotTemplate(const char* name, bool text, bool picture, bool rawPicture) {
    // A rect root of the slot's size, so the bar's row can place the copies side by side.
    auto made = std::make_shared<engine::Template>(engine::Template{name, [=](GameObject& root) {
        // The row in BarHolder does not control the size of its children, so the size set here on
        // the root is the one it uses to space the copies.
        if (auto* r = K::RectOf(&root)) r->SetSizeDelta({230, 180});
        GameObject* slot = K::Node(&root, "Slot", {230, 180});
        K::Slices(slot, "slot_frame");
        // The frame picture only fills the image until the object's own is set. Keeping the aspect
        // lets a tall or wide object fit the 150 square without being stretched.
        if (picture) K::PictureOn(K::Node(slot, "ObjectImage", {150, 150}), "slot_frame")->SetPreserveAspect(true);
        if (rawPicture) engine::AddGraphic<engine::RawImage>(*K::Node(slot, "ObjectRawImage", {170, 150}));
        if (text) K::Label(slot, "ObjectText", "", {186, 140}, {0, 0}, 34, K::kInk);
        // The check mark is part of each copy and starts hidden, in the upper right of the cell,
        // so marking an object as found needs no new object.
        K::Picture(slot, "Found", "check", {72, 72}, {70, 50})->gameObject()->SetActive(false);
    }});
    // The root needs a RectTransform for the sizing above to apply, since that line does nothing
    // when RectOf gives null. It is set before the template is handed out, so no copy can be made
    // without it.
    made->makeTransform = [] { return std::make_unique<engine::RectTransform>(); };
    return made;
}

// A cut-out of Picture Parts: a window of 0.272 by 0.092 of the texture camera's square picture
// of 1080 units, with the collider the tap looks for on the picture itself.
engine::TemplateRef ScenePartTemplate() {
    // Gives 293.76 by 99.36 canvas units. The 1080 is a size on the canvas and not the pixel size
    // of the texture: in the 1,024 pixel picture the same window covers about 278.5 by 94.2
    // pixels. A change to the fractions must be matched wherever the window is cut.
    constexpr Vector2 size{0.272f * 1080, 0.092f * 1080};
    auto made = std::make_shared<engine::Template>(engine::Template{"ScenePart", [size](GameObject& root) {
        if (auto* r = K::RectOf(&root)) r->SetSizeDelta(size);
        GameObject* holder = K::Node(&root, "AnimationHolder", size);
        holder->AddComponent<engine::Animator>(PlayAnimatorControllers::HiddenObject());
        GameObject* imageHolder = K::Node(holder, "RawImageHolder", size);
        GameObject* image = K::Node(imageHolder, "ScenePartImage", size);
        // The image takes no interface taps itself; the collider added below is what a tap can
        // hit.
        engine::AddGraphic<engine::RawImage>(*image)->SetRaycastTarget(false);
        auto* collider = image->AddComponent<engine::BoxCollider2D>();
        collider->SetSize(size);
        // The collider starts disabled, so a new cut-out cannot be hit until other code enables
        // it.
        collider->SetEnabled(false);
    }});
    made->makeTransform = [] { return std::make_unique<engine::RectTransform>(); };
    return made;
}

// Makes one row for one kind of slot. In the 1,700 by 200 Slots area the offsets leave 1,240 by
// 152, which holds five slots of 230 with four gaps of 14, 1,206 in all. The row is centred, so
// fewer slots stay in the middle.
GameObject* BarHolder(GameObject* bar, const char* name) {
    GameObject* holder = K::Fill(bar, name, 0);
    auto* r = K::RectOf(holder);
    r->SetOffsetMin({230, 18});
    r->SetOffsetMax({-230, -30});
    auto* row = holder->AddComponent<engine::HorizontalLayoutGroup>();
    row->SetSpacing(14);
    row->SetChildAlignment(engine::ChildAlignment::MiddleCenter);
    // With both size controls off the slots keep their own 230 by 180. Switched on, the row would
    // set their sizes itself.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    // All four rows fill the same area, so each starts off; two switched on together would lie
    // over each other.
    holder->SetActive(false);
    return holder;
}

// The picture for "on" comes before the one for "off". Callers read the Animator from the returned
// object, so the switch controller has to sit on that object and not on one of its faces.
GameObject* Toggle(GameObject* parent, const char* name, const char* on, const char* off, Vector2 position) {
    return K::TwoFaced(parent, name, on, off, {150, 150}, position, ScreenAnimations::Switch());
}

// Fills the registry's play fields as it goes, so the registry must exist before the call. Panels
// here are siblings under one parent: the pools, coins and mini games come after the bars and
// therefore lie over them.
void BuildPlayScreen(GameObject* canvas, LevelControler& r, engine::Camera* interfaceCamera) {
    GameObject* panel = K::Fill(canvas, "GameplayPanel");
    panel->AddComponent<engine::CanvasGroup>();
    Animate(panel, ScreenAnimations::GameplayPanel());
    r.interfaceCamera = interfaceCamera;

    // Top left: pause. Top middle: the bonus bar. Top right: the clock or the mode plate.
    r.pauseButton = K::RoundButton(panel, "PauseButton", "button_pause", {140, 140}, {100, -96}, {0, 1})->gameObject();
    r.pauseButton->SetActive(false);

    // The bonus bar runs between the pause button and the clock at every width of the screen:
    // 1,340 wide at 16:9, narrower at 4:3, where a bar of that width lay over both.
    GameObject* bonus = K::Node(panel, "BonusProgressHolder", {1340, 64}, {-30, -70}, {0.5f, 1});
    // Distances kept free at the two sides. The pause button ends 170 from the left edge and the
    // wider clock reaches 310 from the right edge, so 260 and 320 clear them both.
    constexpr float kBarLeft = 260, kBarRight = 320;
    // Once the anchors span the parent, the size delta is added to the parent's width, so size and
    // position must both be set again. At a width of 1,920 the bar gets 1,920 - 580 = 1,340, at
    // 1,440 it gets 860. The offset of (260 - 320) / 2 = -30 moves its centre so that the side
    // gaps come out as 260 and 320.
    K::RectOf(bonus)->SetAnchors({0, 1}, {1, 1});
    K::RectOf(bonus)->SetSizeDelta({-(kBarLeft + kBarRight), 64});
    K::RectOf(bonus)->SetAnchoredPosition({(kBarLeft - kBarRight) / 2, -70});
    r.bonusProgressHolder = bonus;
    K::Stretch(K::Sliced(bonus, "Frame", "bonus_bar_frame", {1340, 64}));
    GameObject* row = K::Node(bonus, "BonusRow", {1300, 36});
    K::RectOf(row)->SetAnchors({0, 0.5f}, {1, 0.5f});
    K::RectOf(row)->SetSizeDelta({-40, 36});
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    // The row sets the widths: the bar asks for its minimum, 0 at first, and Space with its
    // flexible width takes what is left. Raising the bar's minimum width therefore lengthens it
    // from the left while Space gives way. Without Space the leftover room would have no taker.
    layout->SetChildControlWidth(true);
    layout->SetChildControlHeight(false);
    GameObject* barObject = K::Node(row, "BonusPointsTimeBar", {0, 36});
    engine::Image* bar = K::PictureOn(barObject, "bonus_bar_fill");
    barObject->AddComponent<engine::LayoutElement>()->SetMinWidth(0);
    // Anchored to the right end of the bar, like the particles below, so both travel with that end
    // as the bar changes length.
    K::Picture(barObject, "Glow", "sparkle", {64, 64}, {0, 0}, {1, 0.5f})->gameObject()->SetActive(false);
    K::Node(barObject, "Particles", {10, 10}, {0, 0}, {1, 0.5f});
    r.bonusPointsTimeBar = bar;
    GameObject* space = K::Node(row, "Space", {0, 36});
    space->AddComponent<engine::LayoutElement>()->SetFlexibleWidth(1);

    GameObject* timer = K::Node(panel, "TimerHolder", {260, 96}, {-170, -80}, {1, 1});
    K::Slices(timer, "timer_plate");
    K::Picture(timer, "ModeIcon", "mode_classic", {80, 80}, {0, 0});
    r.timerHolder = timer;
    // Shares its anchor and offset with TimerHolder, so the two occupy the same corner. This one
    // starts off, which leaves the plate with the mode icon showing.
    GameObject* clock = K::Node(panel, "TimeAttackTimer", {280, 96}, {-170, -80}, {1, 1});
    GameObject* alert = K::Fill(clock, "Alert");
    K::Slices(alert, "timer_plate");
    Animate(alert, ScreenAnimations::TimerAlert());
    K::Label(alert, "TimeText", "1:00", {220, 80}, {0, 0}, 54, K::kCream);
    clock->SetActive(false);

    // Find The Difference: a frame between the two pictures, the found counter and its own bar.
    GameObject* frame = K::Fill(panel, "FindTheDifferenceFrame");
    // Stands at the middle of the screen, where the second camera's picture begins, and so covers
    // the seam between the two halves.
    K::Solid(frame, "Divider", K::kWalnut, {16, 1080});
    GameObject* counter = K::Sliced(frame, "Counter", "panel_dark", {300, 110}, {0, -80}, {0.5f, 1});
    r.findTheDifferenceText = K::Label(counter, "FoundText", "0", {120, 80}, {-50, 0}, 56, K::kGold);
    r.findTheDifferenceRequirementText = K::Label(counter, "RequirementText", "/4", {120, 80}, {50, 0}, 44, K::kCream);
    GameObject* differenceBar = K::Node(frame, "BonusBar", {900, 48}, {0, -170}, {0.5f, 1});
    K::Slices(differenceBar, "bonus_bar_frame");
    engine::Image* differenceFill =
        K::FillsFromLeft(K::PictureOn(K::Node(differenceBar, "Fill", {870, 30}), "bonus_bar_fill"), 1);
    r.findTheDifferenceBonusProgressImage = differenceFill;
    r.findTheDifferenceFrameHolder = frame;
    // The whole group hangs under one object, so the divider, the counter and the bar are switched
    // together through the registry's frame holder.
    frame->SetActive(false);

    // The bar of offered objects along the bottom, one container per kind of slot.
    GameObject* barPanel = K::Node(panel, "ObjectsBar", {2400, 230}, {0, 115}, {0.5f, 0});
    K::Slices(barPanel, "bar_background");
    GameObject* slots = K::Node(barPanel, "Slots", {1700, 200}, {0, -6});
    r.textHOHolder = BarHolder(slots, "TextHOHolder");
    r.picturesHOHolder = BarHolder(slots, "PicturesHOHolder");
    r.silhouettesHOHolder = BarHolder(slots, "SilhouettesHOHolder");
    r.scenePartsHOHolder = BarHolder(slots, "ScenePartsHOHolder");
    // The three flags choose text, picture and raw picture in that order. Pictures and silhouettes
    // share one layout and differ in the template's name only; scene parts need the raw image
    // because their picture comes from a render texture.
    r.textHOInterfacePrefab = SlotTemplate("TextSlot", true, false, false);
    r.picturesHOInterfacePrefab = SlotTemplate("PictureSlot", false, true, false);
    r.silhouettesHOInterfacePrefab = SlotTemplate("SilhouetteSlot", false, true, false);
    r.scenePartsHOInterfacePrefab = SlotTemplate("ScenePartSlot", false, false, true);
    // The current row and the current slot template form a pair and start on the text kind. A
    // change to another kind has to replace both, or copies of one kind would land in the row of
    // another. The row itself is still switched off here.
    r.hiddenObjectsHolderInterface = r.textHOHolder->transform();
    r.hiddenObjectInterfacePrefab = r.textHOInterfacePrefab;
    r.scenePartPrefab = ScenePartTemplate();

    // The hint button, right of the bar: background with its fill, symbol and recharge ring.
    GameObject* hintHolder = K::Node(panel, "HintButtonHolder", {170, 170}, {-130, 290}, {1, 0});
    GameObject* hint = K::Fill(hintHolder, "HintButton");
    engine::Image* background = K::PictureOn(hint, "button_round_orange");
    // The button starts with its background full and its progress ring at 0. Both are filled
    // images, so their state is a fraction from 0 to 1 and needs no resizing.
    background->SetType(engine::ImageType::Filled);
    background->SetFillAmount(1);
    r.hintButtonBackground = background;
    r.hintButtonIcon = K::Picture(hint, "Icon", "hint_icon", {104, 104});
    engine::Image* progress = K::Picture(hint, "Progress", "hint_progress", {170, 170});
    progress->SetType(engine::ImageType::Filled);
    progress->SetFillAmount(0);
    r.hintProgressImage = progress;
    r.hintButton = K::MakeButton(hint);
    r.hintButtonAnimator = Animate(hint, ScreenAnimations::HintButton());

    // Markers and pooled feedback, parked off screen until used.
    auto markers = [&](const char* name) {
        // The holder stays active and is only parked, so its first marker is ready as soon as the
        // holder is moved. The second marker starts off and must be switched on separately when
        // two places are to be shown.
        GameObject* holder = K::Node(panel, name, {300, 300}, kParked);
        for (int i = 1; i <= 2; ++i) {
            GameObject* marker = K::Fill(holder, "HintMarker" + std::to_string(i));
            // Markers lie over the picture, so they must not catch taps meant for what is beneath.
            // The miss and difference markers below follow the same rule.
            K::PictureOn(marker, "hint_marker")->SetRaycastTarget(false);
            Animate(marker, ScreenAnimations::HintMarker());
            marker->AddComponent<AnimationEvents>();
            if (i > 1) marker->SetActive(false);
        }
        return holder;
    };
    r.hintHolder = markers("HintHolder");
    r.findTheDifferenceHintHolder = markers("FindTheDifferenceHintHolder");

    GameObject* pools = K::Fill(panel, "Pools");
    // A fixed number is made up front and stored in the registry in order, so showing a pop-up
    // during play needs no new object. The constants in the header limit how many can be visible
    // at once without adding more.
    for (int i = 1; i <= LevelSceneBuilder::kHitPopUps; ++i) {
        GameObject* hit = Pooled(pools, "HitPopUp" + std::to_string(i), {360, 160});
        // This is the AnimationHolder that Pooled made first. The animator and the labels go on it
        // so that they move and fade together, while the root keeps its place.
        GameObject* holder = hit->GetChild(0);
        Animate(holder, ScreenAnimations::HitPopUp());
        K::Label(holder, "PointsText", "+250", {360, 90}, {0, 20}, 70, K::kGold);
        K::Label(holder, "XText", "x2", {200, 60}, {0, -50}, 44, K::kCream);
        r.hitGraphicsPool.push_back(hit);
    }
    for (int i = 1; i <= LevelSceneBuilder::kMissMarkers; ++i) {
        GameObject* miss = Pooled(pools, "MissMarker" + std::to_string(i), {110, 110});
        K::PictureOn(K::Fill(miss->GetChild(0), "Cross"), "miss_marker")->SetRaycastTarget(false);
        Animate(miss->GetChild(0), ScreenAnimations::MissMarker());
        r.missGraphicsPool.push_back(miss);
    }
    for (int i = 1; i <= LevelSceneBuilder::kDifferenceMarkers; ++i) {
        GameObject* found = Pooled(pools, "DifferenceMarker" + std::to_string(i), {200, 160});
        K::PictureOn(K::Fill(found->GetChild(0), "Ring"), "difference_marker")->SetRaycastTarget(false);
        r.findTheDifferencePool.push_back(found);
    }
    // Makes one coin pop-up and returns its root and its label. The root is what gets switched on
    // and off; the child inside has the animator and the canvas group, so the clip leaves the
    // root's position alone.
    auto coins = [&](const char* name, const char* text, engine::ControllerRef controller) {
        GameObject* holder = K::Node(panel, name, {300, 110}, {0, 140});
        GameObject* moving = K::Fill(holder, "AnimationHolder");
        moving->AddComponent<engine::CanvasGroup>();
        Animate(moving, std::move(controller));
        K::Picture(moving, "Coin", "coin", {90, 90}, {-70, 0});
        engine::Text* label = K::Label(moving, "CoinsText", text, {200, 90}, {50, 0}, 60, K::kGold);
        holder->SetActive(false);
        return std::make_pair(holder, label);
    };
    auto plus = coins("PlusCoins", "+20", ScreenAnimations::PlusCoins());
    r.plusCoinsHolder = plus.first;
    r.plusCoinsTextHolder = plus.second;
    // Only the root is kept, so the registry has no pointer to this label as it has to the label
    // of the plus pop-up.
    r.minusCoinsHolder = coins("MinusCoins", "-50", ScreenAnimations::MinusCoins()).first;

    MiniGamePanels::BuildMosaicGame(panel, r);
    // Receives no registry. Build looks the panel up later under GameplayPanel by
    // MiniGamePanels::kCardGame, so the object's name must equal that constant and the panel must
    // remain a direct child.
    MiniGamePanels::BuildCardGame(panel);
}

// Adds every pop-up made here to popUps, with the pause panel moved to the front at the end. The
// pointers to texts that other code rewrites go to the registry.
void BuildPopUps(GameObject* canvas, LevelControler& r, std::vector<engine::Ref<GameObject>>& popUps) {
    GameObject* holder = K::Fill(canvas, "PopUps");

    const std::string pauseTitle = Or(L::texts.pause, "Pause");
    GameObject* pause = K::PopUp(holder, "PausePanel", {900, 760}, &pauseTitle);
    GameObject* body = K::Body(pause);
    // The header text is fetched by path and used without a check, so the names must match those
    // PopUp gives its header, and a title has to be passed for there to be one.
    r.pauseText = body->Find("HeaderHolder/TextHeader")->GetComponent<engine::Text>();
    // The count animation plays on this wrapper, so the button inside follows it while keeping its
    // own components separate.
    GameObject* count = K::Node(body, "ContinueHolder", {460, 140}, {0, 140});
    Animate(count, ScreenAnimations::ContinueCount());
    count->AddComponent<AnimationEvents>();
    r.continueButtonHolder = K::TextButton(count, "ContinueButton", "green", Or(L::texts.resume, "Resume"), {460, 140})->gameObject();
    r.toggleSoundAnimator = Toggle(body, "SoundSwitch", "button_sound_on", "button_sound_off", {-110, -40})
                                ->GetComponent<engine::Animator>();
    r.toggleMusicAnimator = Toggle(body, "MusicSwitch", "button_music_on", "button_music_off", {110, -40})
                                ->GetComponent<engine::Animator>();
    K::RoundButton(body, "HomeButton", "button_home", {150, 150}, {-110, -215});
    K::RoundButton(body, "ReplayButton", "button_replay", {150, 150}, {110, -215});
    r.pausePanel = pause;

    // Builds a pop-up with a message tray and returns the root and the message label. For a size
    // of 900 by 600 the tray is 760 by 300, raised by 40, so its lower edge is at -110. The
    // buttons made below have their top at -130, which leaves a gap of 20, and that gap is the
    // same at any height.
    auto prompt = [&](const char* name, const std::string& title, const std::string& message, Vector2 size) {
        // An empty title is turned into a null pointer, which is how PopUp is told to go without
        // one.
        GameObject* p = K::PopUp(holder, name, size, title.empty() ? nullptr : &title);
        GameObject* b = K::Body(p);
        GameObject* content = K::Sliced(b, "ContentHolder", "panel_inner", {size.x - 140, size.y - 300}, {0, 40});
        engine::Text* text = K::Label(content, "Text", message, {size.x - 200, size.y - 340}, {0, 0}, 40, K::kInk);
        popUps.push_back(p);
        return std::make_pair(p, text);
    };
    auto buttons = [&](GameObject* p, const char* yes, const char* no) {
        GameObject* b = K::Body(p);
        engine::Text* yesText = nullptr;
        engine::Text* noText = nullptr;
        // Puts the button centres 110 above the lower edge: a body 600 high gives -300 + 110 =
        // -190. This needs a body of fixed size, because on a stretched one the size delta would
        // not be the height.
        const float y = -K::RectOf(b)->sizeDelta().y / 2 + 110;
        // A null second text means a single centred button named OkButton instead of the No and
        // Yes pair. The second pointer returned is then null, so callers with one button must use
        // the first only.
        if (no) {
            auto* noButton = K::TextButton(b, "NoButton", "red", no, {300, 120}, {-170, y});
            noText = noButton->gameObject()->Find("Text")->GetComponent<engine::Text>();
            yesText = K::TextButton(b, "YesButton", "green", yes, {300, 120}, {170, y})
                          ->gameObject()->Find("Text")->GetComponent<engine::Text>();
        } else {
            yesText = K::TextButton(b, "OkButton", "green", yes, {320, 120}, {0, y})
                          ->gameObject()->Find("Text")->GetComponent<engine::Text>();
        }
        return std::make_pair(yesText, noText);
    };

    auto video = prompt("WatchVideoPanel", Or(L::texts.watchVideo, "Watch video"),
                        Or(L::texts.watchVideoToGetMoreCoins, "Watch a video to get more coins?"), {900, 600});
    r.watchVideoPanel = video.first;
    r.videoAvailableWatchVideoToGetMoreCoinsText = video.second;
    // The strings from Or are temporaries that live until the end of this statement, so their C
    // strings are valid for the whole call but must not be kept. The result is ordered yes, then
    // no, though No is the button on the left.
    auto [videoYes, videoNo] = buttons(video.first, Or(L::texts.yes, "Yes").c_str(), Or(L::texts.no, "No").c_str());
    r.videoAvailableYesText = videoYes;
    r.videoAvailableNoText = videoNo;

    auto none = prompt("VideoNotAvailablePanel", kNoTitle, Or(L::texts.videoNotAvailable, "Video not available"), {860, 520});
    r.videoNotAvailablePanel = none.first;
    r.videoUnavailableVideoNotAvailableText = none.second;
    r.videoUnavailableOkText = buttons(none.first, Or(L::texts.ok, "OK").c_str(), nullptr).first;

    auto rate = prompt("RatePopUp", Or(L::texts.rate, "Rate"), Or(L::texts.pleaseTakeMomentToReview, "Please take a moment to review"),
                       {940, 620});
    r.ratePopup = rate.first;
    r.rateTakeMomentToReviewText = rate.second;
    auto [rateYes, rateNo] = buttons(rate.first, Or(L::texts.yes, "Yes").c_str(), Or(L::texts.later, "Later").c_str());
    r.rateButtonText = rateYes;
    r.rateLaterButtonText = rateNo;

    auto download = prompt("DownloadProgressBar", Or(L::texts.downloading, "Downloading"),
                           Or(L::texts.downloadingContentForNewWorld, "Downloading content"), {900, 560});
    r.downloadingPopup = download.first;
    r.downloadingContentText = download.second;
    // This pop-up gets a progress bar where the others get buttons, so it offers the player no
    // button to close it and has to be closed by other code.
    GameObject* track = K::Sliced(K::Body(download.first), "Bar", "loading_bar_frame", {640, 64}, {0, -170});
    engine::Image* fill = K::FillsFromLeft(K::PictureOn(K::Node(track, "Fill", {616, 40}), "loading_bar_fill"));
    r.downloadProgressBarImage = fill;

    // The message pop-up at the paths the menu manager writes.
    const std::string messageTitle = " ";
    GameObject* message = K::PopUp(holder, "PopUpMessage", {900, 560}, &messageTitle);
    GameObject* text = K::Sliced(K::Body(message), "ContentHolder", "panel_inner", {760, 260}, {0, 30});
    // The nesting ContentHolder, TextBG, TextMessage is a path used from outside, so these names
    // and levels must stay as they are.
    K::Label(K::Node(text, "TextBG", {720, 230}), "TextMessage", "", {700, 220}, {0, 0}, 40, K::kInk);
    buttons(message, Or(L::texts.ok, "OK").c_str(), nullptr);
    popUps.push_back(message);
    // The final order is pause, watch video, video not available, rate, download, message. Build
    // then appends the results panel, so code that goes by index has to follow this order.
    popUps.insert(popUps.begin(), pause);
}

void BuildResults(GameObject* canvas, LevelControler& r) {
    GameObject* panel = K::Screen(canvas, "GameOverPanel");
    r.gameOverPanel = panel;
    GameObject* holder = panel->Find("AnimationHolder");
    // Made before the board, so the shade lies behind it and darkens the play screen underneath.
    engine::AddGraphic<engine::Image>(*K::Fill(holder, "Shade"))->SetColor(K::kShade);
    GameObject* board = K::Picture(holder, "Board", "results_panel", ResultsLayout::kBoardSize)->gameObject();
    // Areas of the picture, from its top left.
    auto at = [](float x, float y) { return Vector2{x - 550, 440 - y}; };
    // The helper above turns picture coordinates, with y running down, into offsets from the
    // centre of an 1,100 by 880 board. Here (550, 88) becomes (0, 352), centred near the top.
    K::Label(board, "Title", Or(L::texts.pointsWon, "Level complete"), {640, 90}, at(550, 88), 52, K::kCream)
        ->gameObject()->SetTag("UpperCase");

    GameObject* starsNumberHolder = K::Node(board, "StarsNumberHolder", {740, 180}, at(550, 290));
    r.starsNumberHolder = starsNumberHolder;
    GameObject* starsHolder = K::Node(starsNumberHolder, "StarsHolder", {740, 180});
    r.starsHolder = starsHolder;
    for (int i = 0; i < 5; ++i) {
        // The stars form an arch: the middle one is 170 wide and raised by 10, its neighbours are
        // 145 and lowered by 4, the outer ones 120 and lowered by 20. Their centres are 148 apart:
        // -296, -148, 0, 148 and 296.
        const float size = i == 2 ? 170.0f : i == 1 || i == 3 ? 145.0f : 120.0f;
        const float y = i == 2 ? 10.0f : i == 1 || i == 3 ? -4.0f : -20.0f;
        GameObject* slot = K::Node(starsHolder, "Star" + std::to_string(i + 1), {size, size}, {-296.0f + 148 * i, y});
        K::PictureOn(slot, "star_empty");
        engine::Image* star = K::Picture(slot, "Fill", "star_full", {size, size});
        // A full star lies over the empty one and is revealed vertically by its fill amount, so a
        // star can be shown partly earned. It starts at 0, which leaves just the empty star
        // visible.
        star->SetType(engine::ImageType::Filled);
        star->SetFillMethod(engine::FillMethod::Vertical);
        star->SetFillAmount(0);
        Animate(star->gameObject(), ScreenAnimations::StarPop());
        star->gameObject()->AddComponent<AnimationEvents>();
        // Stars and particles are pushed once per turn, from left to right, so equal indexes in
        // the two lists belong to the same slot. Skipping one of them would shift the pairing.
        r.levelFinishedStars.push_back(star);
        GameObject* particles = K::Picture(slot, "Particles", "sparkle", {size, size})->gameObject();
        particles->SetActive(false);
        r.levelStarFinishParticles.push_back(particles);
    }
    // The level's stars beside the tray.
    GameObject* badge = K::Sliced(board, "StarsCollectedBadge", "panel_dark", {150, 170}, at(1175, 290));
    // The badge's x of 1175 lies outside the picture on purpose: 625 from the centre, with half
    // the badge's width of 75, puts its left edge at 550, just at the board's right edge.
    K::Picture(badge, "Star", "star_full", {80, 80}, {0, 28});
    r.gameOverStarsCollectedText = K::Label(badge, "StarsCollected", "0", {120, 60}, {0, -44}, 44, K::kCream);

    GameObject* lines = K::Node(board, "CoinsAndStarsHolder", {700, 180}, at(550, 510));
    r.coinsAndStarsHolder = lines;
    K::Label(lines, "ScoreLabel", Or(L::texts.highScore, "Score"), {330, 70}, {-170, 45}, 38, K::kInk, engine::TextAnchor::MiddleLeft);
    r.gameOverScoreText = K::Label(lines, "ScoreText", "0", {330, 70}, {170, 45}, 46, K::kInk, engine::TextAnchor::MiddleRight);
    K::Picture(lines, "Coin", "coin", {66, 66}, {-300, -55});
    r.collectedCoinsText =
        K::Label(lines, "CoinsText", "0", {330, 70}, {170, -55}, 46, K::kInk, engine::TextAnchor::MiddleRight);

    GameObject* next = K::Node(board, "PointsToNextStarHolder", {700, 56}, at(550, 622));
    r.pointsToNextStarHolder = next;
    r.levelFinishedPointsToNextStarText =
        K::Label(next, "Label", Or(L::texts.pointsToNextStar, "Points to next star"), {420, 50}, {-120, 0}, 30, K::kInk,
                 engine::TextAnchor::MiddleRight);
    r.arrowGameObject = K::Picture(next, "Arrow", "arrow_small", {64, 54}, {130, 0})->gameObject();
    r.pointsLeftForNextStar = K::Label(next, "Points", "0", {200, 50}, {260, 0}, 34, K::kInk);

    // Takes nearly the same place as the row of stars, centred only 10 lower, so the two are
    // alternatives. The trophy starts off.
    GameObject* trophy = K::Picture(board, "StoryTrophy", "trophy", {220, 220}, at(550, 300))->gameObject();
    trophy->SetActive(false);
    r.storyGameplayTrophyHolder = trophy;

    // The three finish buttons (Home -165, Continue 0, Replay +165), each a holder whose first
    // child is animated and whose first grandchild is the button.
    auto finish = [&](const char* name, const char* skin, float x) {
        // Only the y of the helper is used: 440 - 730 = -290. The x comes in already measured from
        // the centre of the board.
        GameObject* o = K::Node(board, name, {150, 150}, {x, at(0, 730).y});
        GameObject* moving = K::Fill(o, "AnimationHolder");
        Animate(moving, ScreenAnimations::FinishButton());
        moving->AddComponent<AnimationEvents>();
        K::RoundButton(moving, "Button", skin, {150, 150});
        return o;
    };
    r.finishHomeButton = finish("FinishHomeButton", "button_home", -165);
    r.finishContinueButton = finish("FinishContinueButton", "button_next", 0);
    r.finishReplayButton = finish("FinishReplayButton", "button_replay", 165);
    r.levelFinishedContinueText = K::Label(board, "ContinueText", Or(L::texts.continue_, "Continue"), {300, 40}, {0, at(0, 818).y},
                                           28, K::kInk);

    // The offers and the coin pop-ups that come over to them share one row, which the layout
    // places beside the board or under it as the screen's shape allows.
    GameObject* offers = K::Fill(holder, "Offers");
    // Negating the x of the shared place puts this offer on the left of the board, mirroring the
    // coin offer on the right. These are starting places; ResultsLayout receives both objects and
    // the row.
    GameObject* fillStar = K::Node(offers, "FillStarHolder", ResultsLayout::kOfferSize, {-ResultsLayout::kBesidePlace.x, ResultsLayout::kBesidePlace.y});
    Animate(fillStar, ScreenAnimations::Offer("FillStarButtonDepart"));
    auto* fillButton = K::TextButton(fillStar, "FillStarButton", "purple", Or(L::texts.fillStar, "Fill star"), {360, 140});
    r.fillStarInterfaceHolder = fillStar;
    r.fillStarButton = fillButton;
    r.levelFinishedFillStarText = fillButton->gameObject()->Find("Text")->GetComponent<engine::Text>();
    K::Picture(fillStar, "Coin", "coin", {56, 56}, {-60, -100});
    r.levelFinishedFillStarPriceText = K::Label(fillStar, "Price", "50", {140, 56}, {30, -100}, 40, K::kGold);
    fillStar->SetActive(false);

    GameObject* doubleCoins = K::Node(offers, "DoubleCoinsHolder", ResultsLayout::kOfferSize, ResultsLayout::kBesidePlace);
    Animate(doubleCoins, ScreenAnimations::Offer("DoubleCoinsButtonDepart"));
    K::TextButton(doubleCoins, "DoubleCoinsButton", "blue", Or(L::texts.doubleCoins, "Double coins"), {360, 140});
    K::Picture(doubleCoins, "Video", "button_video", {80, 80}, {-120, -105});
    r.levelFinishedCoinsRewardText = K::Label(doubleCoins, "CoinsRewardText", Or(L::texts.coinsReward20, "+20"), {240, 56},
                                              {40, -105}, 34, K::kGold);
    r.doubleCoinsInterfaceHolder = doubleCoins;
    doubleCoins->SetActive(false);

    auto* layout = holder->AddComponent<ResultsLayout>();
    // The fields are filled after AddComponent has returned, so code that runs while the component
    // is being created cannot read them yet.
    layout->board = board;
    layout->row = offers;
    layout->fillStar = fillStar;
    layout->doubleCoins = doubleCoins;
}

}  // namespace

void LevelSceneBuilder::Build(engine::Scene& scene) {
    constexpr engine::Color kBackground{0.12f, 0.08f, 0.06f, 1};
    engine::Camera* main = SceneKit::MainCamera(scene, kBackground);
    PlayCameraParts::AddCameraControl(*main);
    // Find The Difference puts each difference on one of two layers, each seen by one half only:
    // the main camera (the left half there) never shows the right half's layer, and back.
    main->SetCullingMask(~(1u << kRightHalfLayer));
    // Same orthographic size and distance as the main camera, so both halves show the picture at
    // one scale. The rectangle starts at half the width and covers the right half.
    GameObject* secondObject = scene.CreateObject("SecondCamera");
    secondObject->transform()->SetPosition({0, 0, -10});
    auto* second = secondObject->AddComponent<engine::Camera>();
    second->SetOrthographicSize(main->orthographicSize());
    second->SetBackgroundColor(kBackground);
    second->SetRect({0.5f, 0, 0.5f, 1});
    second->SetDepth(0.5f);
    second->SetCullingMask(~(1u << kLeftHalfLayer));
    // Picture Parts and Mosaic cut their pieces from a square picture of the scene's middle.
    GameObject* textureObject = scene.CreateObject("TextureRenderCamera");
    textureObject->transform()->SetPosition({0, 0, -10});
    auto* texture = textureObject->AddComponent<engine::Camera>();
    texture->SetOrthographicSize(main->orthographicSize());
    texture->SetBackgroundColor(kBackground);
    // The depths set the order: this camera at -1 draws before the second one at 0.5 and the
    // interface camera at 1, so the texture is filled before they draw.
    texture->SetDepth(-1);
    // Leaves out the layers of both halves, so an object placed on either of them does not appear
    // in the pieces cut from the texture.
    texture->SetCullingMask(~((1u << kLeftHalfLayer) | (1u << kRightHalfLayer)));
    // A square target gives the camera a square view of full height, which is why it holds just
    // the middle of a wide scene.
    texture->SetTargetTexture(engine::RenderTexture::Create(kPictureTextureSize, kPictureTextureSize));
    GameObject* cameraObject = scene.CreateObject("InterfaceCamera");
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* interfaceCamera = cameraObject->AddComponent<engine::Camera>();
    interfaceCamera->SetDepth(1);
    // Clears depth only, so the colours drawn by the cameras before it remain; clearing the colour
    // would wipe the level picture.
    interfaceCamera->SetClearFlags(engine::CameraClearFlags::DepthOnly);
    interfaceCamera->SetCullingMask(0);  // the interface canvas is drawn over every camera

    // Made ahead of the screens because each builder writes its pointers into it.
    auto* registry = scene.CreateObject("LevelControler")->AddComponent<LevelControler>();
    engine::Canvas* canvas = SceneKit::RootCanvas(scene, "Canvas");
    GameObject* root = canvas->gameObject();
    auto* manager = root->AddComponent<MenuManager>();
    registry->menuManager = manager;

    BuildPlayScreen(root, *registry, interfaceCamera);
    PlayCameraParts::AddClock(root, *registry);

    // The story's own canvas above the play screen; its first child hides it at the story's end.
    engine::Canvas* story = SceneKit::RootCanvas(scene, "StoryCanvas", 2);
    GameObject* storyPanel = K::Fill(story->gameObject(), "StoryPanel");
    storyPanel->AddComponent<engine::CanvasGroup>();
    Animate(storyPanel, ScreenAnimations::StoryPanel());
    registry->storyCanvas = story->gameObject();
    // The panel is already the first child of the story canvas, and the stage goes inside it, so
    // hiding the panel hides the stage's interface as well.
    StoryStageBuilder::Build(scene, storyPanel, *main);

    // The pop-ups after the results panel: the rate prompt opens over it and must take the
    // player's taps there.
    BuildResults(root, *registry);
    std::vector<engine::Ref<GameObject>> popUps;
    BuildPopUps(root, *registry, popUps);

    engine::Canvas* top = SceneKit::RootCanvas(scene, "CurtainCanvas", 5);
    // The last argument is true here, and the lookups below rely on "Ready" and "Go" being under
    // the curtain. The loading scene passes false and looks up neither.
    GameObject* curtain = CurtainBuilder::Build(top->gameObject(), ScreenAnimations::LevelCurtain(), true);
    curtain->GetChild(0)->AddComponent<AnimationEvents>();
    registry->loadingHolder = curtain;
    registry->readyText = curtain->Find("Curtain/Ready/Text")->GetComponent<engine::Text>();
    registry->goText = curtain->Find("Curtain/Go/Text")->GetComponent<engine::Text>();
    // Starts off and is reached through loadingHolder, so other code has to switch it on. Its
    // canvas has the highest order given here, 5 against the story's 2, so it covers both when
    // shown.
    curtain->SetActive(false);

    // No screen is current: the play screen stays under everything; the results panel comes as
    // a menu over it.
    manager->disabledObjects = popUps;
    manager->disabledObjects.push_back(registry->gameOverPanel);
    SceneKit::Events(scene);
    GameObject* flashLight = PlayCameraParts::BuildFlashLight(scene, *main);
    // The play controller last: its creation finds the whole screen made.
    auto* play = scene.CreateObject("GameplayManager")->AddComponent<GameplayManager>();
    // These fields are written after the component has been created, so its creation code must not
    // depend on them. The cameras are handed over as objects, which lets the controller switch a
    // whole camera on or off.
    play->findTheDifferenceCamera = second->gameObject();
    play->textureRenderCamera = texture->gameObject();
    // A template and not a finished object: the tutorial is not in the scene until a copy is made
    // from it.
    play->tutorialPrefab = TutorialBuilder::Template();
    play->cardGamePanelHolder = root->Find("GameplayPanel/" + std::string(MiniGamePanels::kCardGame));
    play->flashLightHolder = flashLight;
}

}  // namespace game

/*
 * Builds the main menu in code: start screen, world and level map, settings, languages, top bar,
 * pop-ups and curtain. Build creates the registry component first; each builder then hangs its
 * nodes under the root canvas and stores what the running menu needs in that registry, while
 * objects needed just for wiring travel in a Built. Once the trees stand, Build hands them to the
 * menu manager, creates the controller and binds buttons by node path, so a node's name and the
 * paths that look it up must change together. Stars, locations, modes and coins are read from the
 * global state during the build.
 */
#include "game/scenes/MainMenuSceneBuilder.h"

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/RectMask.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "game/menu/DailyRewards.h"
#include "game/menu/LevelInterface.h"
#include "game/menu/LevelSelectManager.h"
#include "game/menu/PrivacyPolicy.h"
#include "game/menu/ScrollRectSnapController.h"
#include "engine/render/Canvas.h"
#include "game/menu/WorldInterface.h"
#include "game/scenes/CrossPromotionScreensBuilder.h"
#include "game/scenes/CurtainBuilder.h"
#include "game/scenes/ModeIcons.h"
#include "game/scenes/NativeAdCellBuilder.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/ScreenAnimations.h"
#include "game/scenes/Skin.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/WidthFit.h"
#include "game/state/AnimationEvents.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LanguageCodes.h"
#include "game/state/LanguageManager.h"
#include "game/state/LevelSelectControler.h"
#include "game/state/MenuManager.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector2;
using G = GlobalVariables;
using L = LanguageManager;
using K = UiKit;

// An empty text counts as missing and gives way to the fallback, so a label has words even when
// the language tables hold none for it. The result is a new string and not a reference into the
// tables.
std::string Or(const std::string& text, const char* fallback) { return text.empty() ? fallback : text; }

// Ties a label to the text it was made from. Callers pass either a member of L::texts or null with
// an entry number, for words that have no named text. The string returned by Or is a temporary and
// is not used as a source.
engine::Text* Localized(engine::Text* label, const std::string* source, const char* fallback, int entry = -1) {
    return K::Localized(label, source, fallback, entry);
}
engine::Text* Localized(engine::Text* label, const std::string& source, const char* fallback) {
    return K::Localized(label, &source, fallback);
}

// Interface entries the language manager keeps no named text for.
constexpr int kSoundEntry = 109;
constexpr int kMusicEntry = 110;
constexpr int kMoreGamesEntry = 84;

// The path must lead to an existing object, because the result of Find is used at once. The
// default path fits the buttons made by K::TextButton, whose label is a child named Text; pop-up
// headers need the longer path.
engine::Text* TextOf(GameObject* o, const char* path = "Text") { return o->Find(path)->GetComponent<engine::Text>(); }
engine::Text* TextOf(engine::Button* b) { return TextOf(b->gameObject()); }

// A picture behind a card's transparent window.
void Window(GameObject* card, std::string_view skin, const engine::Rect& area, const engine::SpriteRef& picture,
            engine::Image** out) {
    // The size comes from the skin and not from the card's node, since the area is measured within
    // the skin's own width and height.
    const Vector2 size{static_cast<float>(Skin::Find(skin).width), static_cast<float>(Skin::Find(skin).height)};
    // The same conversion as in AreaCentre. For a 540 by 660 skin, the area {40, 100, 460, 296}
    // gives x = 40 + 230 - 270 = 0 and y = 330 - 248 = 82, a little above the middle.
    const Vector2 centre{area.x + area.width / 2 - size.x / 2, size.y / 2 - (area.y + area.height / 2)};
    // The picture is 8 larger than the window, 4 on each side, so that its edge disappears under
    // the frame. This needs the card's own picture to be added after the call and so drawn above
    // it, as both card builders do.
    engine::Image* image = K::Solid(card, "Thumbnail", {1, 1, 1, 1}, {area.width + 8, area.height + 8}, centre);
    // Without a picture the image stays a plain white rectangle of the same size.
    if (picture) image->SetSprite(picture);
    *out = image;
}

// Turns an area measured from the skin's top left corner, with y going down, into the offset of
// its centre from the middle of the card, with y going up, which is what the nodes take. On a 540
// by 660 skin, {208, 410, 182, 56} gives x = 208 + 91 - 270 = 29 and y = 330 - 438 = -108.
Vector2 AreaCentre(std::string_view skin, const engine::Rect& area) {
    const float w = Skin::Find(skin).width, h = Skin::Find(skin).height;
    return {area.x + area.width / 2 - w / 2, h / 2 - (area.y + area.height / 2)};
}

// Area of a card picture, with a stand-in when the manifest has none.
engine::Rect AreaOr(std::string_view skin, std::string_view area, engine::Rect fallback) {
    // A width of zero or less is read as a missing area. The other three numbers are not tested,
    // so the rectangle is taken or replaced as a whole and never mixed from both.
    engine::Rect r = Skin::Area(skin, area);
    return r.width > 0 ? r : fallback;
}

// The map's pictures of the locations, assets/Thumbnails/Location1 and up.
constexpr int kLocationThumbnails = 12;

// Locations count from 1, and a lower number gives a null picture. The callers that read level
// data replace such a number with 1 beforehand, so a card without a location shows the first one's
// picture.
engine::SpriteRef LocationPicture(int location) {
    if (location < 1) return nullptr;
    return Skin::Picture("Thumbnails/Location" + std::to_string(location));
}

// One strip: a scroll view one card wide in the middle of the screen, whose content holds the
// cards in one row; the snapping controller on the content lays them out and centres one.
// Neighbouring cards show beside the view: the view does not clip, and its frame clips at the
// screen's width.
GameObject* Strip(GameObject* parent, const std::string& viewName, const std::string& contentName, Vector2 cell,
                  float spacing, int visible, bool worlds, GameObject** content) {
    // View and content both start at the size of one cell. The view lies 30 below the middle of
    // its parent, level with the map's two arrow buttons, which use the same -30.
    GameObject* view = K::Node(parent, viewName, cell, {0, -30});
    auto* scroll = view->AddComponent<engine::ScrollRect>();
    scroll->SetVertical(false);
    // Taps on the neighbours page toward them, so hits beside the one-card view count.
    scroll->SetClipsHits(false);
    GameObject* c = K::Node(view, contentName, cell, {0, 0});
    // With pivot and anchors in the middle, an offset of zero means that the content is centred in
    // the view.
    K::RectOf(c)->SetPivot({0.5f, 0.5f});
    K::RectOf(c)->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    auto* grid = c->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize(cell);
    // This is the gap between two cards and not the distance from one centre to the next. Callers
    // therefore subtract the card's width from their spacing constant; passing the constant itself
    // would push the cards one whole width too far apart.
    grid->SetSpacing({spacing, 0});
    auto* snap = c->AddComponent<ScrollRectSnapController>();
    // Tells the controller which kind of strip it drives: true for the single row of worlds, false
    // for a world's row of levels.
    snap->worldsScrollRect = worlds;
    snap->frontAndBackAdditionSize = 0;
    snap->lerpingSpeed = 0.2f;
    // The focused card keeps its full size while the others shrink, so a world card 500 wide shows
    // at 410 with the factor 0.82 and at 330 with 0.66.
    snap->focusedElementScale = 1.0f;
    snap->unfocusedElementsScale = 0.82f;
    snap->unfocusedElementsScale2 = 0.66f;
    snap->numberOfVisibleElements = visible;
    scroll->SetContent(K::RectOf(c));
    *content = c;
    // The view goes back so that the caller can switch the whole strip off. The content leaves
    // through the pointer, because the cards and their bindings are added to it.
    return view;
}

// Every card draws and takes taps through its own canvas, switched by its strip.
void CardCanvas(GameObject* card) { card->AddComponent<engine::Canvas>(); }

// Builds the card of world w, counted from 0, as the next child of the content. Both the open and
// the locked face are built, and the one not wanted is switched off at the end, so the map can
// change between them later without building anything.
void BuildWorldCard(GameObject* content, int w, float spacing) {
    // A world is open when its first level is: a star count of 0 or more marks an open level, a
    // negative count a locked one. The test for emptiness comes first, so a world without levels
    // counts as locked instead of reading an element that does not exist.
    const bool open = !G::state.levels.levelStars[static_cast<size_t>(w)].empty() && G::state.levels.levelStars[static_cast<size_t>(w)][0] >= 0;
    (void)spacing;
    GameObject* card = K::Node(content, "World" + std::to_string(w + 1), {500, 611});
    CardCanvas(card);
    auto* face = card->AddComponent<WorldInterface>();
    // The map's animators keep their states when the menu manager switches the map off and on.
    card->AddComponent<engine::Animator>(ScreenAnimations::WorldCard())->SetKeepStateOnDisable(true);
    card->AddComponent<AnimationEvents>();
    // "Art" is what the card's own animations move; "Face" under it is drawn to the card's size.
    GameObject* art = K::Node(K::Node(card, "Art", {500, 611}), "Face", {540, 660});
    // 500 / 540 is about 0.926, which brings the 540 by 660 face down to the card's 500 by 611.
    // Everything below this node can therefore use the skin's own units without scaling each
    // offset.
    art->transform()->SetLocalScale({500.0f / 540, 500.0f / 540, 1});
    // A world without levels falls back to location 1. The next line does the same for a stored
    // number below 1.
    const int firstLocation = G::state.levels.levelLocations[static_cast<size_t>(w)].empty() ? 1 : G::state.levels.levelLocations[static_cast<size_t>(w)][0];
    const auto picture = LocationPicture(firstLocation > 0 ? firstLocation : 1);
    // All four areas are measured on the open card's skin and serve the locked face too, so both
    // faces keep their parts in the same places.
    const engine::Rect window = AreaOr("card_world_open", "window", {40, 100, 460, 296});
    const engine::Rect header = AreaOr("card_world_open", "header", {90, 8, 360, 72});
    const engine::Rect stars = AreaOr("card_world_open", "stars", {208, 410, 182, 56});
    const engine::Rect modes = AreaOr("card_world_open", "modes", {46, 482, 448, 122});

    auto faceOf = [&](const char* name, const char* skin, engine::Image** thumb) {
        GameObject* f = K::Fill(art, name);
        // The picture has to come before the card. Siblings added later are drawn above earlier
        // ones, and the card's transparent window lets the picture show through.
        Window(f, skin, window, picture, thumb);
        K::PictureOn(K::Fill(f, "Card"), skin);
        return f;
    };
    engine::Image* unlockedThumb = nullptr;
    engine::Image* lockedThumb = nullptr;
    GameObject* unlocked = faceOf("UnlockedElementsHolder", "card_world_open", &unlockedThumb);
    GameObject* locked = faceOf("LockedElementsHolder", "card_world_locked", &lockedThumb);
    // Both faces use the same thumbnail; a tint below white darkens it on the locked one.
    lockedThumb->SetColor({0.55f, 0.5f, 0.48f, 1});
    face->unlockedElementsHolder = unlocked;
    face->lockedElementsHolder = locked;
    face->unlockedThumbnailHolder = unlockedThumb;
    face->lockedThumbnailHolder = lockedThumb;

    // The open card's header reads "World" and its number side by side, whatever the word's length.
    const Vector2 headerAt = AreaCentre("card_world_open", header);
    // The word is right-aligned and the number left-aligned, so they meet at a fixed place. With a
    // header 360 wide, the word's label is 270 wide and ends at -47 + 135 = 88, while the number's
    // starts at 180 - 45 - 35 = 100. The gap of 12 stays the same for other header widths.
    face->worldUnlockedHeaderText = K::Label(unlocked, "Header", Or(L::texts.world, "World"), {header.width - 90, header.height},
                                             {headerAt.x - 47, headerAt.y}, 40, K::kCream, engine::TextAnchor::MiddleRight);
    face->worldNumberText = K::Label(unlocked, "Number", std::to_string(w + 1), {70, header.height},
                                     {headerAt.x + header.width / 2 - 45, headerAt.y}, 40, K::kCream, engine::TextAnchor::MiddleLeft);
    face->worldLockedHeaderText = K::Label(locked, "Header", Or(L::texts.locked, "Locked"), {header.width, header.height},
                                           headerAt, 40, K::kCream);
    const Vector2 starsAt = AreaCentre("card_world_open", stars);
    // The plate's own star sits at its left; the counts go right of it.
    int worldStars = 0, worldMax = 0;
    // Story levels carry no stars and are left out of both sums. Every other level adds 5 to the
    // maximum, and a locked one adds 0 and not its negative mark to the collected stars: counts of
    // 3, 0 and -1 give 3 of 15.
    for (size_t l = 0; l < G::state.levels.levelTypes[static_cast<size_t>(w)].size(); ++l) {
        if (G::state.levels.levelTypes[static_cast<size_t>(w)][l] == G::kStoryMode) continue;
        worldMax += 5;
        worldStars += std::max(0, G::state.levels.levelStars[static_cast<size_t>(w)][l]);
    }
    // This label ends where the total begins, 32 right of the area's centre: -8 + 80 / 2 and 77 -
    // 90 / 2 are both 32. Aligned toward each other, the two read as one figure such as 12/40,
    // however many digits each has.
    face->collectedStarsNumberText = K::Label(unlocked, "Collected", std::to_string(worldStars), {80, 50},
                                              {starsAt.x - 8, starsAt.y}, 36, K::kCream, engine::TextAnchor::MiddleRight);
    face->totalStarsNumberForThisWorld = K::Label(unlocked, "Total", "/" + std::to_string(worldMax), {90, 50},
                                                  {starsAt.x + 77, starsAt.y}, 36, K::kCream, engine::TextAnchor::MiddleLeft);
    // The locked face sets the player's stars from the whole game against the number this world
    // requires, where the open face counts the stars of this world alone.
    face->totalStarsCollected = K::Label(locked, "Collected", std::to_string(G::state.levels.totalPlayerStars), {80, 50},
                                         {starsAt.x - 8, starsAt.y}, 36, K::kCream, engine::TextAnchor::MiddleRight);
    face->collectedStarsRequiredStars =
        K::Label(locked, "Required", "/" + std::to_string(G::state.levels.worldRequirements[static_cast<size_t>(w)]), {90, 50},
                 {starsAt.x + 77, starsAt.y}, 36, K::kCream, engine::TextAnchor::MiddleLeft);

    // The modes met in the world, in the order they first appear, each under its cover.
    GameObject* icons = K::Node(art, "GameplayIconsHolder", {modes.width, modes.height}, AreaCentre("card_world_open", modes));
    // met holds the distinct modes in order of appearance, uncovered those with at least one open
    // level. For levels of modes 4, 2, 4, 7 with the first three open, met is 4, 2, 7 and
    // uncovered is 4, 2, which leaves one cover on.
    std::vector<int> met, uncovered;
    for (size_t l = 0; l < G::state.levels.levelTypes[static_cast<size_t>(w)].size(); ++l) {
        const int mode = G::state.levels.levelTypes[static_cast<size_t>(w)][l];
        if (std::find(met.begin(), met.end(), mode) == met.end()) met.push_back(mode);
        if (G::state.levels.levelStars[static_cast<size_t>(w)][l] >= 0 && std::find(uncovered.begin(), uncovered.end(), mode) == uncovered.end())
            uncovered.push_back(mode);
    }
    // Icons stand at most 96 apart and move closer when the row would grow too wide: in a row of
    // 448, three icons keep 96 and seven get 64 each. A world without levels gets 0, which avoids
    // dividing by zero.
    const float step = met.empty() ? 0 : std::min(96.0f, modes.width / static_cast<float>(met.size()));
    for (size_t i = 0; i < met.size(); ++i) {
        // Centres the row around 0: three icons at a step of 96 stand at -96, 0 and 96, and two
        // stand at -48 and 48.
        const float x = (static_cast<float>(i) - (static_cast<float>(met.size()) - 1) / 2) * step;
        GameObject* icon = K::Node(icons, "Mode" + std::to_string(met[i]), {step - 6, step - 6}, {x, 0});
        K::PictureOn(icon, ModeIcons::SkinName(met[i]));
        GameObject* cover = K::Fill(icon, "CoverImage");
        K::PictureOn(cover, "mode_cover");
        // As many icons are uncovered, from the first, as the open levels have modes.
        if (i < uncovered.size()) cover->SetActive(false);
    }
    // The row of icons hangs beside the two faces and not inside either, so it stays visible
    // whichever face is switched off.
    face->gameplayIconsHolder = icons->transform();
    (open ? locked : unlocked)->SetActive(false);
}

// Builds the card of level l in world w, both counted from 0. BuildMap fetches the card with
// GetChild(l) right after the call, so each call must add exactly one child to the holder, in
// level order.
void BuildLevelCard(GameObject* holder, int w, int l, float spacing) {
    const size_t wi = static_cast<size_t>(w), li = static_cast<size_t>(l);
    // Negative for a locked level, otherwise the stars earned, with 5 as the full count. This one
    // number chooses the face, the finished frame and the stars that start filled.
    const int stars = G::state.levels.levelStars[wi][li];
    (void)spacing;
    GameObject* card = K::Node(holder, "Level" + std::to_string(l + 1), {340, 444});
    CardCanvas(card);
    auto* face = card->AddComponent<LevelInterface>();
    card->AddComponent<engine::Animator>(ScreenAnimations::LevelCard())->SetKeepStateOnDisable(true);
    card->AddComponent<AnimationEvents>();
    GameObject* art = K::Node(K::Node(card, "Art", {340, 444}), "Face", {360, 470});
    // 340 / 360 is about 0.944, which fits the 360 by 470 face into the cell of 340 by 444. As on
    // the world card, offsets below this node are in the skin's units.
    art->transform()->SetLocalScale({340.0f / 360, 340.0f / 360, 1});
    const engine::Rect window = AreaOr("card_level_open", "window", {34, 92, 292, 190});
    const engine::Rect header = AreaOr("card_level_open", "header", {64, 6, 232, 66});
    const engine::Rect starsArea = AreaOr("card_level_open", "stars", {44, 296, 272, 56});
    const engine::Rect footer = AreaOr("card_level_open", "footer", {40, 362, 280, 78});
    const int location = G::state.levels.levelLocations[wi][li];
    const auto picture = LocationPicture(location > 0 ? location : 1);

    engine::Image* unlockedThumb = nullptr;
    engine::Image* lockedThumb = nullptr;
    // The open face is layered from back to front: the picture, the plain card over it, then the
    // finished frame. The plain card stays on when the finished frame is shown, since that frame
    // lies over it.
    GameObject* unlocked = K::Fill(art, "UnlockedHolder");
    Window(unlocked, "card_level_open", window, picture, &unlockedThumb);
    K::PictureOn(K::Fill(unlocked, "Card"), "card_level_open");
    // A level with all its stars wears the finished frame; the map switches it as stars change.
    GameObject* completed = K::Fill(unlocked, "CompletedCard");
    K::PictureOn(completed, "card_level_completed");
    completed->SetActive(stars >= 5);
    GameObject* locked = K::Fill(art, "LockedHolder");
    Window(locked, "card_level_locked", window, picture, &lockedThumb);
    lockedThumb->SetColor({0.45f, 0.42f, 0.4f, 1});
    K::PictureOn(K::Fill(locked, "Card"), "card_level_locked");
    face->unlockedHolder = unlocked;
    face->lockedHolder = locked;
    face->unlockedThumbnailHolder = unlockedThumb;
    face->lockedThumbnailHolder = lockedThumb;

    // The open header gives up 30 of its width and moves 15 left, so its left edge stays where the
    // area begins and the room is freed on the right alone. The locked header keeps the full
    // width.
    const Vector2 headerAt = AreaCentre("card_level_open", header);
    // The mode's name keeps clear of the mode's icon on the card's corner.
    face->levelUnlockedHeaderText = K::Label(unlocked, "Header", std::to_string(l + 1), {header.width - 30, header.height},
                                             {headerAt.x - 15, headerAt.y}, 40, K::kCream);
    face->levelLockedHeaderText = K::Label(locked, "Header", Or(L::texts.locked, "Locked"), {header.width, header.height},
                                           headerAt, 34, K::kCream);

    GameObject* starsGroup = K::Node(unlocked, "StarsObjectsHolder", {starsArea.width, starsArea.height},
                                     AreaCentre("card_level_open", starsArea));
    // The five stars stand at -112, -56, 0, 56 and 112. Each is 50 wide, which leaves 6 between
    // neighbours.
    engine::Image* fills[5] = {};
    for (int i = 0; i < 5; ++i) {
        GameObject* slot = K::Node(starsGroup, "Star" + std::to_string(i + 1), {50, 50}, {-112.0f + 56 * i, 0});
        K::PictureOn(slot, "star_empty");
        // A full star lies over each empty one and is filled from the left, so showing a star
        // means changing its fill amount and not its picture. With 3 stars the first three start
        // at 1 and the last two at 0; a locked level starts with none.
        fills[i] = K::FillsFromLeft(K::Picture(slot, "Fill", "star_full", {50, 50}), i < stars ? 1.0f : 0.0f);
    }
    face->star1FillImage = fills[0];
    face->star2FillImage = fills[1];
    face->star3FillImage = fills[2];
    face->star4FillImage = fills[3];
    face->star5FillImage = fills[4];
    face->starsObjectsHolder = starsGroup;

    const Vector2 footerAt = AreaCentre("card_level_open", footer);
    // The points keep to the left of the footer to make room for the play button. With a footer
    // 280 wide, their labels are 180 wide and end at -40 + 90 = 50 from its centre, and the button
    // starts at 96 - 43 = 53.
    GameObject* points = K::Node(unlocked, "PointsToNextStarHolder", {footer.width - 90, footer.height}, {footerAt.x - 40, footerAt.y});
    face->remainingPointsToNextStarText =
        K::Label(points, "Label", Or(L::texts.pointsToNextStar, "Next star"), {footer.width - 100, 30}, {0, 16}, 20, K::kInk);
    face->remainingPointsToNextStarNumberText =
        K::Label(points, "Number", "0", {footer.width - 100, 34}, {0, -16}, 28, {0.80f, 0.40f, 0.08f, 1});
    face->pointsToNextStarHolder = points;
    // BuildMap looks this button up as PlayButton under UnlockedHolder and gives it the same
    // action as a tap on the card.
    face->playButtonGameObject =
        K::RoundButton(unlocked, "PlayButton", "button_play", {86, 86}, {footerAt.x + 96, footerAt.y})->gameObject();

    // The requirement takes the place in the footer that points and play button have on the open
    // face. They do not collide, because one of the two faces is switched off.
    GameObject* requirement = K::Node(locked, "LevelRequirementsHolder", {footer.width, footer.height}, footerAt);
    face->youNeed3StarsText = K::Label(requirement, "Text", Or(L::texts.youNeed3StarsToUnlockThisLevel, "You need 3 stars"),
                                       {footer.width - 20, footer.height - 10}, {0, 0}, 24, K::kInk);
    face->levelRequirementsHolder = requirement;
    // Centred across the card but raised to the height of the window, so the lock lies on the
    // darkened picture. It is added after the card's picture and so drawn above it.
    K::Picture(locked, "Lock", "lock", {110, 110}, {0, AreaCentre("card_level_open", window).y});

    // A square of 200 scaled by 0.42 covers 84 units. Its centre lies 130 right and 160 up, near
    // the upper right corner of a face that reaches 180 and 235 from its middle.
    GameObject* icon = K::Node(art, "GameplayIconHolder", {200, 200}, {130, 160});
    icon->transform()->SetLocalScale({0.42f, 0.42f, 1});
    // Each mode in the level table must have an icon, because the result of For is dereferenced
    // directly. The copy becomes a child of the scaled node and shrinks with it.
    engine::Engine::Current().Instantiate(*ModeIcons::For(G::state.levels.levelTypes[wi][li]), icon);
    face->gameplayIconHolder = icon->transform();
    (stars >= 0 ? locked : unlocked)->SetActive(false);
}

// Carries objects from the builders to the wiring at the end of Build, where the registry has no
// field that serves. It lives on Build's stack and owns nothing: the scene's tree holds the
// objects.
struct Built {
    GameObject* startScreen = nullptr;
    GameObject* map = nullptr;
    GameObject* settings = nullptr;
    GameObject* language = nullptr;
    // The order counts. Index 1 is read as the quit pop-up by both Build and BindOffers, and the
    // whole list is passed to the menu manager in this order.
    std::vector<engine::Ref<GameObject>> popUps;
    GameObject* rewards = nullptr;
    std::vector<GameObject*> rewardDays;
    engine::Text* rewardCoins = nullptr;
    engine::Button* rewardCollect = nullptr;
};

void BuildStartScreen(GameObject* canvas, LevelSelectControler& r, Built& b) {
    GameObject* screen = K::Screen(canvas, "MainMenu");
    // K::Screen provides a child named AnimationHolder. What a screen shows goes below it, which
    // is why the binding paths start with that name.
    GameObject* holder = screen->Find("AnimationHolder");
    GameObject* splash = K::Fill(holder, "Splash");
    // The animator sits on Splash, so logo and ribbon move as one, while the start button hangs
    // under the holder and is not part of that movement.
    r.splashAnimator = splash->AddComponent<engine::Animator>(ScreenAnimations::Splash());
    GameObject* logo = K::Node(splash, "Logo", {1100, 477}, {0, 190});
    K::PictureOn(logo, "logo");
    r.nameOfTheApplicationText = K::Label(logo, "NameOfTheApplication", Or(L::texts.nameOfApplication, "Seekscape"), {900, 120},
                                          {0, 0}, 90, K::kCream);
    r.nameOfTheApplicationText->SetAlpha(0);  // the logo shows the name; the label keeps its text
    GameObject* ribbon = K::Sliced(splash, "Ribbon", "ribbon", {760, 150}, {0, -70});
    r.hiddenObjectsMainText = K::Label(ribbon, "HiddenObjects", Or(L::texts.hiddenObjects, "Hidden Objects"), {520, 80}, {0, 12},
                                       50, K::kCream);
    K::UpperCased(r.hiddenObjectsMainText.get());
    r.startButton = K::TextButton(holder, "StartButton", "green", Or(L::texts.play, "Play"), {520, 150}, {0, -260});
    Localized(TextOf(r.startButton.get()), L::texts.play, "Play");

    // Anchored to the lower left corner, so the centre stays 200 from both edges on a screen of
    // another width. At 300 by 320 the area begins 50 from the left and 40 from the bottom.
    CrossPromotionScreensBuilder::BuildStartPromotion(K::Node(holder, "StartCrossPromotion", {300, 320}, {200, 200}, {0, 0}), r);
    b.startScreen = screen;
}

void BuildMap(GameObject* canvas, LevelSelectControler& r, Built& b) {
    GameObject* screen = K::Screen(canvas, "LevelSelect");
    r.levelSelectMenu = screen;
    GameObject* holder = screen->Find("AnimationHolder");
    GameObject* views = K::Fill(holder, "Map");
    // The animator belongs to the node above both views, so its states reach the worlds and the
    // levels alike.
    r.worldLevelAnimator = views->AddComponent<engine::Animator>(ScreenAnimations::Map());
    // Played at the menu's creation (the return from a level), before the menu manager switches
    // the map off and on again: the state must outlive that.
    r.worldLevelAnimator->SetKeepStateOnDisable(true);
    views->AddComponent<AnimationEvents>();
    GameObject* worlds = K::Fill(views, "WorldsView");
    GameObject* levels = K::Fill(views, "LevelsView");
    levels->AddComponent<engine::CanvasGroup>();
    // The levels view waits 2600 to the right, further than the 1920 units the worlds frame is
    // drawn for, and so starts out of sight beside the worlds.
    K::RectOf(levels)->SetAnchoredPosition({2600, 0});

    const int worldCount = static_cast<int>(G::state.levels.levelTypes.size());
    GameObject* worldsContent = nullptr;
    GameObject* worldsFrame = K::Node(worlds, "WorldsFrame", {1920, 700}, {0, 0});
    K::RectOf(worldsFrame)->SetAnchors({0, 0.5f}, {1, 0.5f});
    // Once the anchors span the parent's width, the size delta is added to that width instead of
    // being the width itself. It must be reset to 0 here; the 1920 from the node's creation would
    // make the frame far wider than the screen and the mask would clip in the wrong place.
    K::RectOf(worldsFrame)->SetSizeDelta({0, 700});
    worldsFrame->AddComponent<engine::RectMask>();
    const Vector2 worldCell{500, 611};
    Strip(worldsFrame, "WorldsScroll", "WorldsScrollRectHolder", worldCell, MainMenuSceneBuilder::kWorldSpacing - worldCell.x, 1,
          true, &worldsContent);
    auto* worldsSnap = worldsContent->GetComponent<ScrollRectSnapController>();
    for (int w = 0; w < worldCount; ++w) {
        BuildWorldCard(worldsContent, w, MainMenuSceneBuilder::kWorldSpacing);
        // One card is added per world and in order, so child w is the card just built. The button
        // passes that index, counted from 0, to the strip's own controller and not to the menu's.
        auto* button = worldsContent->GetChild(w)->AddComponent<engine::Button>();
        // The look of a card is left to its animator and its strip, so the button adds no change
        // of its own when pressed.
        button->SetTransition(engine::Selectable::Transition::None);
        button->onClick().AddBinding(worldsSnap, "SelectWorld", w);
    }
    r.worldsScrollRectHolder = worldsContent;

    // The level strips lie on top of one another in this node, one per world and in the same
    // order, so child w is the strip of world w. Each is switched off as soon as its cards are in
    // place.
    GameObject* strips = K::Fill(levels, "LevelsScrollRectsHolder");
    strips->AddComponent<engine::RectMask>();
    const Vector2 levelCell{340, 444};
    for (int w = 0; w < worldCount; ++w) {
        const int count = static_cast<int>(G::state.levels.levelTypes[static_cast<size_t>(w)].size());
        GameObject* content = nullptr;
        GameObject* strip = Strip(strips, "LevelsHolder" + std::to_string(w + 1), "Holder", levelCell,
                                  MainMenuSceneBuilder::kLevelSpacing - levelCell.x, 1, false, &content);
        auto* snap = content->GetComponent<ScrollRectSnapController>();
        // During this loop child l is level l. The ad cell joins the content afterwards and shifts
        // positions, so the level's index is bound into the button here; a child's position cannot
        // stand for the level later.
        for (int l = 0; l < count; ++l) {
            BuildLevelCard(content, w, l, MainMenuSceneBuilder::kLevelSpacing);
            GameObject* card = content->GetChild(l);
            auto* button = card->AddComponent<engine::Button>();
            button->SetTransition(engine::Selectable::Transition::None);
            button->onClick().AddBinding(snap, "SelectLevel", l);
            // The play button lies on top of the card and takes the taps that land on it, so it
            // needs the same binding as the card itself.
            if (GameObject* play = card->Find("Art/Face/UnlockedHolder/PlayButton"))
                play->GetComponent<engine::Button>()->onClick().AddBinding(snap, "SelectLevel", l);
        }
        // The strip moves the ad cell to its random slot at its first layout.
        NativeAdCellBuilder::Build(content, snap);
        strip->SetActive(false);
    }
    r.levelsScrollRectsHolder = strips;

    // The arrows are anchored to the left and right edges and stay 110 from them at other screen
    // widths. They hang under the holder and not under one view, so the same pair serves worlds
    // and levels.
    r.currentScrollBackwardButton = K::RoundButton(holder, "ScrollBackward", "button_arrow_left", {140, 140}, {110, -30}, {0, 0.5f});
    r.currentScrollForwardButton = K::RoundButton(holder, "ScrollForward", "button_arrow_right", {140, 140}, {-110, -30}, {1, 0.5f});
    GameObject* back = K::RoundButton(holder, "BackToWorlds", "button_back", {130, 130}, {100, -230}, {0, 1})->gameObject();
    r.backButtonWorldsLevelsAnimator = back->AddComponent<engine::Animator>(ScreenAnimations::BackButton());
    r.backButtonWorldsLevelsAnimator->SetKeepStateOnDisable(true);

    auto bar = [&](const char* name) {
        GameObject* track = K::Sliced(holder, name, "scrollbar_track", {600, 30}, {0, 70}, {0.5f, 0});
        // -240 is the left end of the track: half of the track is 300, less half of the handle,
        // 60. Mirrored, the right end is at 240.
        K::Sliced(track, "Handle", "scrollbar_handle", {120, 20}, {-240, 0});
        return track;
    };
    r.worldsScrollBar = bar("WorldsScrollBar");
    r.levelsScrollBar = bar("LevelsScrollBar");
    // Both bars lie at the same spot at the bottom of the screen, so just one of them may show.
    // The worlds come first, and the levels' bar starts switched off.
    r.levelsScrollBar->SetActive(false);
    b.map = screen;
}

GameObject* SettingsRow(GameObject* parent, const char* name, float y) { return K::Node(parent, name, {1000, 150}, {0, y}); }

void BuildSettings(GameObject* canvas, LevelSelectControler& r, Built& b) {
    GameObject* screen = K::Screen(canvas, "Settings");
    SceneKit::Layer(screen, MainMenuSceneBuilder::kScreensOrder);
    GameObject* holder = screen->Find("AnimationHolder");
    // The shade is added before the panel and so lies behind it. At an alpha of 0.45 it dims what
    // is underneath without hiding it.
    engine::AddGraphic<engine::Image>(*K::Fill(holder, "Shade"))->SetColor({0.10f, 0.06f, 0.04f, 0.45f});
    GameObject* panel = K::Sliced(holder, "Panel", "panel_wide", {1400, 900}, {0, -20});
    // Drawn for 16:9: on narrower screens the panel shrinks, or its close button lies under the
    // top bar's settings button.
    panel->AddComponent<WidthFit>();
    Localized(K::UpperCased(K::Label(panel, "Title", Or(L::texts.settings, "Settings"), {700, 80}, {0, 385}, 54, K::kCream)),
              L::texts.settings, "Settings");

    GameObject* switches = SettingsRow(panel, "Switches", 190);
    GameObject* sound = K::TwoFaced(switches, "SoundSwitch", "button_sound_on", "button_sound_off", {150, 150}, {-330, 0},
                                    ScreenAnimations::Switch());
    r.toggleSoundAnimator = sound->GetComponent<engine::Animator>();
    // This caption hangs on the switch itself and stays the same for both faces. Its source is
    // null, so the entry number is what names the text.
    Localized(K::Label(sound, "Label", "Sound", {260, 40}, {0, -100}, 24, K::kInk), nullptr, "Sound", kSoundEntry);
    GameObject* music = K::TwoFaced(switches, "MusicSwitch", "button_music_on", "button_music_off", {150, 150}, {-110, 0},
                                    ScreenAnimations::Switch());
    r.toggleMusicAnimator = music->GetComponent<engine::Animator>();
    Localized(K::Label(music, "Label", "Music", {260, 40}, {0, -100}, 24, K::kInk), nullptr, "Music", kMusicEntry);
    GameObject* notifications = K::TwoFaced(switches, "NotificationsSwitch", "button_notifications_on",
                                            "button_notifications_off", {150, 150}, {110, 0}, ScreenAnimations::SwitchButton());
    r.toggleNotificationsAnimator = notifications->GetComponent<engine::Animator>();
    // Here each face carries its own caption, unlike sound and music, so the words change together
    // with the picture when the switch turns over.
    r.notificationsOnText = K::Label(notifications->Find("On"), "Label", Or(L::texts.notificationsON, "Notifications on"),
                                     {300, 40}, {0, -100}, 24, K::kInk);
    r.notificationsOffText = K::Label(notifications->Find("Off"), "Label", Or(L::texts.notificationsOFF, "Notifications off"),
                                      {300, 40}, {0, -100}, 24, K::kInk);
    GameObject* languageButton = K::RoundButton(switches, "LanguageButton", "button_language", {150, 150}, {330, 0})->gameObject();
    Localized(K::Label(languageButton, "Label", Or(L::texts.language, "Language"), {260, 40}, {0, -100}, 24, K::kInk), L::texts.language,
              "Language");

    GameObject* resets = SettingsRow(panel, "Resets", -60);
    GameObject* resetTutorials = K::Node(resets, "ResetButton", {400, 130}, {-430, 0});
    // The button lies one level down, as Panel inside ResetButton. Build binds this one and
    // BindSettings the progress reset, each through a path that ends in Panel.
    auto* panelButton = K::TextButton(resetTutorials, "Panel", "orange", Or(L::texts.resetAllTutorials, "Reset tutorials"), {400, 130});
    r.resetAllTutorialsButtonText = TextOf(panelButton);
    GameObject* resetProgressHolder = K::Node(resets, "ResetProgressButton", {400, 130}, {0, 0});
    auto* resetProgress =
        K::TextButton(resetProgressHolder, "Panel", "red", Or(L::texts.resetProgress, "Reset progress"), {400, 130});
    r.resetProgressSettingsButtonText = TextOf(resetProgress);
    auto* moreGames = K::TextButton(resets, "MoreGamesButton", "green", "More games", {400, 130}, {430, 0});
    Localized(TextOf(moreGames), nullptr, "More games", kMoreGamesEntry);

    GameObject* links = SettingsRow(panel, "Links", -270);
    // The component that opens the link sits on the button's own object, where BindSettings
    // fetches it together with the button.
    K::RoundButton(links, "PrivacyButton", "button_privacy", {130, 130}, {-430, 0})->gameObject()->AddComponent<PrivacyPolicy>();
    GameObject* like = K::Node(links, "LikeOnFacebook", {300, 130}, {-150, 0});
    K::RoundButton(like, "Button", "button_like", {130, 130}, {-70, 0});
    r.facebookLikeText = K::Label(like, "Text", Or(L::texts.like, "Like"), {150, 60}, {60, 0}, 34, K::kInk);
    // The registry keeps the holder and not the button, so button and caption can be switched as
    // one. BindOffers finds the button below it by the name Button.
    r.likeOnFacebookHolder = like;
    GameObject* web = K::Node(links, "VisitUsOnWeb", {160, 130}, {100, 0});
    K::RoundButton(web, "Button", "button_info", {130, 130});
    r.visitUsOnWebHolder = web;
    auto* quit = K::TextButton(links, "QuitButton", "red", Or(L::texts.quit, "Quit"), {300, 120}, {430, 0});
    Localized(TextOf(quit), L::texts.quit, "Quit");

    GameObject* close = K::RoundButton(panel, "CloseButton", "button_close", {130, 130}, {650, 400})->gameObject();
    b.settings = screen;
    (void)close;
}

void BuildLanguages(GameObject* canvas, LevelSelectControler& r, Built& b) {
    GameObject* screen = K::Screen(canvas, "LanguageSelect");
    SceneKit::Layer(screen, MainMenuSceneBuilder::kScreensOrder);
    GameObject* holder = screen->Find("AnimationHolder");
    engine::AddGraphic<engine::Image>(*K::Fill(holder, "Shade"))->SetColor({0.10f, 0.06f, 0.04f, 0.45f});
    GameObject* panel = K::Sliced(holder, "Panel", "panel_wide", {1500, 900}, {0, -20});
    panel->AddComponent<WidthFit>();  // as the settings panel
    r.selectYourLanguageText = K::Label(panel, "Title", Or(L::texts.selectYourLanguage, "Select your language"), {1100, 80},
                                        {0, 385}, 50, K::kCream);
    K::UpperCased(r.selectYourLanguageText.get());
    GameObject* grid = K::Node(panel, "LanguageButtons", {1320, 640}, {0, -50});
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    // Three columns of 420 with two gaps of 30 make 1320, exactly the width of the node. Five rows
    // of 104 with four gaps of 24 take 616 of its 640 height; a sixth row would run past it.
    layout->SetCellSize({420, 104});
    layout->SetSpacing({30, 24});
    layout->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    layout->SetConstraintCount(3);
    // The controller is fetched once before the loop, and all the language buttons share it.
    const engine::ControllerRef look = ScreenAnimations::LanguageButton();
    for (const LanguageCodes::MenuLanguage& language : LanguageCodes::kMenuOrder) {
        // The node takes the language's button name, which is how BindSettings finds it again to
        // attach the language's code. The two loops run over the same table and so stay in step.
        GameObject* button = K::Node(grid, std::string(language.buttonName), {420, 104});
        // Pictures and animator live under Look, apart from the caption. The caption is added
        // later as a sibling, so it is drawn above them and is not touched by the change of look.
        GameObject* looks = K::Fill(button, "Look");
        K::Slices(looks, "language_button");
        GameObject* selected = K::Fill(looks, "Selected");
        K::Slices(selected, "language_button_selected");
        // The selected look is set while the screen is still closed, and must outlive its opening.
        looks->AddComponent<engine::Animator>(look)->SetKeepStateOnDisable(true);
        // Each language under its own name: the player finds theirs whatever the screen's language.
        K::Label(button, "Text", std::string(language.ownName), {360, 80}, {0, 0}, 36, K::kInk);
        K::MakeButton(button);
    }
    r.languageButtonsHolder = grid;
    K::RoundButton(panel, "BackButton", "button_back", {130, 130}, {-700, 400});
    b.language = screen;
}

void BuildPopUps(GameObject* canvas, LevelSelectControler& r, Built& b) {
    GameObject* holder = K::Fill(canvas, "PopUps");
    SceneKit::Layer(holder, MainMenuSceneBuilder::kPopUpsOrder);
    // Makes a pop-up with a message and adds it to the list, so the order of these calls fixes the
    // indices. An empty title is passed on as null, as for VideoNotAvailable and PleaseUpdate, and
    // header is not called for those two.
    auto prompt = [&](const char* name, const std::string& title, const std::string& message, Vector2 size) {
        GameObject* p = K::PopUp(holder, name, size, title.empty() ? nullptr : &title);
        // Leaves room for header and buttons. In a body 600 high the inner panel is 300 high and
        // raised by 40, so it spans 190 to -110: 110 stays free above it and 190 below.
        GameObject* content = K::Sliced(K::Body(p), "ContentHolder", "panel_inner", {size.x - 140, size.y - 300}, {0, 40});
        engine::Text* text = K::Label(content, "Text", message, {size.x - 200, size.y - 340}, {0, 0}, 40, K::kInk);
        b.popUps.push_back(p);
        return std::make_pair(p, text);
    };
    // A pop-up's header names its text.
    auto header = [](GameObject* p, const std::string& source, const char* fallback) {
        Localized(TextOf(K::Body(p), "HeaderHolder/TextHeader"), source, fallback);
    };
    auto buttons = [&](GameObject* p, const std::string& yes, const std::string* no) {
        GameObject* body = K::Body(p);
        // The buttons' centre lies 110 above the lower edge of the body. At a height of 600 that
        // is y = -190, so buttons 120 high reach up to -130 and clear the inner panel by 20. The
        // body must already have its final size here.
        const float y = -K::RectOf(body)->sizeDelta().y / 2 + 110;
        // A null second text means a single centred button, and it is named OkButton whatever its
        // words are. PleaseUpdate shows the text for yes on such a button, so its bindings must
        // look for OkButton and not YesButton.
        if (!no) return std::make_pair(TextOf(K::TextButton(body, "OkButton", "green", yes, {320, 120}, {0, y})), (engine::Text*)nullptr);
        // No stands on the left and yes on the right: 340 between centres less a width of 300
        // leaves 40. The pair returned is in the other order, yes first.
        engine::Text* noText = TextOf(K::TextButton(body, "NoButton", "red", *no, {300, 120}, {-170, y}));
        return std::make_pair(TextOf(K::TextButton(body, "YesButton", "green", yes, {300, 120}, {170, y})), noText);
    };
    const std::string yes = Or(L::texts.yes, "Yes"), no = Or(L::texts.no, "No"), ok = Or(L::texts.ok, "OK");

    // The message pop-up at the paths the menu manager writes.
    const std::string blank = " ";
    // This pop-up does not go through prompt: it gets a header that holds a space, and its label
    // sits one level deeper, inside TextBG.
    GameObject* message = K::PopUp(holder, "PopUpMessage", {900, 560}, &blank);
    GameObject* content = K::Sliced(K::Body(message), "ContentHolder", "panel_inner", {760, 260}, {0, 30});
    K::Label(K::Node(content, "TextBG", {720, 230}), "TextMessage", "", {700, 220}, {0, 0}, 40, K::kInk);
    Localized(buttons(message, ok, nullptr).first, L::texts.ok, "OK");
    // Added by hand because prompt was not used. It has to stay the sole entry ahead of the quit
    // pop-up, which comes next and is read by its index.
    b.popUps.push_back(message);

    auto quit = prompt("CrossPromotionCharacter", Or(L::texts.doYouWantToLeaveThisGame, "Leave the game?"),
                       Or(L::texts.areYouReadyForOurNewGames, "Are you ready for our new games?"), {1000, 640});
    r.areYouReadyForOurNewGamesText = quit.second;
    header(quit.first, L::texts.doYouWantToLeaveThisGame, "Leave the game?");
    auto [quitYes, quitNo] = buttons(quit.first, yes, &no);
    r.crosspromotionCharacterYesButtonText = quitYes;
    r.crosspromotionCharacterNoButtonText = quitNo;

    auto download = prompt("DownloadProgressBar", Or(L::texts.downloading, "Downloading"),
                           Or(L::texts.downloadingContentForNewWorld, "Downloading content for the new world"), {900, 560});
    r.downloadingPopup = download.first;
    r.downloadingContentForNewWorldText = download.second;
    header(download.first, L::texts.downloading, "Downloading");
    // The bar takes the place where other pop-ups have their buttons: in a body 560 high, -280 +
    // 110 is the same -170. This pop-up gets no buttons of its own from the helper above.
    GameObject* track = K::Sliced(K::Body(download.first), "Bar", "loading_bar_frame", {640, 64}, {0, -170});
    // The fill is 616 by 40 inside a frame of 640 by 64, which leaves a border of 12 all round.
    // Progress is shown by its fill amount, growing from the left, and not by its width.
    engine::Image* fill = K::FillsFromLeft(K::PictureOn(K::Node(track, "Fill", {616, 40}), "loading_bar_fill"));
    r.downloadProgressBarImage = fill;

    auto noConnection = prompt("NoConnection", Or(L::texts.noInternetConnection, "No internet connection"),
                               Or(L::texts.pleaseTurnOnInternetConnection, "Please turn on the internet connection"), {940, 600});
    r.noConnectionPopup = noConnection.first;
    r.pleaseTurnOnInternetConnectionText = noConnection.second;
    // The registry has two names for this label, and two for the header set below. A write through
    // either one of a pair changes the same text.
    r.noConnectionText = noConnection.second;
    header(noConnection.first, L::texts.noInternetConnection, "No internet connection");
    r.noConnectionHeaderText = TextOf(K::Body(noConnection.first), "HeaderHolder/TextHeader");
    r.noInternetConnectionText = r.noConnectionHeaderText;
    r.noInternetConnectionOkText = buttons(noConnection.first, ok, nullptr).first;

    auto video = prompt("WatchVideo", Or(L::texts.watchVideo, "Watch video"),
                        Or(L::texts.watchVideoToGetMoreCoins, "Watch a video to get more coins"), {900, 600});
    r.watchVideoPopup = video.first;
    r.watchVideoToGetMoreCoinsText = video.second;
    header(video.first, L::texts.watchVideo, "Watch video");
    auto [videoYes, videoNo] = buttons(video.first, yes, &no);
    r.watchVideoYesText = videoYes;
    r.watchVideoNoText = videoNo;

    auto none = prompt("VideoNotAvailable", "", Or(L::texts.videoNotAvailable, "Video not available"), {860, 520});
    r.videoNotAvailablePopup = none.first;
    r.videoNotAvailableText = none.second;
    r.videoNotAvailableOkText = buttons(none.first, ok, nullptr).first;

    auto rate = prompt("RatePopUp", Or(L::texts.rate, "Rate"), Or(L::texts.pleaseTakeMomentToReview, "Please take a moment to review"),
                       {980, 680});
    r.ratePopup = rate.first;
    r.rateTakeMomentToReviewText = rate.second;
    header(rate.first, L::texts.rate, "Rate");
    // The message moves up by 50 to make room for the row of stars, which is placed 60 below the
    // middle of the body.
    K::RectOf(rate.second->gameObject())->SetAnchoredPosition({0, 50});
    GameObject* starsRow = K::Node(K::Body(rate.first), "Stars", {600, 100}, {0, -60});
    // The stars stand at -240, -120, 0, 120 and 240. They go into the list from left to right, and
    // BindOffers turns a position in it into the rating, so the order must be kept.
    for (int i = 0; i < 5; ++i)
        r.rateStarImagesFrom1to5.push_back(K::Picture(starsRow, "Star" + std::to_string(i + 1), "star_empty", {96, 96},
                                                      {-240.0f + 120 * i, 0}));
    auto [rateYes, rateLater] = buttons(rate.first, yes, &no);
    r.rateButtonText = rateYes;
    r.rateLaterButtonText = rateLater;

    auto update = prompt("PleaseUpdate", "", Or(L::texts.pleaseUpdateGame, "Please update the game"), {900, 560});
    r.pleaseUpdateGamePopup = update.first;
    r.pleaseUpdateGameText = update.second;
    r.pleaseUpdateGameYesButtnText = buttons(update.first, yes, nullptr).first;

    auto reset = prompt("ResetProgress", Or(L::texts.resetProgress, "Reset progress"),
                        Or(L::texts.areYouSureYouWantToResetProgress, "Are you sure you want to reset your progress?"), {940, 600});
    r.resetProgressPopup = reset.first;
    r.resetProgressContentText = reset.second;
    header(reset.first, L::texts.resetProgress, "Reset progress");
    auto [resetYes, resetNo] = buttons(reset.first, yes, &no);
    r.resetProgressYesButtonText = resetYes;
    r.resetProgressNoButtonText = resetNo;

    // The daily reward: seven days of coins.
    const std::string daily = Or(L::texts.dailyReward, "Daily reward");
    GameObject* rewards = K::PopUp(holder, "DailyRewards", {1400, 720}, &daily);
    r.dailyRewardHeaderText = TextOf(K::Body(rewards), "HeaderHolder/TextHeader");
    GameObject* days = K::Node(K::Body(rewards), "Days", {1260, 220}, {0, 80});
    for (int d = 0; d < 7; ++d) {
        // The tiles stand 180 apart from -540 to 540. Each is 168 wide, so there are gaps of 12
        // and the row takes 1248 of the 1260 available.
        GameObject* day = K::Picture(days, "Day" + std::to_string(d + 1), "day_tile", {168, 206}, {-540.0f + 180 * d, 0})->gameObject();
        // Markers stand dimmed; the day being paid is lit.
        day->AddComponent<engine::CanvasGroup>();
        K::Label(day, "DayNumber", std::to_string(d + 1), {120, 44}, {0, 74}, 34, K::kInk);
        // The amount is read from the reward table itself, so the tile shows the same number the
        // table holds. The table needs an entry for each of the seven days.
        K::Label(K::Node(day, "NumberTextHolder", {140, 44}, {0, -72}), "NumberText",
                 std::to_string(DailyRewards::DailyRewardAmount[static_cast<size_t>(d)]), {140, 44}, {0, 0}, 34, K::kInk);
        b.rewardDays.push_back(day);
    }
    GameObject* coins = K::Sliced(K::Body(rewards), "CoinsHolder", "coin_counter", {360, 100}, {0, -110});
    GameObject* coinsMoving = K::Fill(coins, "AnimationHolder");
    K::Picture(coinsMoving, "Coin", "coin", {96, 96}, {-140, 2});
    b.rewardCoins = K::Label(coinsMoving, "CoinsAmountText", std::to_string(G::state.progress.coins), {220, 70}, {20, 2}, 46, K::kCream);
    GameObject* body = K::Body(rewards);
    // The name is not among those Build's closing loop looks for, so a tap runs Collect on the
    // reward component and nothing here closes the pop-up. The button sits 110 above the lower
    // edge, like those of the other pop-ups.
    b.rewardCollect = K::TextButton(body, "CollectButton", "green", ok, {320, 120},
                                    {0, -K::RectOf(body)->sizeDelta().y / 2 + 110});
    Localized(TextOf(b.rewardCollect), L::texts.ok, "OK");
    b.rewards = rewards;
    // Joining the list makes the reward one of the menu manager's disabled objects, together with
    // the prompts.
    b.popUps.push_back(rewards);

    (void)holder;
}

void BuildTopBar(GameObject* canvas, LevelSelectControler& r) {
    GameObject* bar = K::Fill(canvas, "TopBar");
    SceneKit::Layer(bar, MainMenuSceneBuilder::kTopBarOrder);
    // Anchored to the top left corner. The settings button below is anchored to the top right, so
    // each keeps its distance from its own corner when the screen's width changes.
    GameObject* counter = K::Node(bar, "CoinCounter", {330, 100}, {240, -80}, {0, 1});
    K::Slices(counter, "coin_counter");
    K::Picture(counter, "Coin", "coin", {110, 110}, {-150, 4});
    r.coinsNumber = K::Label(counter, "CoinsNumber", std::to_string(G::state.progress.coins), {200, 70}, {10, 2}, 46, K::kCream);
    K::RoundButton(counter, "PlusButton", "button_plus", {96, 96}, {175, 0});
    K::RoundButton(bar, "SettingsButton", "button_settings", {140, 140}, {-100, -90}, {1, 1});

    GameObject* plus = K::Node(bar, "PlusCoins", {300, 110}, {240, -200}, {0, 1});
    // The outer node fixes the place under the coin counter, and the inner one carries group and
    // animator. The animation can move or fade the inner node without losing that place.
    GameObject* moving = K::Fill(plus, "AnimationHolder");
    moving->AddComponent<engine::CanvasGroup>();
    moving->AddComponent<engine::Animator>(ScreenAnimations::PlusCoins());
    K::Picture(moving, "Coin", "coin", {90, 90}, {-70, 0});
    r.plusCoinsNumberText = K::Label(moving, "PlusCoinsNumber", "+20", {200, 90}, {50, 0}, 60, K::kGold);
    r.plusCoinsHolder = plus;
    // Starts hidden; the registry keeps the outer node so that it can be switched on when coins
    // are added.
    plus->SetActive(false);
}

// Adds one controller method to the button at the path. A null start, a path that leads nowhere or
// an object without a button is passed over without a message, so a path must match the builders'
// names exactly or the button stays without this action.
void Bind(GameObject* at, const char* path, LevelSelectManager& controller, const char* method, engine::CallArg arg = {}) {
    GameObject* o = at ? at->Find(path) : nullptr;
    engine::Button* button = o ? o->GetComponent<engine::Button>() : nullptr;
    if (button) button->onClick().AddBinding(&controller, method, std::move(arg));
}

// The offers' buttons: the coin bar's video, the rate and update prompts, the maker's pages, the
// quit pop-up's way to the games and the games panel.
void BindOffers(GameObject* root, LevelSelectControler& r, LevelSelectManager& controller, const Built& b) {
    Bind(root, "TopBar/CoinCounter/PlusButton", controller, "AddCoinsButtonClick");
    Bind(r.watchVideoPopup.get(), "AnimationHolder/Body/YesButton", controller, "WatchVideoAd");
    Bind(r.watchVideoPopup.get(), "AnimationHolder/Body/NoButton", controller, "CancelWatchingVideoAd");
    Bind(r.ratePopup.get(), "AnimationHolder/Body/YesButton", controller, "RateGameButton");
    Bind(r.ratePopup.get(), "AnimationHolder/Body/NoButton", controller, "RateGameLater");
    // The stars are plain pictures until now and become buttons here. Positions count from 0 but
    // ratings from 1, so the third star passes 3.
    for (size_t i = 0; i < r.rateStarImagesFrom1to5.size(); ++i)
        if (engine::Image* star = r.rateStarImagesFrom1to5[i].get())
            K::MakeButton(star->gameObject())->onClick().AddBinding(&controller, "RateGameStar", static_cast<int>(i + 1));
    // This prompt was built with a single button, which is why the path ends in OkButton although
    // it shows the text for yes.
    Bind(r.pleaseUpdateGamePopup.get(), "AnimationHolder/Body/OkButton", controller, "GoToShopToUpdateGame");
    Bind(r.likeOnFacebookHolder.get(), "Button", controller, "FollowUsOnFacebookButtonClick");
    Bind(r.visitUsOnWebHolder.get(), "Button", controller, "VisitOurWebPageClick");
    // Index 1 is the quit pop-up. Its yes leads to the games panel, while its no is bound to the
    // plain closing in Build.
    Bind(b.popUps[1].get(), "AnimationHolder/Body/YesButton", controller, "ShowCrosPromotion");
    Bind(r.crossPromotionPanel.get(), "AnimationHolder/Panel/CloseButton", controller, "BackFromCrossPromotion");
    Bind(r.crossPromotionPanel.get(), "AnimationHolder/Panel/QuitButton", controller, "QuitGameButtonClick");
}

// The settings and the language screen: opening and closing, the progress reset with its
// question, the language buttons, the links, more games and quit.
void BindSettings(GameObject* root, LevelSelectControler& r, LevelSelectManager& controller, const Built& b) {
    // Runs after Build has bound the manager's ShowMenu to the same four buttons that open and
    // close these screens, and adds the controller's methods after it.
    Bind(root, "TopBar/SettingsButton", controller, "ShowSettingsMenu");
    Bind(b.settings, "AnimationHolder/Panel/CloseButton", controller, "BackFromSettings");
    Bind(b.settings, "AnimationHolder/Panel/Switches/LanguageButton", controller, "GoToLanguageSelect");
    Bind(b.language, "AnimationHolder/Panel/BackButton", controller, "BackFromLanguageSelect");
    // The button is looked up by its node name, but the click passes the language's code. The two
    // come from the same entry, so they cannot drift apart.
    for (const LanguageCodes::MenuLanguage& language : LanguageCodes::kMenuOrder)
        Bind(r.languageButtonsHolder.get(), std::string(language.buttonName).c_str(), controller, "ClickedOnLanguage",
             std::string(language.code));

    MenuManager* manager = r.menuManager.get();
    // The path itself must exist, since its result is used directly; the condition covers just an
    // object that has no button.
    if (auto* ask = b.settings->Find("AnimationHolder/Panel/Resets/ResetProgressButton/Panel")->GetComponent<engine::Button>()) {
        // The question is shown by the manager and not by the controller, so the click sound needs
        // a binding of its own on the next line.
        ask->onClick().AddBinding(manager, "ShowPopUpMenu", engine::Ref<engine::Object>(r.resetProgressPopup.get()));
        ask->onClick().AddBinding(&controller, "PlayButtonClickSound");
    }
    if (auto* yes = r.resetProgressPopup->Find("AnimationHolder/Body/YesButton")->GetComponent<engine::Button>()) {
        yes->onClick().AddBinding(&controller, "ResetProgress");
        // The closing loop in Build looks for OK, no and close buttons but not for yes, so this
        // one has to close its pop-up itself.
        yes->onClick().AddBinding(manager, "ClosePopUpMenu", engine::Ref<engine::Object>(r.resetProgressPopup.get()));
        yes->onClick().AddBinding(&controller, "PlayButtonClickSound");
    }
    Bind(b.settings, "AnimationHolder/Panel/Resets/MoreGamesButton", controller, "ShowCrosPromotion");
    Bind(b.settings, "AnimationHolder/Panel/Links/QuitButton", controller, "QuitGameButtonClick");
    if (GameObject* privacy = b.settings->Find("AnimationHolder/Panel/Links/PrivacyButton")) {
        auto* button = privacy->GetComponent<engine::Button>();
        button->onClick().AddBinding(privacy->GetComponent<PrivacyPolicy>(), "OpenPrivacyPolicyLink");
        button->onClick().AddBinding(&controller, "PlayButtonClickSound");
    }
}

}  // namespace

// The steps follow their dependencies: the registry before the builders that write to it, the
// trees before the paths that search them, and the controller before the bindings that point to
// it.
void MainMenuSceneBuilder::Build(engine::Scene& scene) {
    SceneKit::MainCamera(scene, {0.16f, 0.09f, 0.06f, 1});
    auto* registry = scene.CreateObject("LevelSelectControler")->AddComponent<LevelSelectControler>();
    engine::Canvas* canvas = SceneKit::RootCanvas(scene, "Canvas");
    GameObject* root = canvas->gameObject();
    auto* manager = root->AddComponent<MenuManager>();
    registry->menuManager = manager;

    // The first child of the root canvas, and therefore drawn behind the screens that are added
    // after it.
    GameObject* backdrop = K::Backdrop(root, 0.25f);
    registry->mainMenuBackground = backdrop->AddComponent<engine::Animator>(ScreenAnimations::MapBackground());
    registry->ListaThumbnailovaZaSvetoveIChaptere.clear();
    for (int location = 1; location <= kLocationThumbnails; ++location)
        registry->ListaThumbnailovaZaLokacije.push_back(LocationPicture(location));
    // One picture per world, in world order, so a list index equals a world index. The choice of
    // the first location and the fallback to 1 match BuildWorldCard, so list and card show the
    // same place.
    for (size_t w = 0; w < G::state.levels.levelLocations.size(); ++w) {
        const int first = G::state.levels.levelLocations[w].empty() ? 1 : G::state.levels.levelLocations[w][0];
        registry->ListaThumbnailovaZaSvetoveIChaptere.push_back(LocationPicture(first > 0 ? first : 1));
    }

    Built b;
    // The map first: the menu manager's first switched-off object, the one a return from a
    // level opens on.
    BuildMap(root, *registry, b);
    BuildStartScreen(root, *registry, b);
    BuildSettings(root, *registry, b);
    BuildLanguages(root, *registry, b);
    BuildTopBar(root, *registry);
    GameObject* promotionPanel = CrossPromotionScreensBuilder::BuildPanel(root, *registry);
    BuildPopUps(root, *registry, b);

    // Covers the whole canvas on a layer of its own. It starts switched off, because while on it
    // lies over whatever has a lower order.
    GameObject* blocker = K::Fill(root, "ClickBlocker");
    SceneKit::Layer(blocker, MainMenuSceneBuilder::kClickBlockerOrder);
    // The image is fully transparent; it is there to give the blocker a surface that taps can land
    // on.
    engine::AddGraphic<engine::Image>(*blocker)->SetColor(engine::Color::Clear());
    blocker->SetActive(false);
    registry->clickBlocker = blocker;

    // The curtain gets a separate root canvas with its own order, so it can cover the menu's
    // layers as a whole.
    engine::Canvas* top = SceneKit::RootCanvas(scene, "CurtainCanvas", kCurtainOrder);
    GameObject* curtain = CurtainBuilder::Build(top->gameObject(), ScreenAnimations::MenuCurtain(), false);
    // The events component goes on the curtain's first child, so the curtain builder must keep the
    // node that needs it in that place.
    curtain->GetChild(0)->AddComponent<AnimationEvents>();
    curtain->SetActive(false);
    registry->loadingHolder = curtain;

    // The start screen is the current menu and is therefore left out of the disabled objects
    // below, which list the other screens and the pop-ups.
    manager->currentMenu = b.startScreen->GetComponent<Menu>();
    manager->disabledObjects = {b.map, b.settings, b.language, promotionPanel};
    for (const auto& p : b.popUps) manager->disabledObjects.push_back(p);
    // Both fields name the same pop-up: the one that asks about leaving also offers the other
    // games.
    manager->characterQuitMenu = b.popUps[1];
    manager->crossPromotionInterstitial = b.popUps[1];

    // Screens switch through the manager until the main menu's controller takes the buttons over.
    engine::GameObject* settingsButton = root->Find("TopBar/SettingsButton");
    settingsButton->GetComponent<engine::Button>()->onClick().AddBinding(manager, "ShowMenu", engine::Ref<engine::Object>(b.settings));
    // Closing the settings leads to the map and not to the start screen. The language screen,
    // bound below, goes back to the settings it was opened from.
    b.settings->Find("AnimationHolder/Panel/CloseButton")->GetComponent<engine::Button>()->onClick().AddBinding(
        manager, "ShowMenu", engine::Ref<engine::Object>(b.map));
    b.settings->Find("AnimationHolder/Panel/Switches/LanguageButton")->GetComponent<engine::Button>()->onClick().AddBinding(
        manager, "ShowMenu", engine::Ref<engine::Object>(b.language));
    b.language->Find("AnimationHolder/Panel/BackButton")->GetComponent<engine::Button>()->onClick().AddBinding(
        manager, "ShowMenu", engine::Ref<engine::Object>(b.settings));
    for (const auto& p : b.popUps) {
        // The rate pop-up's buttons close it themselves, after writing their keys.
        if (p.get() == registry->ratePopup.get()) continue;
        // Not every pop-up has each of these buttons, so the three names are tried in turn and
        // those found are bound. A yes button is left out on purpose of its own action, which has
        // to close the pop-up where that is wanted.
        for (const char* path : {"AnimationHolder/Body/OkButton", "AnimationHolder/Body/NoButton", "AnimationHolder/Body/CloseButton"})
            if (GameObject* close = p->Find(path))
                close->GetComponent<engine::Button>()->onClick().AddBinding(manager, "ClosePopUpMenu", engine::Ref<engine::Object>(p.get()));
    }

    // The daily reward: its own object, active from the scene's start, with the pop-up it drives.
    auto* daily = scene.CreateObject("DailyRewards")->AddComponent<DailyRewards>();
    daily->popUp = b.rewards;
    daily->moneyText = b.rewardCoins;
    // Bounded by both lists, so a difference between the tiles built and the days the component
    // holds cannot run past the end of either.
    for (size_t d = 0; d < b.rewardDays.size() && d < daily->days.size(); ++d) daily->days[d] = b.rewardDays[d];
    b.rewardCollect->onClick().AddBinding(daily, "Collect");

    // The menu's controller is made last: its creation reads everything above.
    auto* controller = scene.CreateObject("LevelSelectManager")->AddComponent<LevelSelectManager>();
    registry->startButton->onClick().AddBinding(controller, "PlayButtonPressed");
    // The switches become buttons as whole objects, so a tap counts whichever face is showing. The
    // names in the pairs are the node names from BuildSettings.
    for (const auto& [path, method] : {std::pair{"SoundSwitch", "SoundOnOff"}, std::pair{"MusicSwitch", "MusicOnOff"},
                                       std::pair{"NotificationsSwitch", "NotificationsButton"}})
        K::MakeButton(b.settings->Find(std::string("AnimationHolder/Panel/Switches/") + path))->onClick().AddBinding(controller, method);
    b.settings->Find("AnimationHolder/Panel/Resets/ResetButton/Panel")->GetComponent<engine::Button>()->onClick().AddBinding(
        controller, "ResetAllTutorials");
    // Needs the pop-ups, the registry's menu manager and the controller, so it cannot move ahead
    // of them.
    BindSettings(root, *registry, *controller, b);
    b.map->Find("AnimationHolder/BackToWorlds")->GetComponent<engine::Button>()->onClick().AddBinding(controller,
                                                                                                  "BackToWorldSelectButton");
    BindOffers(root, *registry, *controller, b);
    SceneKit::Events(scene);
}

}  // namespace game

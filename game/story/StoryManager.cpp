/*
 * Plays a story level: it loads the script, walks its items and types each line on a stage of
 * left, right and middle holders. LoadStoryItem picks an item, StartLine queues the line's
 * actions, and the TypeText coroutine runs them, stages the speaker and types the words. Taps
 * arrive in ShowFullText, which hurries the typing, moves on or brings up the answers; a chosen
 * answer comes back through LoadResponseStoryItem. The last speaker, the active side and the line
 * index carry the stage from line to line. EndStory closes the stage and hands over a score.
 */
#include "game/story/StoryManager.h"

#include <algorithm>

#include "engine/animation/AnimatorControllerBuilder.h"
#include "engine/animation/ClipBuilder.h"
#include "engine/core/Log.h"
#include "engine/prefab/PrefabSources.h"
#include "engine/render/Camera.h"
#include "engine/render/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/text/Strings.h"
#include "engine/text/Utf8.h"
#include "game/play/GameplayManager.h"
#include "game/state/GlobalVariables.h"
#include "game/state/LanguageManager.h"
#include "game/state/StateServices.h"
#include "game/story/ChoiceButton.h"
#include "game/story/StoryCharacter.h"
#include "game/story/StorySoundManager.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Text;
using GV = GlobalVariables;
using engine::Contains;

constexpr float kStartDelay = 4.0f, kBackgroundDelay = 0.5f, kCameraDelay = 0.5f;
constexpr float kLeaveSeconds = 0.4f, kSettleSeconds = 0.5f, kLetterSeconds = 0.04f, kPhoneOpenSeconds = 1.0f;

engine::Engine& E() { return engine::Engine::Current(); }

engine::Animator* AnimatorOf(GameObject* o) { return o ? o->GetComponent<engine::Animator>() : nullptr; }

void PlayOn(GameObject* o, std::string_view state, float at = 0) {
    if (engine::Animator* a = AnimatorOf(o)) a->Play(state, 0, at);
}

// A stage place is shown and hidden by the animator of its panel, the holder's parent.
void ShowHolder(GameObject* holder, bool show) {
    if (holder) PlayOn(holder->parent(), show ? "Show" : "Hide");
}

// A label's text box is its grandparent; it counts as open while it plays "ShowText".
GameObject* BoxOf(const Text* label) {
    GameObject* parent = label ? label->gameObject()->parent() : nullptr;
    return parent ? parent->parent() : nullptr;
}
bool IsOpen(const Text* label) {
    engine::Animator* a = AnimatorOf(BoxOf(label));
    return a && a->IsInState("ShowText");
}
void OpenBox(const Text* label) { PlayOn(BoxOf(label), "ShowText"); }
// Only an open box closes: closing fades it out, which would flash a closed one.
void CloseIfOpen(const Text* label) {
    if (IsOpen(label)) PlayOn(BoxOf(label), "HideText");
}
void SetText(Text* label, const std::string& text) {
    if (label) label->SetText(text);
}

void PlayCameraState(std::string_view state) {
    if (engine::Camera* camera = engine::Camera::main()) PlayOn(camera->gameObject(), state);
}

Text* LabelAt(GameObject* root, std::string_view path) {
    GameObject* o = root ? root->Find(path) : nullptr;
    return o ? o->GetComponent<Text>() : nullptr;
}

void PlayClick() {
    if (StorySoundManager* sounds = StorySoundManager::storySoundManager.get()) sounds->Play_ClickSound();
}

}  // namespace

// Minus one stands for no choice, as response indexes start at 0. responseSelected is the lock
// that the answer buttons test; BuildChoices opens it again for the next choice.
int StoryManager::selectedChoiceResponseIndex = -1;
bool StoryManager::responseSelected = false;

const engine::ClassTable& StoryManager::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Method(kPlayCameraAnimation)
                                  .Coroutine(kLoadFirstStoryItem)
                                  .Method("ShowFullText", &StoryManager::ShowFullText);
    return table;
}

// The slot has the base type, so the cast gives null for a player of another type as well as for
// none.
StoryManager* StoryManager::Instance() { return dynamic_cast<StoryManager*>(StoryOutcome::Current()); }

void StoryManager::ResetStatics() {
    instance = nullptr;
    selectedChoiceResponseIndex = -1;
    responseSelected = false;
}

namespace {
// The constant exists only for its initialiser, which registers the reset with the layer below
// when the program starts; nothing reads it, hence the attribute.
[[maybe_unused]] const bool kResetWithTheState = StateServices::AddResetAbove(&StoryManager::ResetStatics);
}  // namespace

// ---------------------------------------------------------------- creation and the start

bool StoryManager::StoryLevel() const { return GV::state.selection.gameMode == GameplayManager::kStory; }

void StoryManager::Awake() { instance = this; }

// An entry with an exclamation mark is a branch point that lists several scripts. The last of the
// names chosen so far wins; with none chosen, 'a!b' plays 'a'.
std::string StoryManager::ScriptNameFor(const std::string& entry, const std::vector<std::string>& choiceXmlNames) {
    if (!Contains(entry, "!")) return entry;
    if (!choiceXmlNames.empty()) return choiceXmlNames.back();
    engine::Log::Warning("The branch point " + entry + " is reached with no branch chosen; its first story plays");
    return engine::Split(entry, '!').front();
}

std::optional<story::Script> StoryManager::LoadScript(const std::string& name, const std::string& language) {
    // Everything from the first dot on is cut, so 'Intro.xml' loads as 'Intro'. With no dot, find
    // gives npos and the whole name is kept.
    const std::string base = name.substr(0, name.find('.'));
    // The language asked for is tried first, then English. The breaks on 'en' end the loop early
    // when English itself was asked for, so the same script is not tried twice.
    for (const std::string& code : {language, std::string("en")}) {
        const std::string resource = "Story/" + code + "/" + base;
        const std::optional<std::string> text = engine::Resources::LoadText(resource);
        if (!text) {
            engine::Log::Warning("No story script " + resource + (code == "en" ? "" : "; trying English"));
            if (code == "en") break;
            continue;
        }
        story::ParsedScript parsed = story::ParseScript(*text);
        if (parsed.script) return std::move(parsed.script);
        // A script that fails to parse is reported problem by problem, and then the loop goes on
        // to English as it does for a missing one.
        for (const std::string& problem : parsed.problems)
            engine::Log::Warning("The story script " + resource + " is refused: " + problem);
        if (code == "en") break;
    }
    return std::nullopt;
}

void StoryManager::Start() {
    instance = this;
    if (!StoryLevel()) {
        if (stageRoot) E().Destroy(stageRoot.get());
        return;
    }
    storyStarted_ = true;
    const int w = GV::state.selection.selectedWorld, l = GV::state.selection.selectedLevel;
    std::string entry;
    // Each row of the table has its own length, so both indexes are checked. Out of range, the
    // entry stays empty, no script is loaded, and LoadFirstStoryItem ends the story after the
    // opening delays.
    if (w >= 0 && l >= 0 && w < static_cast<int>(GV::state.levels.storyLevelXmls.size()) &&
        l < static_cast<int>(GV::state.levels.storyLevelXmls[w].size()))
        entry = GV::state.levels.storyLevelXmls[w][l];
    const std::string name = ScriptNameFor(entry, GV::state.story.choiceXmlNames);
    xmlName = name.substr(0, name.find('.'));
    engine::Log::Info(xmlName);
    if (!name.empty()) xml = LoadScript(name, LanguageManager::selectedLanguage);
    else engine::Log::Warning("The story level " + std::to_string(w) + "/" + std::to_string(l) + " names no script");

    showFullMessage = canTapToContinue = responseSelected = currentCharacterIsThinking = false;
    listOfActions.clear();
    // A working copy: conditions set by the story's actions go into this list and not into the
    // saved one.
    listOfTemporaryConditions = GV::state.story.listOfConditions;
    characterNames = xml ? xml->names : std::map<std::string, std::string>{};
    currentStoryItemIndex = currentStoryLineIndex = 0;
    nextStoryLocation.clear();
    nextStoryXml.clear();
    lastCharacterName.clear();
    selectedChoiceResponseIndex = -1;
    Invoke(kPlayCameraAnimation, kCameraDelay);
    StartCoroutine(kLoadFirstStoryItem);
}

// The clips are built for one camera size: with a size of 5 the opening runs from 5 to 4.3, since
// close is 0.86.
engine::ControllerRef StoryManager::CameraMoves(float size) {
    using engine::ClipBuilder;
    constexpr float side = 0.9f, close = 0.86f;
    ClipBuilder still(0.1f), begin(3.0f), toLeft(0.8f), leftToRight(0.8f), rightToLeft(0.8f);
    begin.OrthographicSize("", {{0, size}, {3.0f, size * close}});
    // Each side move starts where the one before it ends: MiddleToLeft stops at -0.9, where
    // LeftToRight begins, and that stops at 0.9, where RightToLeft begins. A clip played out of
    // turn would make the camera jump.
    toLeft.PositionX("", {{0, 0}, {0.8f, -side}});
    leftToRight.PositionX("", {{0, -side}, {0.8f, side}});
    rightToLeft.PositionX("", {{0, side}, {0.8f, -side}});
    return engine::AnimatorController::Build()
        .State("Still", still)
        .State("StoryBeginningAnimation", begin)
        .State("MiddleToLeft", toLeft)
        .State("LeftToRight", leftToRight)
        .State("RightToLeft", rightToLeft)
        .Default("Still")
        .Done();
}

void StoryManager::PlayCameraAnimation() {
    // The push in starts from the size the level set up for its picture.
    if (engine::Camera* camera = engine::Camera::main())
        if (auto* animator = camera->gameObject()->GetComponent<engine::Animator>()) {
            animator->SetController(CameraMoves(camera->orthographicSize()));
            animator->SetEnabled(true);
            animator->Play("StoryBeginningAnimation", 0, 0);
        }
}

engine::Routine StoryManager::LoadFirstStoryItem() {
    co_await engine::WaitForSeconds{kStartDelay};
    if (transparentBackgroundAnimator) transparentBackgroundAnimator->Play("Show", 0, 0);
    co_await engine::WaitForSeconds{kBackgroundDelay};
    // A story that cannot be read still ends, so the level reaches its results.
    if (!xml) {
        EndStory();
        co_return;
    }
    LoadStoryItem(currentStoryItemIndex);
}

// ---------------------------------------------------------------- loading items

story::Branches StoryManager::CurrentBranches() const {
    return {&GV::state.levels.storyLevelXmls, &GV::state.story.possibleStoryLocationsFromXml, GV::state.story.storyLocations.size()};
}

void StoryManager::LoadStoryItem(int storyItemIndex) {
    if (!xml) return EndStory();
    std::vector<std::string> skipped;
    const std::optional<std::size_t> found =
        story::NextPlayableItem(*xml, static_cast<std::size_t>(std::max(0, storyItemIndex)), listOfTemporaryConditions, &skipped);
    for (const std::string& note : skipped) engine::Log::Warning("Story " + xmlName + ": " + note);
    // Past the last item the story is over, whatever passed it (a condition, a marker).
    if (!found) return EndStory();
    // The search may pass over items, so the index is stored as found: asked for 3, with item 3
    // skipped and item 4 playable, it becomes 4.
    currentStoryItemIndex = static_cast<int>(*found);
    currentStoryLineIndex = 0;
    phoneCallStarted = chatingStarted = false;
    const story::Item& item = xml->items[*found];
    if (item.kind == story::ItemKind::Lines) {
        currentStoryLineType = "StoryLine";
        if (!storyLineItem) storyLineItem.emplace();
        storyLineItem->ClearAllLines();
        storyLineItem->AddLinesToList(item.lines);
        // The figures of all speakers are made before the first line, because Activate only finds
        // figures in figuresByActor_ and makes none itself. It also spares the later lines a load.
        for (const Line& line : item.lines) Figure(line.actor, true);
        StartLine(storyLineItem->lines[0]);
        return;
    }
    currentStoryLineType = "Choices";
    if (!choicesItem) choicesItem.emplace();
    choicesItem->ClearAndAllAnswers();
    choicesItem->question = item.question;
    choicesItem->AddAnswersToList(item.answers);
    Figure(item.question.actor, true);
    StartLine(choicesItem->question);
}

void StoryManager::LoadResponseStoryItem(int responseIndex) {
    // No line is typed while the answers are up, so activeCharacterPosition has not changed since
    // BuildChoices and still names the side to close.
    if (GameObject* choices = SideChoices(activeCharacterPosition)) {
        GameObject* panel = choices->parent();
        if (GameObject* top = panel ? panel->parent() : nullptr) PlayOn(top->Find("ChoicesTransparentBG"), "BGHide");
        PlayOn(panel, "HideChoices");
    }
    answersShown = false;
    currentStoryLineIndex = 0;
    if (!xml || currentStoryItemIndex < 0 || currentStoryItemIndex >= static_cast<int>(xml->items.size())) return EndStory();
    const story::Item& item = xml->items[static_cast<std::size_t>(currentStoryItemIndex)];
    // An index out of range, or an answer with no lines of its own, goes straight to the next
    // item. The check also guarantees that lines[0] below exists.
    if (responseIndex < 0 || responseIndex >= static_cast<int>(item.responses.size()) ||
        item.responses[static_cast<std::size_t>(responseIndex)].empty()) {
        LoadStoryItem(++currentStoryItemIndex);
        return;
    }
    const std::vector<Line>& lines = item.responses[static_cast<std::size_t>(responseIndex)];
    // The response plays as ordinary lines. With this type ShowFullText walks through them and
    // then goes on to the item after the question, since currentStoryItemIndex has not moved.
    currentStoryLineType = "StoryLine";
    if (!storyLineItem) storyLineItem.emplace();
    storyLineItem->ClearAllLines();
    storyLineItem->AddLinesToList(lines);
    for (const Line& line : lines) Figure(line.actor, true);
    StartLine(storyLineItem->lines[0]);
}

void StoryManager::StartLine(const Line& line) {
    for (std::string& action : story::ActionsOf(line.action)) listOfActions.push_back(std::move(action));
    StartCoroutine(TypeText(line.actor, line.emotion, line.text));
}

// TypeText has already advanced the index when the line before finished, so it names the line to
// show now.
void StoryManager::ShowNextLine() {
    if (!storyLineItem || currentStoryLineIndex < 0 ||
        currentStoryLineIndex >= static_cast<int>(storyLineItem->lines.size()))
        return;
    StartLine(storyLineItem->lines[static_cast<std::size_t>(currentStoryLineIndex)]);
}

// ---------------------------------------------------------------- figures

StoryCharacter* StoryManager::Figure(const std::string& actor, bool middleAllowed) {
    if (story::IsEmptyActor(actor) || actor.empty()) return nullptr;
    if (auto found = figuresByActor_.find(actor); found != figuresByActor_.end()) return found->second.get();
    // A failed load is remembered too, so its warning is logged once and later lines do not try
    // again.
    if (missingFigures_.count(actor)) return nullptr;
    engine::TemplateRef made = engine::LoadBuiltInPrefab("Characters/" + actor, "Character");
    if (!made) {
        engine::Log::Warning("No story figure Characters/" + actor + "/Character; its lines show without one");
        missingFigures_[actor] = true;
        return nullptr;
    }
    GameObject* holder = middleAllowed && story::IsMiddleActor(actor) ? middleCharacterHolder.get() : leftCharacterHolder.get();
    GameObject* o = E().Instantiate(*made, holder);
    auto* figure = o ? o->GetComponent<StoryCharacter>() : nullptr;
    if (!figure) {
        engine::Log::Warning("The story figure of " + actor + " has no StoryCharacter");
        if (o) E().Destroy(o);
        missingFigures_[actor] = true;
        return nullptr;
    }
    if (engine::Animator* emotions = figure->EmotionAnimator())
        emotions->SetController(StoryCharacter::EmotionsOf(*emotions->gameObject()));
    Place(figure, holder);
    figuresByActor_[actor] = figure;
    listOfCharacters.push_back(figure);
    o->SetActive(false);
    return figure;
}

StoryCharacter* StoryManager::FindCharacterWithName(const std::string& name) const {
    for (const auto& figure : listOfCharacters)
        if (figure && figure->name == name) return figure.get();
    return nullptr;
}

StoryCharacter* StoryManager::Activate(const std::string& actor) {
    const auto found = figuresByActor_.find(actor);
    StoryCharacter* figure = found == figuresByActor_.end() ? nullptr : found->second.get();
    // Reset before the result is tested, so that an actor without a figure leaves no current one
    // and Current gives null, not the speaker before.
    currentCharacterIndex = -1;
    if (!figure) return nullptr;
    figure->gameObject()->SetActive(true);
    for (std::size_t i = 0; i < listOfCharacters.size(); ++i)
        if (listOfCharacters[i].get() == figure) currentCharacterIndex = static_cast<int>(i);
    return figure;
}

StoryCharacter* StoryManager::Current() const {
    if (currentCharacterIndex < 0 || currentCharacterIndex >= static_cast<int>(listOfCharacters.size())) return nullptr;
    return listOfCharacters[static_cast<std::size_t>(currentCharacterIndex)].get();
}

void StoryManager::Place(StoryCharacter* figure, GameObject* holder) {
    if (!figure || !holder) return;
    GameObject* o = figure->gameObject();
    // The parent comes first, since scale and position are local to it; the figure then stands at
    // the holder's origin in its own stage size.
    o->SetParent(holder, false);
    o->transform()->SetLocalScale(figure->scaleOnScene);
    if (auto* rect = dynamic_cast<engine::RectTransform*>(o->transform())) rect->SetAnchoredPosition3D({0, 0, 0});
    else o->transform()->SetLocalPosition({0, 0, 0});
}

// Only hides; showing the figure is left to Activate. For an actor that has no figure all of them
// are hidden, which is what StageEmpty needs.
void StoryManager::KeepOnly(const std::string& actor) {
    for (const auto& [name, figure] : figuresByActor_)
        if (figure && name != actor) figure->gameObject()->SetActive(false);
}

// A position other than left or right gives null here and in the three lookups below, which the
// helpers above accept as nothing to do.
GameObject* StoryManager::SideHolder(const std::string& side) const {
    return side == "left" ? leftCharacterHolder.get() : side == "right" ? rightCharacterHolder.get() : nullptr;
}
Text* StoryManager::SideText(const std::string& side) const {
    return side == "left" ? leftCharacterText.get() : side == "right" ? rightCharacterText.get() : nullptr;
}
Text* StoryManager::SideCloud(const std::string& side) const {
    return side == "left" ? leftCharacterCloudText.get() : side == "right" ? rightCharacterCloudText.get() : nullptr;
}
GameObject* StoryManager::SideChoices(const std::string& side) const {
    return side == "left" ? leftCharacterChoicesHolder.get() : side == "right" ? rightCharacterChoicesHolder.get() : nullptr;
}

// ---------------------------------------------------------------- actions

void StoryManager::DoTheAction(const std::string& action) {
    story::Outcome outcome{listOfTemporaryConditions, nextStoryXml, nextStoryLocation};
    const story::ActionEffect effect = story::RunAction(action, outcome, CurrentBranches());
    listOfTemporaryConditions = std::move(outcome.conditions);
    nextStoryXml = std::move(outcome.nextStoryXml);
    nextStoryLocation = std::move(outcome.nextStoryLocation);
    if (effect.thinking) currentCharacterIsThinking = *effect.thinking;
    if (effect.chat) chatingStarted = true;
    // Zero takes away the pause that TypeText makes after this action, unless the action asked to
    // keep it.
    if (!effect.keepsPause) currentActionLenght = 0;
    if (effect.logsSetCondition) engine::Log::Info("testis da li ulazi u set condition");
}

// ---------------------------------------------------------------- one line on the stage

engine::Routine StoryManager::TypeText(std::string characterName, std::string characterEmotion, std::string text) {
    // The answer index survives the first line of an item or response and is cleared from its
    // second line on.
    if (currentStoryLineIndex > 0) selectedChoiceResponseIndex = -1;
    currentCharacterIsThinking = false;
    text = engine::ReplaceAll(text, "****", GV::state.configuration.mainCharacterName);
    // The queue is taken over before the first wait, so actions queued for a later line cannot mix
    // with this one's. A moved-from vector has no promised content, hence the clear.
    const std::vector<std::string> actions = std::move(listOfActions);
    listOfActions.clear();
    for (const std::string& action : actions) {
        DoTheAction(action);
        co_await engine::WaitForSeconds{currentActionLenght};
        co_await engine::EndOfFrame{};
    }

    const std::string& actor = characterName;
    // Each branch stages the speaker before typing: staging settles which label gets the words,
    // and TypeInto appends to that label, so it has to be empty by then.
    if (story::IsNarratorLike(actor)) {
        co_await StageMiddle(actor, text);
        middleCharacterText->SetText("");
        co_await TypeInto(middleCharacterText.get(), text);
        // Moves on only after the words are out, so the index names the next line when
        // ShowFullText looks at it. For a question it becomes 1, the value that lets a tap bring
        // up the answers.
        ++currentStoryLineIndex;
    } else if (story::IsChatActor(actor)) {
        Text* chatLabel = nullptr;
        co_await StageChat(actor, &chatLabel);
        // A chat line reached with the chat still closed shows only the phone. Nothing is typed
        // and the index stays, so the next tap starts the same line again; StageChat then opens
        // the phone and the words come.
        const std::string shown = chatingStarted ? text : std::string();
        co_await TypeInto(chatLabel, shown);
        SetText(middleCharacterText.get(), shown);
        if (chatingStarted) ++currentStoryLineIndex;
    } else if (story::IsEmptyActor(actor)) {
        // Only a question can have no speaker: it is asked in the middle, without a figure.
        co_await StageEmpty(actor, text);
        SetText(middleCharacterText.get(), "");
        co_await TypeInto(middleCharacterText.get(), text);
        ++currentStoryLineIndex;
    } else {
        co_await StageSide(actor, characterEmotion, text);
        Text* label = currentCharacterIsThinking ? SideCloud(activeCharacterPosition) : SideText(activeCharacterPosition);
        co_await TypeInto(label, text);
        ++currentStoryLineIndex;
    }
    // The wish to hurry is used up with its line, so the next one is typed letter by letter again;
    // from now on a tap moves the story.
    showFullMessage = false;
    canTapToContinue = true;
}

// Letters appear one by one, but rich text tags go in whole, as half a tag would show as text. For
// a bold 'Hi' the label gets the opening tag, H, i and the closing tag, with a wait only after the
// two letters.
engine::Routine StoryManager::TypeInto(Text* label, std::string text) {
    text = engine::ReplaceAll(engine::ReplaceAll(text, "&lt;", "<"), "&gt;", ">");
    std::string hidden;
    bool tag = false;
    // Walks code points and not bytes, so a letter of several UTF-8 bytes is not cut apart.
    for (const std::string& c : engine::CodePoints(text)) {
        // ShowFullText sets this during a wait; the loop then stops and the full text goes in at
        // once after it.
        if (showFullMessage) break;
        if (c == "<") {
            tag = true;
            hidden += c;
        } else if (c == ">") {
            hidden += c;
            if (label) label->AppendText(hidden);
            hidden.clear();
            tag = false;
        } else if (!tag) {
            if (label) label->AppendText(c);
            co_await engine::WaitForSeconds{kLetterSeconds};
        } else {
            hidden += c;
        }
    }
    // Set in every case, so a tag left unclosed, which is still held back in hidden, gets into the
    // label too.
    if (label) label->SetText(text);
}

// The side character leaves the stage for a middle speaker.
engine::Routine StoryManager::SideLeaves() {
    // The position itself is left as it was, so the next side speaker still comes in opposite to
    // this one.
    ShowHolder(SideHolder(activeCharacterPosition), false);
    CloseIfOpen(SideCloud(activeCharacterPosition));
    CloseIfOpen(SideText(activeCharacterPosition));
    co_await engine::WaitForSeconds{kLeaveSeconds};
}

// A new middle speaker takes the stage from whoever held it: another middle figure goes down
// with its box, a side character leaves its side.
engine::Routine StoryManager::TakeTheMiddle(std::string actor) {
    GameObject* middle = middleCharacterHolder.get();
    if (story::IsMiddleActor(lastCharacterName)) {
        ShowHolder(middle, false);
        CloseIfOpen(middleCharacterText.get());
        co_await engine::WaitForSeconds{kLeaveSeconds};
        // Both figures share the middle holder, so they are swapped only after it has had 0.4
        // seconds to go down; earlier, the change would be seen.
        KeepOnly(actor);
        Place(Activate(actor), middle);
    } else {
        Place(Activate(actor), middle);
        co_await SideLeaves();
    }
    SetText(middleCharacterText.get(), "");
    ShowHolder(middle, true);
}

engine::Routine StoryManager::StageMiddle(std::string actor, std::string text) {
    // The flag means that the middle is in use, and not only by a narrator: chats and questions
    // without a speaker set it too.
    naratorActive = true;
    GameObject* middle = middleCharacterHolder.get();
    if (lastCharacterName.empty()) {
        // Nobody has stood on a side yet. Right makes StageSide bring the first side speaker in on
        // the left, the opposite side.
        activeCharacterPosition = "right";
        Activate(actor);
        ShowHolder(middle, true);
        if (!text.empty()) OpenBox(middleCharacterText.get());
    } else if (actor != lastCharacterName) {
        co_await TakeTheMiddle(actor);
        if (!text.empty()) OpenBox(middleCharacterText.get());
    } else if (!text.empty() && !IsOpen(middleCharacterText.get())) {
        // The same speaker after a line with no words: its box was never opened.
        OpenBox(middleCharacterText.get());
    }
    // Only a change of speaker gets the settling pause; one who goes on talking starts typing
    // without it.
    if (actor != lastCharacterName) {
        lastCharacterName = actor;
        co_await engine::WaitForSeconds{kSettleSeconds};
    }
    KeepOnly(actor);
}

// The label comes back through chatLabel, as the routine returns no value. The pointer must stay
// valid until the routine ends, as the local in the waiting TypeText does.
engine::Routine StoryManager::StageChat(std::string actor, Text** chatLabel) {
    naratorActive = true;
    GameObject* middle = middleCharacterHolder.get();
    auto phone = [this]() -> engine::Animator* {
        StoryCharacter* figure = Current();
        return figure ? figure->PhoneAnimator() : nullptr;
    };
    if (lastCharacterName.empty()) {
        activeCharacterPosition = "right";
        Activate(actor);
        ShowHolder(middle, true);
    } else if (actor == lastCharacterName) {
        // A closed chat always opens for the same speaker's replay, whatever state its phone
        // was left in, so the line never comes round again.
        if (!chatingStarted) {
            if (engine::Animator* p = phone()) p->Play("OpenSMS", 0, 0);
            chatingStarted = true;
            co_await engine::WaitForSeconds{kPhoneOpenSeconds};
        }
    } else {
        co_await TakeTheMiddle(actor);
        // A closed chat shows its phone waiting, whatever an earlier item left on it.
        if (!chatingStarted)
            if (engine::Animator* p = phone()) p->Play("SMSDefault", 0, 0);
    }
    // A question in a chat is asked with the chat open, so its answers always follow.
    if (currentStoryLineType == "Choices") chatingStarted = true;
    // Starting at 1, the end of the clip, shows the phone already open without playing the pop
    // again.
    if (engine::Animator* p = phone(); p && chatingStarted && !p->IsInState("OpenSMS")) p->Play("OpenSMS", 0, 1);
    StoryCharacter* figure = Current();
    SetText(LabelAt(figure ? figure->gameObject() : nullptr, "TextHolder/NameTagHolder/NameHolder/Text"),
            xml ? story::DisplayName(*xml, actor) : std::string());
    if (actor != lastCharacterName) {
        lastCharacterName = actor;
        co_await engine::WaitForSeconds{kSettleSeconds};
    }
    KeepOnly(actor);
    figure = Current();
    *chatLabel = LabelAt(figure ? figure->gameObject() : nullptr, "TextHolder/CharacterTextHolder/Text");
    SetText(*chatLabel, "");
}

engine::Routine StoryManager::StageEmpty(std::string actor, std::string text) {
    // A side speaker leaves, or the middle holder goes down; on a stage where nobody has spoken
    // yet there is nothing to clear and no wait.
    if (!naratorActive && !lastCharacterName.empty()) {
        co_await SideLeaves();
    } else if (naratorActive) {
        ShowHolder(middleCharacterHolder.get(), false);
        co_await engine::WaitForSeconds{kLeaveSeconds};
    }
    naratorActive = true;
    KeepOnly(actor);
    if (!text.empty()) OpenBox(middleCharacterText.get());
    lastCharacterName = actor;
}

engine::Routine StoryManager::StageSide(std::string actor, std::string emotion, std::string text) {
    const std::string name = xml ? story::DisplayName(*xml, actor) : std::string();
    if (lastCharacterName.empty()) {
        activeCharacterPosition = "left";
        Activate(actor);
        PlayCameraState("MiddleToLeft");
        SetText(leftCharacterNameHolder.get(), name);
        SetText(leftCharacterCloudNameHolder.get(), name);
        ShowHolder(leftCharacterHolder.get(), true);
        if (!text.empty()) OpenBox(currentCharacterIsThinking ? leftCharacterCloudText.get() : leftCharacterText.get());
    } else if (actor != lastCharacterName) {
        for (Text* label : {rightCharacterText.get(), rightCharacterCloudText.get(), leftCharacterText.get(),
                            leftCharacterCloudText.get()})
            SetText(label, "");
        // Speakers take turns between the sides: after one on the left the next comes in on the
        // right. A position other than left counts as right.
        const std::string from = activeCharacterPosition == "left" ? "left" : "right";
        const std::string to = from == "left" ? "right" : "left";
        Place(Activate(actor), SideHolder(to));
        if (naratorActive) {
            naratorActive = false;
            ShowHolder(middleCharacterHolder.get(), false);
            CloseIfOpen(middleCharacterText.get());
        } else {
            ShowHolder(SideHolder(from), false);
            CloseIfOpen(SideCloud(from));
            CloseIfOpen(SideText(from));
        }
        PlayCameraState(from == "left" ? "LeftToRight" : "RightToLeft");
        co_await engine::WaitForSeconds{kLeaveSeconds};
        SetText(SideText(to), "");
        SetText(to == "left" ? leftCharacterNameHolder.get() : rightCharacterNameHolder.get(), name);
        SetText(to == "left" ? leftCharacterCloudNameHolder.get() : rightCharacterCloudNameHolder.get(), name);
        ShowHolder(SideHolder(to), true);
        if (!text.empty()) OpenBox(currentCharacterIsThinking ? SideCloud(to) : SideText(to));
        activeCharacterPosition = to;
    } else {
        Text* bubble = SideText(activeCharacterPosition);
        Text* cloud = SideCloud(activeCharacterPosition);
        const bool bubbleOpen = IsOpen(bubble), cloudOpen = IsOpen(cloud);
        if (bubbleOpen && cloudOpen) {
        } else if (currentCharacterIsThinking && !cloudOpen) {
            CloseIfOpen(bubble);
            co_await engine::WaitForSeconds{kSettleSeconds};
            if (!text.empty()) OpenBox(cloud);
        } else if (!currentCharacterIsThinking && !bubbleOpen) {
            if (cloudOpen) {
                CloseIfOpen(cloud);
                // The box was only just told to close. After the end of the frame its state is
                // read again, and the bubble opens only if the cloud has left ShowText.
                co_await engine::EndOfFrame{};
            }
            if (!IsOpen(cloud)) {
                co_await engine::WaitForSeconds{kSettleSeconds};
                if (!text.empty()) OpenBox(bubble);
            }
        }
    }
    if (actor != lastCharacterName) {
        lastCharacterName = actor;
        co_await engine::WaitForSeconds{kSettleSeconds};
    }
    KeepOnly(actor);
    // The script's emotion is used as a state name, and EmotionsOf names the states after the
    // figure's face children, so the two spellings have to agree. Actors with Phone in their name
    // are passed over.
    if (!Contains(actor, "Phone"))
        if (StoryCharacter* figure = Current())
            if (engine::Animator* emotions = figure->EmotionAnimator()) emotions->Play(emotion, 0, 0);
    SetText(SideText(activeCharacterPosition), "");
    SetText(SideCloud(activeCharacterPosition), "");
}

// ---------------------------------------------------------------- taps

void StoryManager::ShowFullText() {
    // While the answers are up the story goes on only through them.
    if (answersShown) return;
    if (canTapToContinue) {
        PlayClick();
        // Closed before anything starts, so a second tap cannot start the same line twice;
        // TypeText opens it again at its end.
        canTapToContinue = false;
        if (currentStoryLineType == "StoryLine") {
            if (storyLineItem && currentStoryLineIndex < static_cast<int>(storyLineItem->lines.size())) {
                ShowNextLine();
            } else if (xml && currentStoryItemIndex < static_cast<int>(xml->items.size()) - 1) {
                LoadStoryItem(++currentStoryItemIndex);
            } else {
                EndStory();
            }
        } else if (currentStoryLineType == "Choices") {
            if (currentStoryLineIndex == 1) BuildChoices();
        }
        return;
    }
    if (!showFullMessage) {
        PlayClick();
        showFullMessage = true;
    }
}

// ---------------------------------------------------------------- choices

void StoryManager::BuildChoices() {
    if (!choicesItem) return;
    const std::string side = activeCharacterPosition == "right" ? "right" : "left";
    GameObject* holder = SideChoices(side);
    if (!holder) return;
    const std::vector<Answer>& answers = choicesItem->answers;
    const int n = static_cast<int>(answers.size());
    // The previous choice's buttons are reused in place, the surplus and its question go.
    const int children = holder->childCount();
    // The holder keeps its buttons first and the question last. With 4 children and 2 new answers,
    // the question at index 3 and the button at index 2 go, and buttons 0 and 1 are reused.
    const int oldButtons = std::max(0, children - 1);
    if (children > 0) E().Destroy(holder->GetChild(children - 1));
    // Works from the back, so the lower indexes stay right even if a child leaves the holder at
    // once.
    for (int i = oldButtons - 1; i >= n; --i) E().Destroy(holder->GetChild(i));
    for (int i = 0; i < n; ++i) {
        GameObject* button = nullptr;
        if (i < oldButtons) {
            button = holder->GetChild(i);
        } else if (choicePrefab) {
            button = E().Instantiate(*choicePrefab, holder);
            if (button) button->transform()->SetLocalScale({1, 1, 1});
        }
        if (!button) continue;
        SetText(LabelAt(button, "Text"), answers[static_cast<std::size_t>(i)].text);
        if (auto* choice = button->GetComponent<ChoiceButton>()) {
            // The button carries the index of its response within the item, which need not be its
            // own place in the row.
            choice->responseIndex = answers[static_cast<std::size_t>(i)].idResponse;
            choice->SetPrice(answers[static_cast<std::size_t>(i)].price);
            // A reused button may still be waiting at the end of its last FillImage; this stops it
            // and empties the picture.
            choice->ResetFill();
        }
        responseSelected = false;
    }
    // Made after the buttons to be the last child, which the count of old buttons relies on next
    // time.
    if (questionPrefab)
        if (GameObject* question = E().Instantiate(*questionPrefab, holder)) {
            question->transform()->SetLocalScale({1, 1, 1});
            // The stored question still has its placeholder, because TypeText replaced it only in
            // its own copy.
            SetText(LabelAt(question, "Text"), engine::ReplaceAll(choicesItem->question.text, "****", GV::state.configuration.mainCharacterName));
        }
    bool playerCame = false;
    // A narrator's question is answered by the actor Me: the middle goes down and Me comes in on
    // the side of the choices. With Me recorded as the last speaker, a response that begins with
    // Me goes on without a change of sides.
    if (Contains(lastCharacterName, "Narator")) {
        playerCame = true;
        naratorActive = false;
        ShowHolder(middleCharacterHolder.get(), false);
        CloseIfOpen(middleCharacterText.get());
        lastCharacterName = "Me";
        if (Figure("Me", false)) {
            KeepOnly("Me");
            Place(Activate("Me"), SideHolder(side));
            ShowHolder(SideHolder(side), true);
        }
    }
    GameObject* panel = holder->parent();
    if (GameObject* top = panel ? panel->parent() : nullptr) PlayOn(top->Find("ChoicesTransparentBG"), "BGShow");
    if (!playerCame) {
        if (naratorActive) CloseIfOpen(middleCharacterText.get());
        else CloseIfOpen(currentCharacterIsThinking ? SideCloud(side) : SideText(side));
    }
    PlayOn(panel, "ShowChoices");
    // From here ShowFullText ignores taps until LoadResponseStoryItem clears the flag.
    answersShown = true;
}

// ---------------------------------------------------------------- the end

void StoryManager::EndStory() {
    // Several paths lead here, such as a failed load, a skipped last item or the last tap; only
    // the first one hands over a score.
    if (storyFinished) return;
    storyFinished = true;
    canTapToContinue = false;
    if (Contains(lastCharacterName, "Narator") || Contains(lastCharacterName, "SMS") || Contains(lastCharacterName, "Note") ||
        naratorActive) {
        ShowHolder(middleCharacterHolder.get(), false);
        CloseIfOpen(middleCharacterText.get());
    } else if (GameObject* holder = SideHolder(activeCharacterPosition)) {
        ShowHolder(holder, false);
        CloseIfOpen(currentCharacterIsThinking ? SideCloud(activeCharacterPosition) : SideText(activeCharacterPosition));
    }
    if (transparentBackgroundAnimator) transparentBackgroundAnimator->Play("Hide", 0, 0);
    // The results come up under the story canvas: its taps go to them from now on.
    if (tapArea) tapArea->SetActive(false);
    GameplayManager* play = GameplayManager::gameplayManager.get();
    if (!play) {
        engine::Log::Warning("The story ended with no play controller to hand its score to");
        return;
    }
    // A story earns no points of its own: it is given the last of the level's five star values,
    // index 4. If the selection is out of range or has no values, the score stays as it was and
    // GameOver still follows.
    const int w = GV::state.selection.selectedWorld, l = GV::state.selection.selectedLevel;
    if (w >= 0 && l >= 0 && w < static_cast<int>(GV::state.levels.levelStarsDifficulty.size()) &&
        l < static_cast<int>(GV::state.levels.levelStarsDifficulty[w].size()))
        if (const std::array<int, 5>* thresholds = GV::StarValuesFor(GV::state.levels.levelStarsDifficulty[w][l]))
            play->score = (*thresholds)[4];
    play->GameOver();
}

}  // namespace game

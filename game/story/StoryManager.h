#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/render/Text.h"
#include "game/state/PublishedAs.h"
#include "game/state/StoryOutcome.h"
#include "game/story/StoryScript.h"

namespace game {

class StoryCharacter;

// The story player of the level scene: in a Story level it loads the level's script, stages its
// lines on the story canvas, offers its choices and ends the level with the full score; the
// results sequence then reads its outcome. In other levels it only publishes itself.
class StoryManager : public StoryOutcome {
public:
    ENGINE_CLASS_TABLE()

    using Line = story::Line;
    using Answer = story::Answer;
    struct StoryLine {
        std::vector<Line> lines;
        void ClearAllLines() { lines.clear(); }
        void AddLinesToList(const std::vector<Line>& more) { lines.insert(lines.end(), more.begin(), more.end()); }
    };
    struct Choices {
        Line question;
        std::vector<Answer> answers;
        void ClearAndAllAnswers() { answers.clear(); }
        void AddAnswersToList(const std::vector<Answer>& more) { answers.insert(answers.end(), more.begin(), more.end()); }
    };

    // The level scene's story player, found on first use and cached; null when none is loaded.
    static StoryManager* Instance();
    // Forgets the cached player and the statics of a story, for tests.
    static void ResetStatics();

    // ---- the scene's references (set by the scene builder before the object wakes)
    engine::Ref<engine::GameObject> leftCharacterHolder, rightCharacterHolder, middleCharacterHolder;
    engine::Ref<engine::Text> leftCharacterText, rightCharacterText, middleCharacterText;
    engine::Ref<engine::Text> leftCharacterCloudText, rightCharacterCloudText;
    engine::Ref<engine::Text> leftCharacterNameHolder, rightCharacterNameHolder, middleCharacterNameHolder;
    engine::Ref<engine::Text> leftCharacterCloudNameHolder, rightCharacterCloudNameHolder, middleCharacterCloudNameHolder;
    engine::Ref<engine::GameObject> leftCharacterChoicesHolder, rightCharacterChoicesHolder, middleCharacterChoicesHolder;
    engine::Ref<engine::Animator> transparentBackgroundAnimator;
    engine::Ref<engine::GameObject> tapArea;  // the full-screen area whose taps reach ShowFullText
    engine::Ref<engine::GameObject> stageRoot;  // the figures' canvas, removed outside story levels
    engine::TemplateRef choicePrefab, questionPrefab;
    float currentActionLenght = 0.3f;

    // ---- script and position
    std::optional<story::Script> xml;
    std::string xmlName;
    int currentStoryItemIndex = 0;
    int currentStoryLineIndex = 0;
    std::string currentStoryLineType;
    std::optional<StoryLine> storyLineItem;
    std::optional<Choices> choicesItem;
    std::map<std::string, std::string> characterNames;
    std::vector<engine::Ref<StoryCharacter>> listOfCharacters;
    std::vector<std::string> listOfActions;
    // Conditions set during the current story; a copy of the saved ones when the story starts.
    std::vector<std::string> listOfTemporaryConditions;
    // The location and script a "NextScene" action chose for the next story; empty for none.
    std::string nextStoryLocation;
    std::string nextStoryXml;

    // ---- stage state
    bool showFullMessage = false;
    bool canTapToContinue = false;
    bool currentCharacterIsThinking = false;
    bool chatingStarted = false;
    bool phoneCallStarted = false;
    bool naratorActive = false;
    std::string lastCharacterName;
    std::string activeCharacterPosition = "left";
    int currentCharacterIndex = -1;
    // The answer panel is up: the story goes on only through its buttons.
    bool answersShown = false;
    // The story ran to its end and handed the level its score: only then does the results
    // sequence record an outcome.
    bool storyFinished = false;

    static int selectedChoiceResponseIndex;
    static bool responseSelected;

    void LoadStoryItem(int storyItemIndex);
    void LoadResponseStoryItem(int responseIndex);
    void PlayCameraAnimation();
    engine::Routine LoadFirstStoryItem();
    engine::Routine TypeText(std::string characterName, std::string characterEmotion, std::string text);
    void ShowNextLine();
    // Bound to the story canvas's full-screen tap area.
    void ShowFullText();
    void DoTheAction(const std::string& action);
    StoryCharacter* FindCharacterWithName(const std::string& name) const;

    // The script a level entry plays: a branch point plays the one chosen last, and the first
    // of its list while none is chosen.
    static std::string ScriptNameFor(const std::string& entry, const std::vector<std::string>& choiceXmlNames);
    // Reads Story/<language>/<name>, falling back to English; none (with a log line) when neither
    // can be played.
    // The main camera's story moves from a camera of `size`: a slow push in at the start, then
    // toward whichever side speaks.
    static engine::ControllerRef CameraMoves(float size);
    static std::optional<story::Script> LoadScript(const std::string& name, const std::string& language);

    bool StoryFinished() const override { return storyFinished; }
    const std::vector<std::string>& TemporaryConditions() const override { return listOfTemporaryConditions; }
    const std::string& NextStoryLocation() const override { return nextStoryLocation; }
    const std::string& NextStoryXml() const override { return nextStoryXml; }

protected:
    void Awake() override;
    void Start() override;

private:
    static inline PublishedAs<StoryManager, StoryOutcome> instance{StoryOutcome::instance};

    bool StoryLevel() const;
    void StartLine(const Line& line);
    void BuildChoices();
    void EndStory();
    story::Branches CurrentBranches() const;

    // Figures, one per actor string, made when an item that needs them is loaded.
    StoryCharacter* Figure(const std::string& actor, bool middleAllowed);
    StoryCharacter* Activate(const std::string& actor);
    void Place(StoryCharacter* figure, engine::GameObject* holder);
    void KeepOnly(const std::string& actor);
    StoryCharacter* Current() const;

    engine::GameObject* SideHolder(const std::string& side) const;
    engine::Text* SideText(const std::string& side) const;
    engine::Text* SideCloud(const std::string& side) const;
    engine::GameObject* SideChoices(const std::string& side) const;

    engine::Routine TypeInto(engine::Text* label, std::string text);
    engine::Routine StageMiddle(std::string actor, std::string text);
    engine::Routine StageChat(std::string actor, engine::Text** chatLabel);
    engine::Routine StageSide(std::string actor, std::string emotion, std::string text);
    engine::Routine StageEmpty(std::string actor, std::string text);
    engine::Routine SideLeaves();
    engine::Routine TakeTheMiddle(std::string actor);

    std::map<std::string, engine::Ref<StoryCharacter>> figuresByActor_;
    std::map<std::string, bool> missingFigures_;
    bool storyStarted_ = false;

public:
    // The names its routines and delayed calls are started, stopped and cancelled by.
    static constexpr auto kLoadFirstStoryItem = engine::Named("LoadFirstStoryItem", &StoryManager::LoadFirstStoryItem);
    static constexpr auto kPlayCameraAnimation =
        engine::Named("PlayCameraAnimation", &StoryManager::PlayCameraAnimation);
};

}  // namespace game

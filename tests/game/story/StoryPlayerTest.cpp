// A Story level played by taps on its canvas and answers held by the pointer, on small fixture
// scripts: typing, the stage, chats, choices, the end and what the results sequence keeps.
#include "tests/game/story/StoryFixture.h"

#include "engine/text/Strings.h"

namespace story_tests {
namespace {

using engine::LogLevel;

// Adds nothing to the fixture and only gives these tests a suite name of their own. Most tests
// write scene_0901 because Configure() gives that script to level 1, which StartStory() plays by
// default. Scripts, screen size and saved story state have to be in place before StartStory(),
// which builds a new scene and gets a new player each time.
class StoryPlayerTest : public StoryFixture {};

// Samples the shown text once a frame and keeps just the changes, so the typing order can be
// compared as a list and its pace measured on the simulated clock.
TEST_F(StoryPlayerTest, TypesByCodePointWithTagsWholeAndTheName) {
    // "&amp;lt;" is a tag written escaped: it reaches the player as "&lt;" and is typed as a tag.
    WriteScript("scene_0901", ScriptOf("<storyItem type=\"Narator\"><line actor=\"Narator\" emotion=\"Default\">"
                                       "é&amp;lt;b&amp;gt;B&amp;lt;/b&amp;gt;****</line></storyItem>"));
    StartStory();
    // The four asterisks in the script stand for the main character's name, set to Kim by
    // Configure(). They are replaced before typing, so the name is typed letter by letter like
    // other text.
    const std::string whole = "é<b>B</b>Kim";
    double first = -1, done = -1;
    std::vector<std::string> seen;
    // The limit is on the world's clock, of which StartStory() has already used 4.5 s. If the line
    // never becomes whole, done keeps its -1 and the assertion after the loop fails instead of the
    // test hanging.
    while (Now() < 12 && done < 0) {
        world->Step();
        const std::string shown = Shown(player->middleCharacterText);
        // Timing starts at the first visible letter, not at the tap or the start of staging. The
        // measured span therefore holds the four waits between é, B, K, i and m, plus the one
        // after the last letter before the line can be tapped on: five waits, 0.2 s.
        if (!shown.empty() && first < 0) first = Now();
        if (seen.empty() || seen.back() != shown) seen.push_back(shown);
        if (player->canTapToContinue) done = Now();
    }
    ASSERT_GT(done, 0);
    EXPECT_EQ(Shown(player->middleCharacterText), whole);
    // Every step is a whole number of code points and never half a tag.
    const std::vector<std::string> expected = {"", "é", "é<b>B", "é<b>B</b>K", "é<b>B</b>Ki", "é<b>B</b>Kim"};
    // An opening tag arrives together with the letter after it, and a closing tag waits for the
    // next letter: "é<b>B" comes first, then "é<b>B</b>K". The leading empty entry also proves
    // that typing has not begun when StartStory() returns.
    EXPECT_EQ(seen, expected);
    // Five visible letters at 0.04 s each, each wait ending on a frame; the tags cost nothing.
    EXPECT_GE(done - first, 5 * 0.04 - 1e-6);
    EXPECT_LE(done - first, 5 * 0.04 + 5 * testing_support::TestWorld::kFrame);
}

// Walks one speaker's item of two lines and a closing narrator item through the different meanings
// of a tap: ask for the whole line, finish a line being typed, go to the next line, go to the next
// item, and end the story.
TEST_F(StoryPlayerTest, TapsCompleteALineThenGoOnThenEnd) {
    WriteScript("scene_0901", ScriptOf("<storyItem type=\"StoryLine\">"
                                       "<line actor=\"Theo\" emotion=\"Happy\">A long first line that types for a while.</line>"
                                       "<line actor=\"Theo\" emotion=\"Sad\">A second line, as long as the first one.</line></storyItem>"
                                       "<storyItem type=\"Narator\"><line actor=\"Narator\" emotion=\"Default\">End.</line></storyItem>"));
    StartStory();
    // During the staging waits a tap only asks for the whole line: it appears as typing starts.
    world->StepSeconds(0.2);
    EXPECT_FALSE(player->canTapToContinue);
    Tap();
    EXPECT_TRUE(player->showFullMessage);
    Tap();  // a second tap before the line is whole does nothing more
    ASSERT_TRUE(UntilLineShown());
    EXPECT_EQ(Shown(player->leftCharacterText), "A long first line that types for a while.");
    // The request for the whole line is used up once the line is complete. If it stayed set, the
    // next line would appear at once instead of being typed.
    EXPECT_FALSE(player->showFullMessage);
    EXPECT_EQ(player->currentStoryLineIndex, 1);
    // Mid-typing, a tap shows the rest at once.
    const std::string second = "A second line, as long as the first one.";
    Tap();
    // The wait has to land while the line is being typed. At 0.04 s a letter no more than about
    // seven letters fit into 0.3 s, and the line has 40 characters, so the text is neither empty
    // nor whole here.
    world->StepSeconds(0.3);
    ASSERT_FALSE(player->canTapToContinue);
    const std::string partial = Shown(player->leftCharacterText);
    EXPECT_FALSE(partial.empty());
    EXPECT_LT(partial.size(), second.size());
    Tap();
    world->StepFrames(2);
    EXPECT_EQ(Shown(player->leftCharacterText), second);
    EXPECT_TRUE(player->canTapToContinue);
    EXPECT_EQ(FigureOf("Theo")->EmotionAnimator()->GetCurrentStateName(), "Sad");
    Tap();  // the next item
    EXPECT_EQ(player->currentStoryItemIndex, 1);
    // Nothing follows the narrator's item, so this tap ends the story. The finished flag is set by
    // the time Next() returns, while the results panel needs the simulated seconds below to come
    // up.
    Next();  // past the last line: the end
    EXPECT_TRUE(player->storyFinished);
    EXPECT_FALSE(player->canTapToContinue);
    world->StepSeconds(2);
    EXPECT_TRUE(ResultsShown());
    // A finished story scores the last entry of the star table for the level's difficulty.
    // Configure() sets difficulty 0 and fills every table with kStars, which gives 5000.
    EXPECT_EQ(play->score, kStars[4]);
}

// Checks that a change of speaker changes the side, moves the camera and leaves one figure
// visible, and that the same speaker going on keeps the side and merely swaps the bubble for the
// cloud.
TEST_F(StoryPlayerTest, SideSpeakersAlternateWithTheCamera) {
    WriteScript("scene_0901", ScriptOf("<storyItem type=\"Narator\"><line actor=\"Narator\" emotion=\"Default\">Once.</line></storyItem>"
                                       "<storyItem type=\"StoryLine\">"
                                       "<line actor=\"Theo\" emotion=\"Happy\">I am Theo.</line>"
                                       "<line actor=\"Rosa\" emotion=\"Worried\">And I Rosa.</line>"
                                       "<line actor=\"Theo\" emotion=\"Laughing\">Hello again.</line>"
                                       "<line actor=\"Theo\" emotion=\"Sad\" action=\"Thinking\">Hm.</line>"
                                       "</storyItem>"));
    StartStory();
    ASSERT_TRUE(UntilLineShown());
    // A story that opens with a narrator leaves the right side active: the first speaker comes
    // in on the left.
    EXPECT_EQ(player->activeCharacterPosition, "right");
    EXPECT_TRUE(Open(player->middleCharacterText));
    struct Step {
        const char* actor;
        const char* side;
        const char* camera;
    };
    // Each row is one tap. The narrator leaves "right" active, so Theo takes the left, Rosa the
    // right and Theo the left again, and the camera state names the move from the old side to the
    // new one.
    const Step steps[] = {{"Theo", "left", "RightToLeft"}, {"Rosa", "right", "LeftToRight"}, {"Theo", "left", "RightToLeft"}};
    for (const Step& s : steps) {
        Tap();
        // The camera is read one frame after the tap, because its move starts with the staging of
        // the line and not when the text is whole. The side and the figure are checked later, once
        // the line has been typed.
        world->Step();
        EXPECT_EQ(CameraState(), s.camera) << s.actor;
        ASSERT_TRUE(UntilLineShown());
        EXPECT_EQ(player->activeCharacterPosition, s.side) << s.actor;
        engine::GameObject* holder = std::string(s.side) == "left" ? player->leftCharacterHolder.get()
                                                                   : player->rightCharacterHolder.get();
        game::StoryCharacter* figure = FigureOf(s.actor);
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->gameObject()->parent(), holder) << s.actor;
        EXPECT_TRUE(figure->gameObject()->activeSelf());
        EXPECT_TRUE(Open(std::string(s.side) == "left" ? player->leftCharacterText : player->rightCharacterText));
        // Figures of earlier speakers stay in the list but are switched off, the narrator's among
        // them, so a speaker who returns can be shown again without a second figure being made.
        for (const auto& other : player->listOfCharacters) {
            if (other.get() != figure) {
                EXPECT_FALSE(other->gameObject()->activeSelf()) << other->name << " beside " << s.actor;
            }
        }
    }
    EXPECT_EQ(Shown(player->leftCharacterNameHolder), "Theo");
    EXPECT_FALSE(Open(player->middleCharacterText));
    // The same speaker thinks: the bubble closes and the cloud opens.
    Tap();
    ASSERT_TRUE(UntilLineShown());
    EXPECT_TRUE(Open(player->leftCharacterCloudText));
    EXPECT_FALSE(Open(player->leftCharacterText));
    // The three are the narrator, Theo and Rosa. Theo's three lines, one of them a thought, all
    // use the same figure.
    EXPECT_EQ(Shown(player->leftCharacterCloudText), "Hm.");
    // One figure per actor, however many lines it has.
    EXPECT_EQ(player->listOfCharacters.size(), 3u);
}

// Screens of 16:9, 16:10 and 4:3 (every window narrower shows the game at 4:3).
struct Shape {
    int width, height;
};
constexpr Shape kShapes[] = {{1920, 1080}, {1280, 800}, {1024, 768}};

// The boxes are laid out for 16:9; on narrower screens (16:10, 4:3, and every window narrower,
// which shows the game at 4:3) each box a line opens in lies whole on the screen.
TEST_F(StoryPlayerTest, EveryTextBoxLiesOnTheScreenAtEveryWidth) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        // The size has to be set before StartStory(), which copies it into the description of the
        // scene it builds. Changing it afterwards would leave the current scene at the old size.
        screenWidth = shape.width;
        screenHeight = shape.height;
        WriteScript("scene_0901", ScriptOf("<storyItem type=\"Narator\"><line actor=\"Narator\" emotion=\"Default\">"
                                           "A sunny morning. The little town by the sea.</line></storyItem>"
                                           "<storyItem type=\"StoryLine\">"
                                           "<line actor=\"Theo\" emotion=\"Happy\">I am Theo, and this is my town.</line>"
                                           "<line actor=\"Rosa\" emotion=\"Worried\">And I am Rosa, his grandmother.</line>"
                                           "<line actor=\"Rosa\" emotion=\"Sad\" action=\"Thinking\">Where is the key?</line>"
                                           "</storyItem>"));
        StartStory();
        // The order follows the script: narrator in the middle, Theo on the left, Rosa on the
        // right, then Rosa's thought in the right cloud. Each pass of the loop checks the box of
        // the current line and then taps on, so a change to the script needs the same change here.
        const engine::Ref<engine::Text> texts[] = {player->middleCharacterText, player->leftCharacterText,
                                                   player->rightCharacterText, player->rightCharacterCloudText};
        for (const engine::Ref<engine::Text>& text : texts) {
            ASSERT_TRUE(UntilLineShown());
            ASSERT_TRUE(Open(text));
            const engine::GameObject* box = text->gameObject()->parent()->parent();
            const engine::Rect r = ScreenRect(box);
            EXPECT_GE(r.x, -0.5f) << box->name();
            EXPECT_LE(r.xMax(), static_cast<float>(shape.width) + 0.5f) << box->name();
            EXPECT_GE(r.y, -0.5f) << box->name();
            // Compares the aspect ratio in whole numbers, without rounding: 1920 * 9 and 1080 * 16
            // are both 17280, while 1280 * 9 is 11520 against 800 * 16 = 12800. Only the
            // narrator's box, the first text, has its drawn width of 1500 units checked.
            if (text.get() == texts[0].get() && shape.width * 9 == shape.height * 16) {
                EXPECT_NEAR(r.width, 1500.0f * static_cast<float>(shape.width) / 1920, 1) << "at 16:9 as drawn";
            }
            Tap();
        }
    }
}

// Follows a chat message through two items. The phone is a figure of its own beside the actor's
// usual one, and a chat line met after the item has changed takes two taps: one brings the phone
// back empty, the next types the message.
TEST_F(StoryPlayerTest, AChatOpensItsPhoneAndNeverComesRoundAgain) {
    WriteScript("scene_0901", ScriptOf(
        "<storyItem type=\"StoryLine\"><line actor=\"Rosa\" emotion=\"Default\" action=\"SmsMe\">Come over!</line></storyItem>"
        "<storyItem type=\"StoryLine\"><line actor=\"Theo\" emotion=\"Happy\">On my way.</line>"
        "<line actor=\"Rosa\" emotion=\"Default\" action=\"Sms\">Bring milk.</line>"
        "<line actor=\"Theo\" emotion=\"Happy\">OK.</line></storyItem>"));
    StartStory();
    ASSERT_TRUE(UntilLineShown());
    // A chat figure is listed under the actor's name with "_SMS" added, so Rosa's phone and Rosa
    // herself can both be in the list.
    game::StoryCharacter* phone = FigureOf("Rosa_SMS");
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->gameObject()->parent(), player->middleCharacterHolder.get());
    auto message = [&] { return phone->gameObject()->Find("TextHolder/CharacterTextHolder/Text")->GetComponent<engine::Text>(); };
    EXPECT_EQ(message()->text(), "Come over!");
    // The name tag shows the translated name. The script's two name lists match by position: Rosa
    // is second in characters_en, and Grandma Rosa is second in characters_Translation.
    EXPECT_EQ(phone->gameObject()->Find("TextHolder/NameTagHolder/NameHolder/Text")->GetComponent<engine::Text>()->text(),
              "Grandma Rosa");
    EXPECT_TRUE(phone->PhoneAnimator()->IsInState("OpenSMS"));
    Next();
    ASSERT_TRUE(UntilLineShown());
    EXPECT_EQ(Shown(player->leftCharacterText), "On my way.");
    // A new item closed the chat: the phone comes back waiting, and the line waits for a tap.
    Tap();
    ASSERT_TRUE(UntilLineShown());
    EXPECT_TRUE(phone->gameObject()->activeSelf());
    EXPECT_TRUE(phone->PhoneAnimator()->IsInState("SMSDefault"));
    EXPECT_EQ(message()->text(), "");
    // Still 1, as it was after Theo's line: bringing the phone back has not used up the chat line.
    // It becomes 2 only when the message itself has been typed, which is what keeps the line from
    // being skipped or played twice.
    EXPECT_EQ(player->currentStoryLineIndex, 1);
    // The same line again: the phone opens and the message is typed, once.
    Tap();
    ASSERT_TRUE(UntilLineShown());
    EXPECT_TRUE(phone->PhoneAnimator()->IsInState("OpenSMS"));
    EXPECT_EQ(message()->text(), "Bring milk.");
    EXPECT_EQ(player->currentStoryLineIndex, 2);
    Tap();
    ASSERT_TRUE(UntilLineShown());
    // Theo spoke from the left before the chat and now speaks from the right. The chat in between
    // counts as another speaker, even though the phone stands in the middle.
    EXPECT_EQ(Shown(player->rightCharacterText), "OK.") << "after a chat the next speaker takes the other side";
    EXPECT_FALSE(phone->gameObject()->activeSelf());
}

// Five items, numbered 0 to 4; the storyItem elements nested in a choice are its responses, in the
// order of the answers, and are not counted. The prices cover none, positive and negative, the
// third response is empty, and item 3 plays only if the condition Apple is held.
const char* const kTwoChoices =
    "<storyItem type=\"StoryLine\"><line actor=\"Theo\" emotion=\"Happy\">Hi.</line></storyItem>"
    "<storyItem type=\"Choices\"><question actor=\"Theo\" emotion=\"Happy\">Which pie, ****?</question>"
    "<answer idResponse=\"0\">Apple</answer><answer idResponse=\"1\" price=\"5\">Cherry</answer>"
    "<answer idResponse=\"2\" price=\"-2\">Plum</answer>"
    "<storyItem><lines><line actor=\"Theo\" emotion=\"Happy\" action=\"Condition_Apple\">Apple!</line></lines></storyItem>"
    "<storyItem><lines><line actor=\"Theo\" emotion=\"Happy\" action=\"Condition_Cherry\">Cherry!</line></lines></storyItem>"
    "<storyItem/></storyItem>"
    "<storyItem type=\"Choices\"><question actor=\"Theo\" emotion=\"Happy\">Tea?</question>"
    "<answer idResponse=\"0\">Yes</answer><answer idResponse=\"1\">No</answer>"
    "<storyItem/><storyItem/></storyItem>"
    "<storyItem type=\"StoryLine\" condition=\"Apple\"><line actor=\"Theo\" emotion=\"Laughing\">Apple it was.</line></storyItem>"
    "<storyItem type=\"Narator\"><line actor=\"Narator\" emotion=\"Default\">The end.</line></storyItem>";

// The answers stand beside the speaker at 16:9; on narrower screens they stay whole on the
// screen, and a hold on one still chooses it.
TEST_F(StoryPlayerTest, TheAnswersLieOnTheScreenAndAreChosenAtEveryWidth) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        screenWidth = shape.width;
        screenHeight = shape.height;
        WriteScript("scene_0901", ScriptOf(kTwoChoices));
        StartStory();
        // Goes past "Hi." to the question. The answers do not come in by themselves: the question
        // has to be whole, and then one more tap calls them up.
        Next();
        ASSERT_TRUE(UntilLineShown());
        Tap();
        world->StepSeconds(0.6);
        ASSERT_TRUE(player->answersShown);
        // Theo asks from the left, so the answers are looked for in the left holder. Its parent is
        // the panel that has to stay within the screen's width as a whole.
        const engine::Rect panel = ScreenRect(Holder("left")->parent());
        EXPECT_GE(panel.x, -0.5f);
        EXPECT_LE(panel.xMax(), static_cast<float>(shape.width) + 0.5f);
        const std::vector<game::ChoiceButton*> buttons = Buttons();
        ASSERT_EQ(buttons.size(), 3u);
        for (const game::ChoiceButton* b : buttons) {
            const engine::Rect r = ScreenRect(b->gameObject());
            EXPECT_TRUE(r.x >= -0.5f && r.xMax() <= static_cast<float>(shape.width) + 0.5f);
        }
        Hold(buttons[2], 0.6);
        world->StepSeconds(1.0);
        EXPECT_FALSE(player->answersShown) << "the hold chose the answer";
    }
}

// Compares button pointers over two choices in a row to show that the second takes over the first
// one's buttons, drops the one it does not need and refreshes what the others show.
TEST_F(StoryPlayerTest, AnswersBesideTheSpeakerAreReusedByTheNextChoice) {
    WriteScript("scene_0901", ScriptOf(kTwoChoices));
    StartStory();
    Next();
    ASSERT_TRUE(UntilLineShown());
    engine::GameObject* holder = Holder("left");
    Tap();
    world->StepSeconds(0.4);
    ASSERT_TRUE(player->answersShown);
    // Three answers and the question. For the second choice the same holder has three children:
    // two answers and the question.
    ASSERT_EQ(holder->childCount(), 4);
    std::vector<game::ChoiceButton*> first = Buttons();
    ASSERT_EQ(first.size(), 3u);
    const std::string texts[] = {"Apple", "Cherry", "Plum"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(holder->GetChild(i)->Find("Text")->GetComponent<engine::Text>()->text(), texts[i]);
        EXPECT_EQ(first[static_cast<std::size_t>(i)]->responseIndex, i);
    }
    // Only a positive price shows its tag.
    EXPECT_FALSE(holder->GetChild(0)->Find("PriceHolder")->activeSelf());
    EXPECT_TRUE(holder->GetChild(1)->Find("PriceHolder")->activeSelf());
    EXPECT_EQ(holder->GetChild(1)->Find("PriceHolder/Text")->GetComponent<engine::Text>()->text(), "5");
    EXPECT_FALSE(holder->GetChild(2)->Find("PriceHolder")->activeSelf());
    // The question comes last, with the player's name.
    EXPECT_EQ(holder->GetChild(3)->Find("Text")->GetComponent<engine::Text>()->text(), "Which pie, Kim?");
    EXPECT_FALSE(Open(player->leftCharacterText)) << "the speaker's bubble gives way to the answers";

    // The third answer's response is empty: the next item, the second choice, follows at once.
    Hold(first[2], 0.6);
    world->StepSeconds(1.0);
    EXPECT_FALSE(player->answersShown);
    // Item 1 was the first choice. Its chosen response has no lines, so nothing is played between
    // the hold and the question of item 2.
    EXPECT_EQ(player->currentStoryItemIndex, 2);
    ASSERT_TRUE(UntilLineShown());
    Tap();
    world->StepSeconds(0.4);
    ASSERT_TRUE(player->answersShown);
    const std::vector<game::ChoiceButton*> second = Buttons();
    ASSERT_EQ(second.size(), 2u);
    // The same objects, not just equal ones. The second button carried the price 5 before, which
    // is why its tag is checked below: a reused button must not keep what it showed for the last
    // choice.
    EXPECT_EQ(second[0], first[0]);
    EXPECT_EQ(second[1], first[1]);
    ASSERT_EQ(holder->childCount(), 3);
    EXPECT_EQ(holder->GetChild(2)->Find("Text")->GetComponent<engine::Text>()->text(), "Tea?");
    EXPECT_FALSE(holder->GetChild(1)->Find("PriceHolder")->activeSelf()) << "a reused button shows the new price";
}

// Tries each way a hold can go: let go early, begun again on another answer, held to the end, and
// tried on a second answer after one has been chosen.
TEST_F(StoryPlayerTest, OnlyAnUnbrokenHoldChooses) {
    WriteScript("scene_0901", ScriptOf(kTwoChoices));
    StartStory();
    Next();
    ASSERT_TRUE(UntilLineShown());
    Tap();
    world->StepSeconds(0.4);
    std::vector<game::ChoiceButton*> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 3u);
    // Canvas taps do nothing while the answers are up.
    Tap();
    Tap();
    // While a line is being typed, a tap would set this flag to ask for the whole text. With the
    // answers up it must stay clear, or the line of the response could appear whole instead of
    // being typed.
    EXPECT_FALSE(player->showFullMessage);
    EXPECT_TRUE(player->answersShown);
    // Let go early: the fill drains in visible steps and nothing is chosen.
    Hold(buttons[0], 0.1);
    const float held = buttons[0]->fill();
    EXPECT_GT(held, 0.1f);
    EXPECT_LT(held, 1.0f);
    // Two frames after the release the fill is lower but not yet zero, so it drains over time and
    // does not jump back. Half a second later it is empty.
    world->StepFrames(2);
    EXPECT_LT(buttons[0]->fill(), held);
    EXPECT_GT(buttons[0]->fill(), 0.0f);
    world->StepSeconds(0.5);
    EXPECT_EQ(buttons[0]->fill(), 0.0f);
    EXPECT_FALSE(StoryManager::responseSelected);
    // Pressing again starts from empty.
    world->input().PointerDown(ScreenOf(buttons[1]->gameObject()));
    world->Step();
    // One frame adds at most a tenth of the fill, so a value above that would mean that something
    // was left over from an earlier hold.
    EXPECT_LE(buttons[1]->fill(), 0.1f + 1e-4f);
    world->StepSeconds(0.5);
    world->input().PointerUp();
    world->Step();
    EXPECT_TRUE(StoryManager::responseSelected);
    EXPECT_EQ(buttons[1]->fill(), 1.0f);
    // During the confirmation no other answer reacts.
    Hold(buttons[0], 0.5);
    // The choice is already marked as made, so a hold that would otherwise be long enough does not
    // even begin to fill the first answer. The response index checked below stays 1.
    EXPECT_EQ(buttons[0]->fill(), 0.0f);
    ASSERT_TRUE(UntilLineShown());
    EXPECT_EQ(StoryManager::selectedChoiceResponseIndex, 1);
    EXPECT_EQ(Shown(player->leftCharacterText), "Cherry!");
    // The line's action "Condition_Cherry" puts Cherry into the player's temporary list.
    // Conditions reach the saved game state only through the results at the end of a story.
    EXPECT_EQ(player->listOfTemporaryConditions, (std::vector<std::string>{"Cherry"}));
}

// The narrator stands in the middle and has no side for answers, so the tap after the question
// brings in the figure "Me" on the right, and the answers appear there.
TEST_F(StoryPlayerTest, ANarratorsQuestionBringsInThePlayer) {
    WriteScript("scene_0901", ScriptOf("<storyItem type=\"Choices\"><question actor=\"Narator\" emotion=\"Default\">Ready?</question>"
                                       "<answer idResponse=\"0\">Yes</answer><storyItem/></storyItem>"
                                       "<storyItem type=\"Narator\"><line actor=\"Note\" emotion=\"Default\">Dear you.</line></storyItem>"));
    StartStory();
    ASSERT_TRUE(UntilLineShown());
    game::StoryCharacter* narrator = FigureOf("Narator");
    ASSERT_NE(narrator, nullptr);
    EXPECT_EQ(narrator->gameObject()->parent(), player->middleCharacterHolder.get());
    Tap();
    world->StepSeconds(0.4);
    game::StoryCharacter* me = FigureOf("Me");
    ASSERT_NE(me, nullptr);
    EXPECT_TRUE(me->gameObject()->activeSelf());
    EXPECT_EQ(me->gameObject()->parent(), player->rightCharacterHolder.get());
    EXPECT_EQ(player->lastCharacterName, "Me");
    EXPECT_FALSE(player->naratorActive);
    // Buttons() reads the holder of the active side, which is now the right one. Using at() makes
    // an empty list fail the test with an exception instead of reading past its end.
    Hold(Buttons().at(0), 0.6);
    ASSERT_TRUE(UntilLineShown());
    // A note stands in the middle, its box emptied for its own words.
    game::StoryCharacter* note = FigureOf("Note");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->gameObject()->parent(), player->middleCharacterHolder.get());
    EXPECT_EQ(Shown(player->middleCharacterText), "Dear you.");
}

// A question nobody asks is still put, and its answers follow.
TEST_F(StoryPlayerTest, AnEmptyQuestionIsShownAndAnswered) {
    WriteScript("scene_0901", ScriptOf("<storyItem type=\"Choices\"><question actor=\"Empty\" emotion=\"Default\">Left or right?</question>"
                                       "<answer idResponse=\"0\">Left</answer><answer idResponse=\"1\">Right</answer>"
                                       "<storyItem/><storyItem><l><line actor=\"Theo\" emotion=\"Happy\">Right!</line></l></storyItem>"
                                       "</storyItem>"));
    StartStory();
    ASSERT_TRUE(UntilLineShown());
    EXPECT_EQ(Shown(player->middleCharacterText), "Left or right?");
    // Choose() waits for the question again, which returns at once because it is already whole,
    // then taps and holds. Answer 1 leads to the second nested storyItem; the first one is empty.
    Choose(1);
    ASSERT_TRUE(UntilLineShown());
    EXPECT_EQ(Shown(player->rightCharacterText), "Right!");
    Tap();
    // The response is the last thing in the script, so the tap after its line ends the story just
    // as a tap after an ordinary last item does.
    EXPECT_TRUE(player->storyFinished);
}

TEST_F(StoryPlayerTest, RunningOutOfItemsEndsTheStory) {
    struct Case {
        const char* what;
        std::string items;
    };
    // Each script has nothing playable left after its first line or answer: a condition that is
    // not held, a trailing marker, an empty response, or an item type the player cannot play.
    // Moving on has to end the story rather than wait for a tap on a line that never comes.
    const Case cases[] = {
        {"a condition filter past the end",
         "<storyItem type=\"Narator\"><line actor=\"Narator\" emotion=\"Default\">a</line></storyItem>"
         "<storyItem type=\"Narator\" condition=\"Never\"><line actor=\"Narator\" emotion=\"Default\">b</line></storyItem>"},
        {"a marker last",
         "<storyItem type=\"Narator\"><line actor=\"Narator\" emotion=\"Default\">a</line></storyItem><storyItem type=\"Background\"/>"},
        {"an empty response at a final choice",
         "<storyItem type=\"Choices\"><question actor=\"Theo\" emotion=\"Happy\">?</question><answer idResponse=\"0\">x</answer>"
         "<storyItem/></storyItem>"},
        {"an unplayable item last",
         "<storyItem type=\"Narator\"><line actor=\"Narator\" emotion=\"Default\">a</line></storyItem><storyItem type=\"Video\"/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteScript("scene_0901", ScriptOf(c.items));
        // Story state outlives StartStory(), so the list is emptied to make each case a first
        // finish. Otherwise all cases after the first would be replays of scene_0901.
        GV::state.story.completedStoryXMLs.clear();
        StartStory();
        // A question needs an answer held before the story can go on, while a plain line needs one
        // tap.
        if (engine::Contains(c.items, "Choices")) Choose(0);
        else Next();
        world->StepSeconds(2.5);
        EXPECT_TRUE(player->storyFinished);
        EXPECT_TRUE(ResultsShown());
    }
}

TEST_F(StoryPlayerTest, UnplayableItemsArePassedWithALogLine) {
    WriteScript("scene_0901", ScriptOf("<storyItem type=\"Background\"/><storyItem type=\"Background\"/>"
                                       "<storyItem type=\"Narator\"><line actor=\"Narator\" emotion=\"Default\">a</line></storyItem>"
                                       "<storyItem type=\"Video\"/>"
                                       "<storyItem type=\"Narator\"><line actor=\"Narator\" emotion=\"Default\">b</line></storyItem>"));
    StartStory();
    ASSERT_TRUE(UntilLineShown());
    EXPECT_EQ(Shown(player->middleCharacterText), "a");
    // Items are numbered from zero and skipped ones count too: the second Background is item 1,
    // line "a" is item 2 and the Video is item 3.
    EXPECT_TRUE(world->LogContains(LogLevel::Warning, "item 1 (type \"Background\") cannot be played"));
    Next();
    ASSERT_TRUE(UntilLineShown());
    EXPECT_EQ(Shown(player->middleCharacterText), "b");
    EXPECT_TRUE(world->LogContains(LogLevel::Warning, "item 3 (type \"Video\")"));
}

// Starts the story in French with the script missing there, missing in English as well, or present
// but refused. Whatever happens, the level has to finish and show its results, so the player is
// never stuck on an empty stage.
TEST_F(StoryPlayerTest, AScriptThatCannotBePlayedStillReachesTheResults) {
    struct Case {
        const char* what;
        std::function<void()> write;
        const char* logged;
        bool plays;
    };
    const Case cases[] = {
        {"missing in the language, English stands in",
         [&] { WriteScript("scene_0901", ScriptOf("<storyItem type=\"Narator\"><line actor=\"Narator\" emotion=\"Default\">en</line></storyItem>")); },
         "No story script Story/fr/scene_0901; trying English", true},
        {"missing everywhere", [] {}, "No story script Story/en/scene_0901", false},
        {"refused", [&] { WriteScript("scene_0901", ScriptOf(""), "fr"); WriteScript("scene_0901", ScriptOf("<storyItem/>"), "fr"); },
         "is refused: item 0 has no type", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are removed first, so that no case can be served by a script left over from
        // the one before. A path that does not exist is not an error for remove_all.
        fs::remove_all(root / "Story" / "en" / "scene_0901.xml");
        fs::remove_all(root / "Story" / "fr" / "scene_0901.xml");
        c.write();
        GV::state.story.completedStoryXMLs.clear();
        StartStory(1, "fr");
        EXPECT_TRUE(world->LogContains(LogLevel::Warning, c.logged));
        // Only the case with an English script has a line to tap through. In the others the story
        // finishes without any input.
        if (c.plays) {
            ASSERT_TRUE(UntilLineShown());
            EXPECT_EQ(Shown(player->middleCharacterText), "en");
            Tap();
        }
        world->StepSeconds(2.5);
        EXPECT_TRUE(player->storyFinished);
        EXPECT_TRUE(ResultsShown());
    }
}

TEST_F(StoryPlayerTest, TheEndGivesTheFullScoreOfTheLevelsTable) {
    WriteScript("scene_0901", ScriptOf("<storyItem type=\"Narator\"><line actor=\"Narator\" emotion=\"Default\">a</line></storyItem>"));
    GV::state.configuration.starValuesLevel1 = {1, 2, 3, 4, 100};
    GV::state.configuration.starValuesLevel2 = {1, 2, 3, 4, 200};
    GV::state.configuration.starValuesLevel3 = {1, 2, 3, 4, 300};
    GV::state.configuration.starValuesLevel4 = {1, 2, 3, 4, 400};
    GV::state.configuration.starValuesLevel5 = {1, 2, 3, 4, 500};
    // Pairs of difficulty and expected score: difficulty 0 reads the last entry of the first
    // table, 100, and difficulty 4 that of the fifth, 500. Difficulty 7 has no table and gives 0.
    const std::pair<int, int> cases[] = {{0, 100}, {1, 200}, {2, 300}, {3, 400}, {4, 500}, {7, 0}};
    for (const auto& [difficulty, score] : cases) {
        // The middle entry belongs to level 1, the one StartStory() plays. The score is read right
        // after the last tap, before the results sequence has had time to run.
        GV::state.levels.levelStarsDifficulty = {{0, difficulty, 0}};
        GV::state.story.completedStoryXMLs.clear();
        StartStory();
        Next();
        EXPECT_EQ(play->score, score) << "difficulty " << difficulty;
    }
}

// ---------------------------------------------------------------- what the results keep

const char* const kBranching =
    "<storyItem type=\"Choices\"><question actor=\"Theo\" emotion=\"Happy\">Where?</question>"
    "<answer idResponse=\"0\">Hut</answer><answer idResponse=\"1\">Nowhere</answer>"
    "<storyItem><l><line actor=\"Theo\" emotion=\"Happy\" action=\"NextScene_903#Condition_Hut\">To the hut.</line></l></storyItem>"
    "<storyItem><l><line actor=\"Theo\" emotion=\"Sad\" action=\"ClearCondition_Old\">Stay.</line></l></storyItem>"
    "</storyItem>";

// The action "NextScene_903#Condition_Hut" holds two orders joined by "#": the script to play at
// the branch level, and a condition to keep. The test follows both into the game state and the
// preferences, then starts the branch level to see the choice take effect.
TEST_F(StoryPlayerTest, AFirstFinishRecordsTheOutcomeAndTheBranchLevelPlaysIt) {
    WriteScript("scene_0901", ScriptOf(kBranching));
    WriteScript("scene_0903", ScriptOf("<storyItem type=\"Narator\"><line actor=\"Narator\" emotion=\"Default\">The hut.</line></storyItem>"));
    GV::state.story.listOfConditions = {"Old"};
    StartStory();
    Choose(0);
    Next();
    // The outcome is kept by the results sequence and not by the last tap, so these seconds have
    // to pass before the state is read.
    world->StepSeconds(2);
    // Number 903 becomes scene_0903.xml, the second script of the branch level's
    // "scene_0902.xml!scene_0903.xml". The location stored is the second of "2!3" in the same way,
    // so the two lists have to keep the same order.
    EXPECT_EQ(GV::state.story.storyLocations, (std::vector<std::string>{"3"}));
    EXPECT_EQ(GV::state.story.choiceXmlNames, (std::vector<std::string>{"scene_0903.xml"}));
    EXPECT_EQ(GV::state.story.completedStoryXMLs, (std::vector<std::string>{"scene_0901.xml"}));
    // The new condition is added after the one already held. Old would go only if the other answer
    // had been taken, since that one carries the order to clear it.
    EXPECT_EQ(GV::state.story.listOfConditions, (std::vector<std::string>{"Old", "Hut"}));
    EXPECT_EQ(engine::PlayerPrefs::GetString("Conditions").find("Hut") != std::string::npos, true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("LastPlayedStoryLevel"), 1);
    // The branch point plays the script chosen.
    StartStory(2);
    ASSERT_TRUE(UntilLineShown());
    EXPECT_EQ(player->xmlName, "scene_0903");
    EXPECT_EQ(Shown(player->middleCharacterText), "The hut.");
}

// The second answer names no next scene, so both branch lists stay empty. The script still counts
// as completed, and its ClearCondition_Old removes the saved condition.
TEST_F(StoryPlayerTest, WithoutANextSceneTheStoryIsStillRecorded) {
    WriteScript("scene_0901", ScriptOf(kBranching));
    GV::state.story.listOfConditions = {"Old"};
    StartStory();
    Choose(1);
    Next();
    world->StepSeconds(2);
    EXPECT_TRUE(GV::state.story.storyLocations.empty());
    EXPECT_TRUE(GV::state.story.choiceXmlNames.empty());
    EXPECT_EQ(GV::state.story.completedStoryXMLs, (std::vector<std::string>{"scene_0901.xml"}));
    EXPECT_TRUE(GV::state.story.listOfConditions.empty()) << "the story cleared Old";
}

TEST_F(StoryPlayerTest, AReplayAndAHiddenObjectLevelStoreNothingOfAStory) {
    WriteScript("scene_0901", ScriptOf(kBranching));
    GV::state.story.listOfConditions = {"Old"};
    // With the script already listed as completed, this run is a replay. The same answer that
    // records a branch and a condition on a first finish must now leave all of it alone and not
    // list the script twice.
    GV::state.story.completedStoryXMLs = {"scene_0901.xml"};
    StartStory();
    Choose(0);
    Next();
    world->StepSeconds(2);
    EXPECT_TRUE(player->storyFinished);
    EXPECT_TRUE(GV::state.story.storyLocations.empty());
    EXPECT_EQ(GV::state.story.completedStoryXMLs, (std::vector<std::string>{"scene_0901.xml"}));
    EXPECT_EQ(GV::state.story.listOfConditions, (std::vector<std::string>{"Old"}));

    // A hidden-object level with a script entry of its own never plays it: its end keeps the
    // saved conditions.
    GV::state.story.completedStoryXMLs.clear();
    GV::state.levels.storyLevelXmls = {{"scene_0901.xml", "", ""}};
    GV::state.selection.selectedLevel = 0;
    StartPlay(0);
    // Ends the level directly, without playing it. The results sequence then runs with no story
    // behind it and must neither change the conditions, nor mark the script as completed, nor warn
    // about the absent player.
    play->GameOver();
    world->StepSeconds(2);
    EXPECT_EQ(GV::state.story.listOfConditions, (std::vector<std::string>{"Old"}));
    EXPECT_TRUE(GV::state.story.completedStoryXMLs.empty());
    EXPECT_FALSE(world->LogContains(LogLevel::Warning, "No story player"));
}

}  // namespace
}  // namespace story_tests

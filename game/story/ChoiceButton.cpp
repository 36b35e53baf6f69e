/*
 * Runs a press-and-hold answer button: pressing starts a coroutine that fills the picture,
 * releasing stops it and starts another that drains it. A completed fill sets
 * StoryManager::responseSelected, a static shared by all buttons, which shuts out presses and
 * releases until it is cleared. After a short confirmation pause the chosen index goes to
 * StoryManager::LoadResponseStoryItem.
 */
#include "game/story/ChoiceButton.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/story/StoryManager.h"
#include "game/story/StorySoundManager.h"

namespace game {

const engine::ClassTable& ChoiceButton::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Coroutine(kFillImage)
                                  .Coroutine(kEmptyImage);
    return table;
}

void ChoiceButton::Awake() { Bind(); }

// A button made under a hidden panel is filled in before it wakes: it finds its parts then.
void ChoiceButton::Bind() {
    // Parts already found are kept, so Bind can run before each use at little cost; a missing part
    // stays null and is looked for again next time.
    if (!responseFillImage)
        if (engine::GameObject* fillObject = gameObject()->Find("ChoiceBackground/ChoiceFillImage"))
            responseFillImage = fillObject->GetComponent<engine::Image>();
    if (!choicePrice)
        if (engine::GameObject* price = gameObject()->Find("PriceHolder/Text")) choicePrice = price->GetComponent<engine::Text>();
}

void ChoiceButton::SetPrice(int price) {
    Bind();
    // The tag is the label's parent, or is looked up directly when there is no label. A price
    // below 1 hides it.
    engine::GameObject* tag = choicePrice ? choicePrice->gameObject()->parent() : gameObject()->Find("PriceHolder");
    if (price >= 1) {
        if (choicePrice) choicePrice->SetText(std::to_string(price));
        if (tag) tag->SetActive(true);
    } else if (tag) {
        tag->SetActive(false);
    }
}

float ChoiceButton::fill() const { return responseFillImage ? responseFillImage->fillAmount() : 0; }

void ChoiceButton::SetFill(float amount) {
    Bind();
    if (responseFillImage) responseFillImage->SetFillAmount(amount);
}

void ChoiceButton::ResetFill() {
    // Both routines stop before the fill is zeroed; a running one would write its own amount back
    // on its next step.
    StopCoroutine(kFillImage);
    StopCoroutine(kEmptyImage);
    SetFill(0);
}

void ChoiceButton::OnPointerDown(const engine::PointerEventData&) {
    if (StoryManager::responseSelected) return;
    StopCoroutine(kEmptyImage);
    StartCoroutine(kFillImage);
}

void ChoiceButton::OnPointerUp(const engine::PointerEventData&) {
    // Once a choice is made the release is ignored too, so lifting the finger does not stop
    // FillImage while it waits to load the response.
    if (StoryManager::responseSelected) return;
    StopCoroutine(kFillImage);
    StartCoroutine(kEmptyImage);
}

engine::Routine ChoiceButton::FillImage() {
    const float step = engine::Engine::Current().time().fixedDeltaTime;
    // Counted in steps, so ten unbroken steps always fill it whatever rounding the sum has.
    int steps = 0;
    SetFill(0);
    while (steps < 10) {
        ++steps;
        SetFill(static_cast<float>(steps) * kFillStep);
        co_await engine::WaitForSeconds{step};
    }
    // The first full button takes the choice; any other is shut out in the same step.
    if (StoryManager::responseSelected) co_return;
    StoryManager::responseSelected = true;
    SetFill(1);
    if (StorySoundManager* sounds = StorySoundManager::storySoundManager.get()) sounds->Play_ChoiceSelectedSound();
    if (auto* animator = GetComponent<engine::Animator>()) animator->Play("ChoiceSelected", 0, 0);
    co_await engine::WaitForSeconds{kConfirmSeconds};
    StoryManager::selectedChoiceResponseIndex = responseIndex;
    if (StoryManager* story = StoryManager::Instance()) story->LoadResponseStoryItem(responseIndex);
    co_await engine::WaitForSeconds{kAfterChoiceSeconds};
    SetFill(0);
}

engine::Routine ChoiceButton::EmptyImage() {
    const float step = engine::Engine::Current().time().fixedDeltaTime;
    // From a full button, 0.12 a step gives 0.88, 0.76 and so on, reaching zero on the ninth step;
    // the max keeps the amount from going below it.
    while (fill() > 0) {
        SetFill(std::max(0.0f, fill() - kEmptyStep));
        co_await engine::WaitForSeconds{step};
    }
    SetFill(0);
}

}  // namespace game

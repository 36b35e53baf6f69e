/*
 * Opens and closes one screen by setting the "IsOpen" bool of its animator. Awake and SetIsOpen
 * both fetch that animator through TakeAnimator, which caches it. Clearing the bool leaves the
 * object active; ResetObject or DisableObject, callable by name through the class table, switch it
 * off.
 */
#include "game/state/Menu.h"

#include "engine/core/Engine.h"
#include "engine/render/RectTransform.h"

namespace game {

const engine::ClassTable& Menu::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Method("ResetObject", &Menu::ResetObject)
                                  .Method("DisableObject", &Menu::DisableObject);
    return table;
}

void Menu::Awake() {
    TakeAnimator();
    // A menu fills exactly what its anchors give it, whatever size it was laid out with.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) {
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
    }
}

engine::Animator* Menu::TakeAnimator() {
    if (!_animtor) _animtor = GetComponent<engine::Animator>();
    return _animtor.get();
}

bool Menu::IsOpen() const {
    // Being const, this can't fill the cache as TakeAnimator does, so it looks the component up
    // each time until the cache is set. A menu without an animator reads as closed.
    engine::Animator* animator = _animtor ? _animtor.get() : GetComponent<engine::Animator>();
    return animator && animator->GetBool(kIsOpen);
}

void Menu::SetIsOpen(bool open) {
    if (engine::Animator* animator = TakeAnimator()) animator->SetBool(kIsOpen, open);
}

void Menu::ResetObject() { gameObject()->SetActive(false); }

void Menu::DisableObject(const std::string& gameObjectName) {
    engine::GameObject* found = engine::Engine::Current().Find(gameObjectName);
    if (found && found->activeSelf()) found->SetActive(false);
}

}  // namespace game

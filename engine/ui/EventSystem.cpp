#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/Selectable.h"

namespace engine {
namespace {

// Enabled event systems in the order they were enabled; the first is in charge.
std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> list;
    return list;
}

// The nearest object at or above `from` with an enabled component implementing T.
template <class T>
GameObject* FindHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent())
        for (const auto& c : o->components())
            if (dynamic_cast<T*>(c.get()) && c->isActiveAndEnabled()) return o;
    return nullptr;
}

// Calls every enabled component of the object implementing T. Handlers may change the scene
// (deactivate, destroy, add components), so the receivers are fixed first and rechecked.
template <class T, class F>
void Execute(GameObject* object, F call) {
    if (!object) return;
    std::vector<Ref<Component>> receivers;
    for (const auto& c : object->components())
        if (dynamic_cast<T*>(c.get())) receivers.emplace_back(c.get());
    for (const auto& ref : receivers) {
        Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        call(*dynamic_cast<T*>(c));
    }
}

// A receiver that would respond: buttons and toggles only while interactable.
bool Responds(Component* c) {
    if (auto* s = dynamic_cast<Selectable*>(c)) return s->IsInteractable();
    return true;
}

template <class T>
bool HasRespondingHandler(GameObject* hit) {
    GameObject* o = FindHandler<T>(hit);
    if (!o) return false;
    for (const auto& c : o->components())
        if (dynamic_cast<T*>(c.get()) && c->isActiveAndEnabled() && Responds(c.get())) return true;
    return false;
}

bool PassesFilters(GameObject* object, Vector2 screen) {
    if (!CanvasGroup::GroupBlocksRaycasts(*object)) return false;
    for (const GameObject* o = object; o; o = o->parent())
        for (const auto& c : o->components()) {
            auto* filter = dynamic_cast<RaycastFilter*>(c.get());
            if (filter && c->isActiveAndEnabled() && !filter->IsRaycastLocationValid(*object, screen)) return false;
        }
    return true;
}

bool InsideInclusive(const Rect& r, Vector2 p) {
    return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

}  // namespace

EventSystem::~EventSystem() { std::erase(Enabled(), this); }

EventSystem* EventSystem::current() {
    const auto& list = Enabled();
    return list.empty() ? nullptr : list.front();
}

EventSystem& EventSystem::Ensure() {
    if (EventSystem* es = current()) return *es;
    Engine& engine = Engine::Current();
    GameObject* holder = engine.persistentScene().CreateObject("EventSystem");
    return *holder->AddComponent<EventSystem>();
}

bool EventSystem::WorldInputBlocked(int pointerId) {
    const EventSystem* es = current();
    return es && es->IsPointerBlockedByUI(pointerId);
}

void EventSystem::OnEnable() {
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) != list.end()) return;
    if (!list.empty())
        Log::Warning("Event system on '" + name() + "' stays idle: '" + list.front()->name() + "' is already in charge");
    list.push_back(this);
}

void EventSystem::OnDisable() {
    std::erase(Enabled(), this);
    // Inside the pass (a handler switched us off) the pass ends the presses on its way out.
    if (!processing_) ReleaseAll();
}

void EventSystem::ReleaseAll() {
    // Presses in flight end without a click, so nothing stays held down.
    for (auto& [id, s] : pointers_)
        if (s.pressed) Release(id, s, true);
    pointers_.clear();
}

bool EventSystem::IsCurrent() const { return current() == this; }

int EventSystem::frame() const {
    Engine* e = Engine::TryCurrent();
    return e ? e->time().frameCount : 0;
}

void EventSystem::Update() {
    if (IsCurrent()) Process();
}

float EventSystem::DragThresholdPixels(const Canvas* canvas) const {
    float scale;
    if (canvas) {
        scale = canvas->scaleFactor();
    } else {
        // The canvases' own rule with width and height weighted equally.
        scale = std::sqrt(Screen::width() / Canvas::kReferenceResolution.x * Screen::height() /
                          Canvas::kReferenceResolution.y);
    }
    return dragThreshold_ * scale;
}

// ---------------------------------------------------------------- hit testing

template <class F>
void EventSystem::VisitHits(Vector2 screen, F visit) const {
    const std::vector<Canvas*> layers = Canvas::DrawingOrder();
    std::vector<Graphic*> graphics;
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        // A camera canvas covers only its camera's viewport.
        if (!InsideInclusive((*layer)->pixelRect(), screen)) continue;
        graphics.clear();
        (*layer)->CollectGraphics(graphics);
        for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
            Graphic* g = *it;
            if (!g->raycastTarget()) continue;
            // Graphics of nested canvases that draw with this one follow their own switch.
            Canvas* own = g->canvas();
            if (!own || !own->raycastEnabled()) continue;
            if (!g->Raycast(screen) || !PassesFilters(g->gameObject(), screen)) continue;
            if (visit(Hit{g->gameObject(), g, own})) return;
        }
    }
}

EventSystem::Hit EventSystem::Raycast(Vector2 screen) const {
    Hit found;
    VisitHits(screen, [&found](const Hit& h) {
        found = h;
        return true;
    });
    return found;
}

std::vector<EventSystem::Hit> EventSystem::RaycastAll(Vector2 screen) const {
    std::vector<Hit> all;
    VisitHits(screen, [&all](const Hit& h) {
        all.push_back(h);
        return false;
    });
    return all;
}

// ---------------------------------------------------------------- pointer queries

const Touch* EventSystem::FindTouch(int pointerId) const {
    Engine* e = Engine::TryCurrent();
    if (!e) return nullptr;
    const auto& touches = e->input().touches();
    if (touches.empty()) return nullptr;
    if (pointerId == kPrimaryPointer) {
        for (const Touch& t : touches)
            if (t.fingerId == 0) return &t;
        return &touches.front();
    }
    for (const Touch& t : touches)
        if (t.fingerId == pointerId) return &t;
    return nullptr;
}

Vector2 EventSystem::PointerPosition(int pointerId, bool* present) const {
    if (const Touch* t = FindTouch(pointerId)) {
        if (present) *present = true;
        return t->position;
    }
    Engine* e = Engine::TryCurrent();
    // With no touch the mouse still hovers; it is finger 0 and the primary pointer.
    const bool mouse = e && (pointerId == kPrimaryPointer || pointerId == 0);
    if (present) *present = mouse;
    return mouse ? e->input().mousePosition() : Vector2{};
}

GameObject* EventSystem::CurrentHit(int pointerId) const {
    if (const Touch* t = FindTouch(pointerId)) {
        auto it = pointers_.find(t->fingerId);
        if (it != pointers_.end() && it->second.seenFrame == frame()) return it->second.hit.get();
    }
    bool present = false;
    const Vector2 p = PointerPosition(pointerId, &present);
    return present ? Raycast(p).object : nullptr;
}

bool EventSystem::IsPointerOverUI(int pointerId) const { return CurrentHit(pointerId) != nullptr; }

bool EventSystem::IsPointerOverInteractive(int pointerId) const {
    GameObject* hit = CurrentHit(pointerId);
    return hit && (HasRespondingHandler<PointerDownHandler>(hit) || HasRespondingHandler<PointerUpHandler>(hit) ||
                   HasRespondingHandler<PointerClickHandler>(hit) || HasRespondingHandler<DragHandler>(hit));
}

bool EventSystem::IsPointerOverObject(int pointerId, const GameObject& object) const {
    GameObject* hit = CurrentHit(pointerId);
    return hit && hit->IsChildOf(&object);
}

bool EventSystem::IsPointerBlockedByUI(int pointerId) const {
    if (const Touch* t = FindTouch(pointerId)) {
        auto it = pointers_.find(t->fingerId);
        // Before this frame's pass has seen a new press, the press is judged where it lands.
        const bool known = it != pointers_.end() && (t->phase != TouchPhase::Began || it->second.pressFrame == frame());
        if (known) return it->second.pressOverUI;
    }
    return IsPointerOverUI(pointerId);
}

bool EventSystem::IsPointerPressed(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.pressed;
}

// ---------------------------------------------------------------- the frame's pass

void EventSystem::Process() {
    Engine* e = Engine::TryCurrent();
    if (!e) return;
    const int now = frame();
    // The snapshot does not change during the frame, but handlers may; work from a copy.
    const std::vector<Touch> touches = e->input().touches();
    processing_ = true;
    std::set<int> seen;
    for (const Touch& t : touches) {
        if (!seen.insert(t.fingerId).second) continue;
        PointerState& s = pointers_[t.fingerId];
        const Hit hit = Raycast(t.position);
        s.seenFrame = now;
        s.position = t.position;
        s.delta = t.deltaPosition;
        s.hit = hit.object;
        switch (t.phase) {
            case TouchPhase::Began:
                // A release the backend never reported: close that press first.
                if (s.pressed) Release(t.fingerId, s, true);
                Press(t.fingerId, s, hit);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // A finger already down when this system took over is not ours to track.
                if (s.pressed) Move(t.fingerId, s);
                break;
            case TouchPhase::Ended:
                if (s.pressed) {
                    Move(t.fingerId, s);
                    Release(t.fingerId, s, false);
                }
                break;
            case TouchPhase::Canceled:
                if (s.pressed) Release(t.fingerId, s, true);
                break;
        }
        if (!IsCurrent()) break;  // a handler switched this system off
    }
    processing_ = false;
    if (!IsCurrent()) {
        ReleaseAll();
        return;
    }
    // Fingers that vanished from the snapshot (multi-touch switched off mid-press) are lifted
    // without a click.
    for (auto& [id, s] : pointers_)
        if (!seen.count(id) && s.pressed) Release(id, s, true);
    std::erase_if(pointers_, [&seen](const auto& entry) { return !seen.count(entry.first) && !entry.second.pressed; });
}

PointerEventData EventSystem::MakeEvent(int id, const PointerState& s) {
    PointerEventData e;
    e.pointerId = id;
    e.position = s.position;
    e.delta = s.delta;
    e.pressPosition = s.pressPosition;
    e.hit = s.hit.get();
    e.pressed = s.pressObject.get();
    e.dragged = s.dragTarget.get();
    e.dragging = s.dragging;
    e.eligibleForClick = s.eligibleForClick;
    e.eventSystem = this;
    return e;
}

void EventSystem::Press(int id, PointerState& s, const Hit& hit) {
    s.pressed = true;
    s.pressFrame = frame();
    s.pressPosition = s.position;
    s.pressOverUI = static_cast<bool>(hit);
    s.dragging = false;
    s.eligibleForClick = true;
    s.thresholdPixels = DragThresholdPixels(hit.canvas);

    // The selection moves to what was pressed, or clears.
    GameObject* selectable = FindHandler<Selectable>(hit.object);
    Selectable* sel = selectable ? selectable->GetComponent<Selectable>() : nullptr;
    selected_ = sel && sel->IsInteractable() ? selectable : nullptr;

    GameObject* down = FindHandler<PointerDownHandler>(hit.object);
    s.clickTarget = FindHandler<PointerClickHandler>(hit.object);
    s.upTarget = FindHandler<PointerUpHandler>(hit.object);
    s.pressObject = down ? down : s.clickTarget.get();
    s.dragTarget = FindHandler<DragHandler>(hit.object);

    const PointerEventData event = MakeEvent(id, s);
    const Ref<GameObject> drag = s.dragTarget;
    Execute<PointerDownHandler>(down, [&event](PointerDownHandler& h) { h.OnPointerDown(event); });
    Execute<DragHandler>(drag.get(), [&event](DragHandler& h) { h.OnInitializePotentialDrag(event); });
}

void EventSystem::Move(int id, PointerState& s) {
    if (s.eligibleForClick && Vector2::Distance(s.position, s.pressPosition) > s.thresholdPixels)
        s.eligibleForClick = false;
    GameObject* drag = s.dragTarget.get();
    if (!drag) return;
    if (!s.dragging && !s.eligibleForClick) {
        s.dragging = true;
        const PointerEventData begin = MakeEvent(id, s);
        Execute<DragHandler>(drag, [&begin](DragHandler& h) { h.OnBeginDrag(begin); });
        // The drag takes the press over: the pressed element lets go now.
        if (GameObject* up = s.upTarget.get(); up && up != drag) {
            s.upTarget = nullptr;
            s.pressObject = nullptr;
            const PointerEventData release = MakeEvent(id, s);
            Execute<PointerUpHandler>(up, [&release](PointerUpHandler& h) { h.OnPointerUp(release); });
        }
    }
    if (s.dragging && s.delta != Vector2{} && s.dragTarget) {
        const PointerEventData event = MakeEvent(id, s);
        Execute<DragHandler>(s.dragTarget.get(), [&event](DragHandler& h) { h.OnDrag(event); });
    }
}

void EventSystem::Release(int id, PointerState& s, bool canceled) {
    const bool click = !canceled && s.eligibleForClick && s.clickTarget &&
                       FindHandler<PointerClickHandler>(s.hit.get()) == s.clickTarget.get();
    // Handles, since each call may destroy what the next one would reach.
    const Ref<GameObject> up = s.upTarget;
    const Ref<GameObject> clicked = click ? s.clickTarget : Ref<GameObject>();
    const Ref<GameObject> dragEnd = s.dragging ? s.dragTarget : Ref<GameObject>();
    const PointerEventData event = MakeEvent(id, s);
    // The state is reset before the calls: a handler may start a new press or switch us off.
    s.pressed = false;
    s.dragging = false;
    s.eligibleForClick = false;
    s.upTarget = s.clickTarget = s.dragTarget = s.pressObject = nullptr;

    Execute<PointerUpHandler>(up.get(), [&event](PointerUpHandler& h) { h.OnPointerUp(event); });
    Execute<PointerClickHandler>(clicked.get(), [&event](PointerClickHandler& h) { h.OnPointerClick(event); });
    Execute<DragHandler>(dragEnd.get(), [&event](DragHandler& h) { h.OnEndDrag(event); });
}

}  // namespace engine

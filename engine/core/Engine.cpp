/*
 * Runs the object world frame by frame. Step fixes the order: input, messages, starts, updates,
 * routines, delayed calls, late updates, end-of-frame routines, destruction, scene switches. Work
 * asked for during a frame is mostly queued and drained at its own point, so that lists being
 * walked are not reshaped. Building runs inside a construction scope, and EndConstruction then
 * delivers Awake and OnEnable once the outermost scope closes. Components are held in queues
 * through Ref, which reads as null once the object is gone.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <exception>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/HierarchyChanges.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// The engine that Current and TryCurrent hand out; set by the constructor, cleared by the
// destructor.
Engine* g_current = nullptr;

// Runs one lifecycle hook; a throwing component is logged, never takes the frame down.
template <class F>
void Guarded(Component* c, const char* hook, F&& f) {
    // Callers set their flag, such as started_, before coming here, so a hook that throws still
    // counts as delivered and is not repeated.
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + hook + " of '" + c->name() + "': " + e.what());
    } catch (...) {
        Log::Error(std::string("Unknown exception in ") + hook + " of '" + c->name() + "'");
    }
}

// Transforms get no lifecycle hooks, so most walks over components pass them over with this test.
bool IsTransform(const Component* c) { return dynamic_cast<const Transform*>(c) != nullptr; }

// Keeps empty parts: "/UI/Panel" gives "", "UI", "Panel". The result holds at least one part, so
// callers may use back().
std::vector<std::string_view> SplitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) {
            parts.push_back(path.substr(start));
            break;
        }
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Does the object end the path: its name is the last part and its parents carry the others.
bool MatchesPath(const GameObject* o, const std::vector<std::string_view>& parts) {
    // A leading slash leaves an empty first part and pins the path to a root object. With
    // "/UI/Panel" the loop compares Panel, then UI, and the parent left over must be null;
    // "UI/Panel" matches at any depth.
    bool rooted = !parts.empty() && parts.front().empty();
    size_t first = rooted ? 1 : 0;
    const GameObject* cur = o;
    for (size_t i = parts.size(); i-- > first;) {
        if (!cur || cur->name() != parts[i]) return false;
        cur = cur->parent();
    }
    return !rooted || cur == nullptr;
}

// Backgrounds, full-screen pictures, their prepared copies and the drawing surfaces are blocks of
// megabytes that come and go with scenes and zooms. Left to itself the allocator raises the size
// it maps apart each time such a block is freed, so later ones land in the heap, where a freed
// picture leaves a hole the next scene's sizes rarely fit: a level's resident memory grew by tens
// of megabytes that way. Held at a fixed size, every block that large has its own mapping and goes
// back to the system as it is freed. Smaller blocks stay in the heap: mapping each one anew would
// cost a level's start-up its fresh pages.
void MapLargeBlocksApart() {
#if defined(__GLIBC__)
    constexpr int kLargeBlockBytes = 4 << 20;
    // Setting the threshold by hand also switches off glibc's own adjustment of it, which is what
    // keeps it at 4 MiB.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

}  // namespace

Engine::Engine() : Engine(nullptr) {}

Engine::Engine(std::unique_ptr<EngineServices> services) : services_(std::move(services)) {
    if (g_current) Log::Error("A second engine was made while one is running");
    // Set before Attach, so that services can already reach the engine through Current.
    g_current = this;
    MapLargeBlocksApart();
    if (services_) services_->Attach(*this);
}

// Order matters here. Services are told first, while the scenes still stand; objects then go while
// the engine is still current, so their hooks and destructors can reach it; services are deleted
// last, after the components that may use them.
Engine::~Engine() {
    if (services_) services_->BeforeScenesEnd();
    for (auto& state : routines_) StopRoutine(state);
    // The count is read anew on each pass, since OnDestroy hooks may change the roots. The loop
    // ends because DestroyObjectNow takes the root out of the scene.
    if (activeScene_)
        while (activeScene_->rootCount() > 0) DestroyObjectNow(activeScene_->GetRoot(activeScene_->rootCount() - 1));
    if (persistentScene_)
        while (persistentScene_->rootCount() > 0)
            DestroyObjectNow(persistentScene_->GetRoot(persistentScene_->rootCount() - 1));
    activeScene_.reset();
    persistentScene_.reset();
    // An OnDestroy hook may have started routines on other objects, so the stop is repeated before
    // the list is dropped.
    for (auto& state : routines_) StopRoutine(state);
    routines_.clear();
    if (g_current == this) g_current = nullptr;
    services_.reset();
}

// For code that cannot go on without an engine. Code that may run after its end, such as
// destructors, uses TryCurrent.
Engine& Engine::Current() {
    if (!g_current) {
        Log::Error("No engine is running");
        std::terminate();
    }
    return *g_current;
}

Engine* Engine::TryCurrent() { return g_current; }

// ---------------------------------------------------------------- the frame

namespace {

// Frames after a scene switch before the freed memory goes back: by then the renderer has let go
// of the old scene's copies, and the new scene's first frames are drawn.
constexpr int kTrimFrames = 3;

// The allocator keeps what a scene freed for later use, tens of megabytes that the next scene
// may never need; handing it back keeps a long run's memory at what it uses.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
    // Zero asks for no spare room to be kept at the top of the heap.
    malloc_trim(0);
#endif
}

}  // namespace

// Advances the world by one frame. Negative time counts as zero. Game time is scaled and real time
// is not: 0.016 s at a timeScale of 0.5 gives a deltaTime of 0.008 and an unscaledDeltaTime of
// 0.016. At scale 0 the frames go on, but waits in game seconds and delayed calls not yet due
// stand still.
void Engine::Step(double realDeltaSeconds) {
    if (realDeltaSeconds < 0) realDeltaSeconds = 0;
    // SwitchScene sets the counter to 3 at the end of a frame, so the memory goes back at the
    // start of the third frame after it.
    if (framesToTrim_ > 0 && --framesToTrim_ == 0) ReturnFreedMemory();
    // While this is set, LoadScene queues the switch instead of making it inside the caller, whose
    // own scene would be destroyed under it.
    inStep_ = true;
    time_.frameCount += 1;
    time_.unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
    time_.deltaTime = static_cast<float>(realDeltaSeconds * time_.timeScale);
    time_.time += realDeltaSeconds * time_.timeScale;
    time_.realtimeSinceStartup += realDeltaSeconds;

    InputFrame frame;
    if (inputBackend_) {
        inputBackend_->Poll(frame);
        input_.BeginFrame(std::move(frame));
    } else {
        input_.BeginFrame(InputFrame{});
    }

    RunPhase(FramePhase::BeginFrame);
    // Messages come before the starts, so a component made by a message gets its Start and first
    // Update in this same frame.
    DeliverMessages();
    RunStarts();
    // The scene switched to at the end of an earlier frame has now had its Start hooks.
    sceneAwaitsStart_ = false;
    RunUpdates(false);
    RunRoutines();
    RunInvokes();
    RunPhase(FramePhase::AfterUpdate);
    RunUpdates(true);
    RunPhase(FramePhase::AfterLate);
    RunEndOfFrameRoutines();
    // Destruction comes after the updates, routines and delayed calls, so an object destroyed in
    // Update still exists for the rest of the frame's work. It also precedes the scene switch.
    RunDeferredDestroys();
    AdvanceLoads();
    // Comes after the last step that can end routines, so that finished ones are dropped in the
    // same frame.
    SweepRoutines();
    RunPhase(FramePhase::EndFrame);
    inStep_ = false;
}

void Engine::SetInputBackend(InputBackend* backend) {
    // The engine keeps the bare pointer and does not own the backend, which must stay alive until
    // it is replaced or set to null.
    inputBackend_ = backend;
    if (!backend) return;
    // Polled at once, so that input has a frame from the new backend before the next Step.
    InputFrame frame;
    backend->Poll(frame);
    input_.BeginFrame(std::move(frame));
}

int Engine::AddFrameCallback(FramePhase phase, std::function<void()> callback) {
    frameCallbacks_.push_back({nextCallbackId_, phase, std::move(callback)});
    return nextCallbackId_++;
}

void Engine::RemoveFrameCallback(int id) {
    // The entry is emptied, not erased, because RunPhase may be walking the list by index; it
    // erases the empty entries after its walk.
    for (auto& cb : frameCallbacks_)
        if (cb.id == id) cb.callback = nullptr;
}

void Engine::RunPhase(FramePhase phase) {
    // The size is read on each turn, so a callback added for this phase by another callback runs
    // in this same pass. The copy below also keeps a callback alive while it removes itself.
    for (size_t i = 0; i < frameCallbacks_.size(); ++i) {
        if (frameCallbacks_[i].phase != phase || !frameCallbacks_[i].callback) continue;
        auto cb = frameCallbacks_[i].callback;  // a callback may add callbacks
        cb();
    }
    std::erase_if(frameCallbacks_, [](const FrameCallback& cb) { return !cb.callback; });
}

void Engine::DeliverMessages() {
    // Messages posted while delivering wait for the next frame.
    std::deque<Message> batch;
    // Swapping leaves an empty queue for new messages, and the batch cannot change while it is
    // walked.
    batch.swap(messages_);
    for (const Message& m : batch) {
        GameObject* target = FindIncludingInactive(m.object);
        // The lookup reads its text as a path but a message addresses a plain name: "UI/Panel" may
        // find Panel, whose name differs from the text, and the message is dropped.
        if (!target || target->name() != m.object) {
            Log::Warning("Message '" + m.method + "' dropped: no object named '" + m.object + "'");
            continue;
        }
        if (!target->SendMessage(m.method, CallArg(m.text)))
            Log::Warning("Message '" + m.method + "' dropped: '" + m.object + "' has no such method");
    }
}

void Engine::PostMessage(std::string objectName, std::string method, std::string text) {
    messages_.push_back({std::move(objectName), std::move(method), std::move(text)});
}

void Engine::RunStarts() {
    // Components woken during a Start get theirs in the same pass, before the first Update.
    while (!startQueue_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(startQueue_);
        for (const auto& ref : batch) {
            Component* c = ref.get();
            // Covers components destroyed since they were queued, queued twice, or disabled
            // meanwhile. One that is disabled before its Start is dropped here, and
            // EnableComponent queues it again when it comes back.
            if (!c || c->started_ || !c->awakened_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            Guarded(c, "Start", [c] { c->Start(); });
        }
    }
}

// Brings the update list up to date: closes the holes left by destroyed components, adds the new
// ones and sorts. executionOrder is read here, so a changed order takes effect at the next merge.
void Engine::MergeNewComponents() {
    if (newComponents_.empty() && !updateListHoles_) return;
    std::erase(updateList_, nullptr);
    updateList_.insert(updateList_.end(), newComponents_.begin(), newComponents_.end());
    newComponents_.clear();
    // Orders 0, -10 and 0 with sequences 5, 9 and 2 come out as sequences 9, 2, 5: lower order
    // first, then creation order.
    std::stable_sort(updateList_.begin(), updateList_.end(), [](const Component* a, const Component* b) {
        const int oa = a->executionOrder(), ob = b->executionOrder();
        return oa != ob ? oa < ob : a->sequence_ < b->sequence_;
    });
    // Each component remembers its place, so UnregisterComponent can find it without a search.
    for (size_t i = 0; i < updateList_.size(); ++i) updateList_[i]->updateSlot_ = i;
    updateListHoles_ = false;
}

void Engine::RunUpdates(bool late) {
    MergeNewComponents();
    // The list keeps its length during the pass: a component destroyed meanwhile leaves a null,
    // and a new one waits in newComponents_. The new one is merged before the late pass, but stays
    // out until RunStarts has set started_, normally in the next frame.
    const size_t count = updateList_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updateList_[i];
        if (!c || !c->started_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;
        if (late)
            Guarded(c, "LateUpdate", [c] { c->LateUpdate(); });
        else
            Guarded(c, "Update", [c] { c->Update(); });
    }
}

// ---------------------------------------------------------------- lifecycle

void Engine::RegisterComponent(Component* c) {
    // Numbers rise in creation order, which settles ties between equal execution orders.
    c->sequence_ = nextSequence_++;
    if (IsTransform(c)) {
        // Transforms have no behaviour; they stay out of the lifecycle lists.
        c->awakened_ = true;
        c->started_ = true;
        c->enabledCalled_ = true;
        return;
    }
    newComponents_.push_back(c);
    c->updateSlot_ = SIZE_MAX - 1;  // in newComponents_
    // Waits for EndConstruction. A component on an inactive object is not queued; ActivateTree
    // wakes it when the object becomes active.
    if (c->gameObject_->activeInHierarchy_) pendingAwake_.emplace_back(c);
}

void Engine::UnregisterComponent(Component* c) {
    // Three cases: not merged yet, so erased from the new ones; in the update list, so its slot
    // becomes a null, because RunUpdates may be in the middle of it; in neither, as with
    // transforms, where there is nothing to take out.
    if (c->updateSlot_ == SIZE_MAX - 1) {
        std::erase(newComponents_, c);
    } else if (c->updateSlot_ < updateList_.size() && updateList_[c->updateSlot_] == c) {
        updateList_[c->updateSlot_] = nullptr;
        updateListHoles_ = true;
    }
    c->updateSlot_ = SIZE_MAX;
}

void Engine::EndConstruction() {
    // Scopes nest, and waking happens when the outermost one closes. A prefab built inside a scene
    // builder thus wakes with the whole scene in place.
    if (--constructionDepth_ > 0) return;
    // Wake what was built, in build order. Anything made meanwhile wakes inside its own call.
    while (!pendingAwake_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingAwake_);
        for (const auto& ref : batch) {
            Component* c = ref.get();
            if (!c || !c->gameObject_->activeInHierarchy_) continue;
            AwakeComponent(c);
            // Tested after Awake, which may have disabled the component or deactivated its object;
            // OnEnable is then left for later.
            if (c->enabled_ && c->gameObject_->activeInHierarchy_) EnableComponent(c);
        }
    }
}

void Engine::AwakeComponent(Component* c) {
    if (c->awakened_) return;
    // Set before the hook, so that an Awake that activates its own object again does not run
    // twice.
    c->awakened_ = true;
    Guarded(c, "Awake", [c] { c->Awake(); });
}

void Engine::EnableComponent(Component* c) {
    // enabledCalled_ pairs the hooks: a second OnEnable waits for an OnDisable between them. A
    // component marked for destruction is not enabled any more.
    if (c->enabledCalled_ || c->pendingDestroy_) return;
    c->enabledCalled_ = true;
    Guarded(c, "OnEnable", [c] { c->OnEnable(); });
    // Queued on each enabling until Start has run. Double entries do no harm, since RunStarts
    // tests started_.
    if (!c->started_) startQueue_.emplace_back(c);
}

void Engine::DisableComponent(Component* c) {
    // Without an earlier OnEnable there is nothing to match. Transforms carry enabledCalled_ from
    // registration, so they need their own test.
    if (!c->enabledCalled_ || IsTransform(c)) return;
    c->enabledCalled_ = false;
    Guarded(c, "OnDisable", [c] { c->OnDisable(); });
}

// Wakes and enables an object and its active descendants, parents first. It reads
// activeInHierarchy_, so the flags must be up to date before the call.
void Engine::ActivateTree(GameObject* object) {
    if (!object->activeInHierarchy_) return;
    // During construction the components are just queued for EndConstruction. One already queued
    // by RegisterComponent may appear twice, and its second turn falls through on the awakened_
    // and enabledCalled_ flags.
    if (constructionDepth_ > 0) {
        for (const auto& c : object->components_)
            if (!IsTransform(c.get())) pendingAwake_.emplace_back(c.get());
    } else {
        // Copied as Refs, because Awake and OnEnable may add or destroy components; a destroyed
        // one then reads as null.
        std::vector<Ref<Component>> list;
        for (const auto& c : object->components_) list.emplace_back(c.get());
        for (const auto& ref : list) {
            Component* c = ref.get();
            if (!c || IsTransform(c) || !object->activeInHierarchy_) continue;
            AwakeComponent(c);
            if (c->enabled_ && object->activeInHierarchy_) EnableComponent(c);
        }
    }
    std::vector<Ref<GameObject>> children;
    for (const auto& child : object->children_) children.emplace_back(child.get());
    for (const auto& ref : children)
        if (GameObject* child = ref.get(); child && child->activeInHierarchy_) ActivateTree(child);
}

void Engine::DeactivateTree(GameObject* object) {
    for (const auto& c : object->components_) {
        if (IsTransform(c.get())) continue;
        // Routines end with the object's activity, while delayed calls are left alone and go on.
        StopRoutinesOf(c.get(), {}, true);
        DisableComponent(c.get());
    }
    for (size_t i = 0; i < object->children_.size(); ++i) {
        GameObject* child = object->children_[i].get();
        // Children that were inactive on their own had nothing running.
        if (child->activeSelf_) DeactivateTree(child);
    }
}

// Delivers the closing hooks without freeing anything. OnDisable runs from the top down and
// OnDestroy from the bottom up: for A with child B the order is A's OnDisable, B's OnDisable, B's
// OnDestroy, A's OnDestroy.
void Engine::RunDestroyCallbacks(GameObject* object) {
    object->pendingDestroy_ = true;
    for (const auto& c : object->components_) {
        // Marked before the hooks run, so that StartRoutine and EnableComponent refuse this
        // component from here on.
        c->pendingDestroy_ = true;
        if (IsTransform(c.get())) continue;
        StopRoutinesOf(c.get(), {}, true);
        if (object->activeInHierarchy_) DisableComponent(c.get());
    }
    for (size_t i = 0; i < object->children_.size(); ++i) RunDestroyCallbacks(object->children_[i].get());
    for (const auto& c : object->components_) {
        if (IsTransform(c.get()) || c->destroyCalled_) continue;
        // Keeps OnDestroy to one delivery if a hook destroys the object again. A component that
        // never woke gets none.
        c->destroyCalled_ = true;
        if (c->awakened_) {
            Component* raw = c.get();
            Guarded(raw, "OnDestroy", [raw] { raw->OnDestroy(); });
        }
    }
}

void Engine::DestroyObjectNow(GameObject* object) {
    if (!object) return;
    // The hooks are free to destroy this object, so the raw pointer is used again just while the
    // Ref still holds.
    Ref<GameObject> ref(object);
    RunDestroyCallbacks(object);
    if (!ref) return;  // a callback destroyed it already
    std::unique_ptr<GameObject> holder;
    // The object is taken out of the hierarchy before it is deleted, so its destructors run when
    // it is no longer listed there.
    object->DetachChild(object, holder);
    holder.reset();
}

void Engine::Destroy(GameObject* object, float delaySeconds) {
    if (!object) return;
    // A delayed object is not marked and works as usual until its time. Asked at time 10 with a
    // delay of 0.5, it is queued by RunInvokes in the first frame whose time reaches 10.5 and
    // destroyed at that frame's end.
    if (delaySeconds > 0) {
        delayedDestroys_.push_back({Ref<GameObject>(object), time_.time + delaySeconds});
        return;
    }
    if (object->pendingDestroy_) return;
    // The mark makes repeated calls harmless: the object enters the queue once. It stays in the
    // scene until RunDeferredDestroys.
    object->pendingDestroy_ = true;
    destroyQueue_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->pendingDestroy_) return;
    if (IsTransform(component)) {
        Log::Error("A transform cannot be destroyed on its own");
        return;
    }
    component->pendingDestroy_ = true;
    componentDestroyQueue_.emplace_back(component);
}

void Engine::DestroyImmediate(GameObject* object) { DestroyObjectNow(object); }

void Engine::DestroyImmediate(Component* component) {
    if (!component) return;
    if (IsTransform(component)) {
        Log::Error("A transform cannot be destroyed on its own");
        return;
    }
    GameObject* owner = component->gameObject_;
    StopRoutinesOf(component, {}, true);
    if (owner->activeInHierarchy_) DisableComponent(component);
    if (!component->destroyCalled_) {
        component->destroyCalled_ = true;
        if (component->awakened_) Guarded(component, "OnDestroy", [component] { component->OnDestroy(); });
    }
    // Looked up after the hooks, since OnDestroy may have changed the list; if the component is no
    // longer there, nothing more happens.
    auto& list = owner->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == component) {
            // Moved out and erased before deletion, so the component's destructor does not meet
            // its own entry in the list.
            std::unique_ptr<Component> holder = std::move(*it);
            list.erase(it);
            NoteLayoutChange();
            holder.reset();
            return;
        }
    }
}

void Engine::RunDeferredDestroys() {
    // OnDestroy hooks may queue further objects, so this repeats until both queues are empty. What
    // an earlier destruction took along, such as a child of a destroyed parent, reads as null and
    // is skipped.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<Component>> components;
        components.swap(componentDestroyQueue_);
        for (const auto& ref : components)
            if (Component* c = ref.get()) DestroyImmediate(c);
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyQueue_);
        for (const auto& ref : objects)
            if (GameObject* o = ref.get()) DestroyObjectNow(o);
    }
    if (updateListHoles_) MergeNewComponents();
}

// ---------------------------------------------------------------- objects and lookups

GameObject* Engine::CreateObjectWith(std::string name, std::unique_ptr<Transform> transform) {
    // Before a first scene is loaded, objects land in the persistent scene.
    Scene* scene = activeScene_ ? activeScene_.get() : &persistentScene();
    return scene->CreateObjectWith(std::move(name), std::move(transform));
}

GameObject* Engine::Instantiate(const Template& tmpl, GameObject* parent) {
    // Holds back Awake until tmpl.build has added its components and children, so hooks see the
    // finished object.
    ConstructionScope scope(*this);
    auto transform = tmpl.makeTransform ? tmpl.makeTransform() : std::make_unique<Transform>();
    GameObject* root = parent ? parent->CreateChildWith(tmpl.name, std::move(transform))
                              : CreateObjectWith(tmpl.name, std::move(transform));
    if (tmpl.build) tmpl.build(*root);
    return root;
}

GameObject* Engine::Instantiate(const Template& tmpl, Vector3 position, GameObject* parent) {
    // This outer scope keeps the nested Instantiate from waking the object. The position is
    // therefore set before Awake runs.
    ConstructionScope scope(*this);
    GameObject* root = Instantiate(tmpl, parent);
    root->transform()->SetPosition(position);
    return root;
}

std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> scenes;
    // The persistent scene comes first, so lookups prefer its objects when names repeat.
    if (persistentScene_) scenes.push_back(persistentScene_.get());
    if (activeScene_) scenes.push_back(activeScene_.get());
    return scenes;
}

GameObject* Engine::FindByPath(std::string_view path, bool activeOnly) const {
    if (path.empty()) return nullptr;
    const auto parts = SplitPath(path);
    GameObject* found = nullptr;
    // Returning true stops the walk, so the first match in hierarchy order wins. The last part is
    // compared first, which spares most objects the climb through their parents.
    auto visit = [&](GameObject* o) {
        if (activeOnly && !o->activeInHierarchy_) return false;
        if (o->name() == parts.back() && MatchesPath(o, parts)) found = o;
        return found != nullptr;
    };
    for (Scene* scene : loadedScenes())
        for (const auto& root : scene->roots())
            if (VisitDepthFirst(root.get(), visit)) return found;
    return nullptr;
}

GameObject* Engine::Find(std::string_view path) const { return FindByPath(path, true); }

GameObject* Engine::FindIncludingInactive(std::string_view path) const { return FindByPath(path, false); }

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    // A name registered again gets the new builder but keeps its build index, so indexes already
    // handed out stay right.
    for (auto& entry : buildList_)
        if (entry.name == name) {
            entry.builder = std::move(builder);
            return;
        }
    buildList_.push_back({std::move(name), std::move(builder)});
}

// The index is the place in registration order, from 0; -1 means the name is unknown.
int Engine::SceneBuildIndex(std::string_view name) const {
    for (size_t i = 0; i < buildList_.size(); ++i)
        if (buildList_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Engine::LoadScene(std::string_view name, std::string* error) {
    const int index = SceneBuildIndex(name);
    if (index < 0) {
        const std::string why = name.empty() ? "no scene name given" : "'" + std::string(name) + "' is not in the build list";
        if (error) *error = why;
        Log::Warning("Scene load refused: " + why);
        return false;
    }
    return LoadScene(index, error);
}

bool Engine::LoadScene(int buildIndex, std::string* error) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        const std::string why = "build index " + std::to_string(buildIndex) + " is out of range";
        if (error) *error = why;
        Log::Warning("Scene load refused: " + why);
        return false;
    }
    // No operation and no frames to wait: AdvanceLoads switches as soon as this entry reaches the
    // front of the queue.
    loads_.push_back({buildIndex, nullptr, 0});
    // Outside a frame (start-up, tests) the switch happens at once.
    if (!inStep_) AdvanceLoads();
    return true;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    const int index = SceneBuildIndex(name);
    if (index < 0) {
        // A refused load still returns an operation, already done and marked failed, so a caller
        // polling isDone does not wait forever.
        op->failed = true;
        op->isDone = true;
        op->error = name.empty() ? "no scene name given" : "'" + std::string(name) + "' is not in the build list";
        Log::Warning("Scene load refused: " + op->error);
        return op;
    }
    loads_.push_back({index, op, asyncLoadFrames_});
    return op;
}

void Engine::AdvanceLoads() {
    // A plain load switches at the end of the frame that asked for it; a background load reaches
    // 0.9 over a few frames, then waits until activation is allowed.
    while (!loads_.empty()) {
        // Loads finish in the order they were asked for. A background load that waits for
        // activation holds back those behind it.
        PendingLoad& load = loads_.front();
        if (load.operation) {
            if (load.framesLeft > 0) {
                --load.framesLeft;
                // With asyncLoadFrames_ at 3 the progress goes 0.3, 0.6, 0.9. On the frame that
                // reaches 0.9 the switch follows at once if activation is allowed.
                load.operation->progress =
                    0.9f * (1.0f - static_cast<float>(load.framesLeft) / static_cast<float>(asyncLoadFrames_));
            }
            if (load.framesLeft > 0 || !load.operation->allowSceneActivation) return;
        }
        // Copied and popped before the switch: pop_front ends the reference, and a scene builder
        // may itself ask for a load, which must not find this entry again.
        PendingLoad done = load;
        loads_.pop_front();
        SwitchScene(done.buildIndex);
        if (done.operation) {
            done.operation->progress = 1;
            done.operation->isDone = true;
        }
    }
}

// Replaces the active scene: the old objects are destroyed, queued destructions drained, and the
// new scene built. The persistent scene keeps its objects, except those that were queued for
// destruction.
void Engine::SwitchScene(int buildIndex) {
    if (activeScene_) {
        while (activeScene_->rootCount() > 0) DestroyObjectNow(activeScene_->GetRoot(activeScene_->rootCount() - 1));
        activeScene_.reset();
    }
    // Anything the old scene left queued goes with it.
    RunDeferredDestroys();
    const SceneEntry& entry = buildList_[static_cast<size_t>(buildIndex)];
    activeScene_ = std::make_unique<Scene>(entry.name, buildIndex);
    framesToTrim_ = kTrimFrames;
    // Outside a frame (start-up, tests) whoever loads it decides when it is drawn.
    sceneAwaitsStart_ = inStep_;
    // Made after the new scene is active, so created objects land in it, and closed on return, so
    // Awake and OnEnable run when the whole scene is built. Start waits for the next RunStarts.
    ConstructionScope scope(*this);
    if (entry.builder) entry.builder(*activeScene_);
}

Scene& Engine::persistentScene() {
    // Made on first need. The index -1 lies outside the build list, so no load can name it.
    if (!persistentScene_) persistentScene_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    return *persistentScene_;
}

// Moves the whole tree the object belongs to, because a scene owns its roots. No lifecycle hooks
// are called for the move.
void Engine::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    while (object->parent_) object = object->parent_;
    Scene& keep = persistentScene();
    if (object->scene_ == &keep) return;
    std::unique_ptr<GameObject> holder;
    object->DetachChild(object, holder);
    if (!holder) return;
    keep.roots_.push_back(std::move(holder));
    // Each object stores its scene, so the change has to reach all descendants. The lambda gets
    // itself as a parameter in order to recurse.
    auto setScene = [&keep](GameObject* o, auto& self) -> void {
        o->scene_ = &keep;
        for (auto& c : o->children_) self(c.get(), self);
    };
    setScene(object, setScene);
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component* host, Routine routine, std::string name) {
    if (!routine) return {};
    if (!host || host->pendingDestroy_ || !host->gameObject_ || !host->gameObject_->activeInHierarchy_) {
        Log::Warning("Routine " + (name.empty() ? std::string("(unnamed)") : "'" + name + "'") +
                     " not started: its object is inactive or gone");
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    // The coroutine frame passes from the Routine to the state, and FinishRoutine destroys it. The
    // promise holds a bare pointer back, so the state must outlive the frame.
    Routine::Handle h = routine.Release();
    h.promise().state = state.get();
    state->handle = h;
    state->host = Ref<Component>(host);
    state->name = std::move(name);
    // This list owns the state; the host's own list holds it weakly and is pruned here of finished
    // entries.
    routines_.push_back(state);
    std::erase_if(host->routines_, [](const std::weak_ptr<RoutineState>& w) {
        auto s = w.lock();
        return !s || s->done;
    });
    host->routines_.push_back(state);
    // The first step runs inside the call, so the returned handle may belong to a routine that has
    // already finished.
    ResumeRoutine(state);
    return RoutineHandle(state);
}

void Engine::ResumeRoutine(const std::shared_ptr<RoutineState>& state) {
    // The running test keeps a routine from being resumed from within its own step.
    if (state->done || state->stopped || state->running || !state->handle) return;
    state->running = true;
    state->wait = WaitKind::None;
    state->handle.resume();
    state->running = false;
    // A routine stopped during its step could not be destroyed while it ran, so that is made good
    // here.
    if (state->stopped || state->handle.done()) FinishRoutine(state);
}

void Engine::FinishRoutine(const std::shared_ptr<RoutineState>& state) {
    if (state->done) return;
    state->done = true;
    if (state->handle) {
        // Destroying the frame runs the destructors of the routine's local variables, also when it
        // was stopped halfway.
        state->handle.destroy();
        state->handle = {};
    }
    if (state->ownsAwaited && state->awaited) StopRoutine(state->awaited);
    state->awaited.reset();
    // Whoever waits for this routine goes on at once, as a nested step would.
    auto waiters = std::move(state->waiters);
    for (auto& weak : waiters) {
        auto w = weak.lock();
        // A waiter may have ended or moved on to another wait since it signed up, so it must still
        // be waiting for this very routine.
        if (!w || w->done || w->stopped || w->wait != WaitKind::Routine || w->awaited != state) continue;
        Component* host = w->host.get();
        if (!host || !host->gameObject_->activeInHierarchy_) continue;
        w->awaited.reset();
        ResumeRoutine(w);
    }
}

void Engine::StopRoutine(const std::shared_ptr<RoutineState>& state) {
    if (!state || state->done || state->stopped) return;
    // Set before the nested routine is stopped: that one's end would otherwise resume this routine
    // as its waiter.
    state->stopped = true;
    if (state->ownsAwaited && state->awaited) StopRoutine(state->awaited);
    // A routine that stops itself is ended when its step returns.
    if (!state->running) FinishRoutine(state);
}

void Engine::StopRoutinesOf(Component* host, std::string_view name, bool all) {
    if (host->routines_.empty()) return;
    // The name counts only when `all` is false.
    auto list = host->routines_;  // stopping may start or end others
    for (auto& weak : list) {
        auto s = weak.lock();
        if (s && (all || s->name == name)) StopRoutine(s);
    }
}

bool Engine::WaitSatisfied(const RoutineState& s) const {
    switch (s.wait) {
        case WaitKind::None: return true;
        case WaitKind::GameSeconds: return time_.time >= s.until;
        case WaitKind::RealSeconds: return time_.realtimeSinceStartup >= s.until;
        // A routine suspended in Update of frame 7 is looked at again by RunRoutines in frame 7; 7
        // > 7 is false, so it goes on in frame 8.
        case WaitKind::NextFrame: return time_.frameCount > s.suspendFrame;
        // Left to RunEndOfFrameRoutines, which resumes these without asking here.
        case WaitKind::EndOfFrame: return false;
        case WaitKind::Condition:
            if (time_.frameCount <= s.suspendFrame) return false;
            try {
                return !s.condition || s.condition();
            } catch (const std::exception& e) {
                Log::Error(std::string("Exception in a routine's wait condition: ") + e.what());
                // A condition that throws counts as met, so the routine goes on instead of
                // throwing again each frame.
                return true;
            }
        case WaitKind::Routine: return !s.awaited || s.awaited->done;
    }
    return false;
}

void Engine::RunRoutines() {
    // Routines started during this pass ran their first step already; they go on next frame.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, because a resumed routine may start others and make the list move. Entries are
        // not erased before SweepRoutines, so the indexes hold.
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->done || s->stopped || s->running) continue;
        Component* host = s->host.get();
        if (!host || !host->gameObject_->activeInHierarchy_) {
            StopRoutine(s);
            continue;
        }
        if (WaitSatisfied(*s)) ResumeRoutine(s);
    }
}

void Engine::RunEndOfFrameRoutines() {
    // Gathered first, so a routine that waits for the end of frame again goes on in the next
    // frame, not in this pass.
    std::vector<std::shared_ptr<RoutineState>> due;
    for (const auto& s : routines_)
        if (!s->done && !s->stopped && s->wait == WaitKind::EndOfFrame) due.push_back(s);
    for (const auto& s : due) {
        // An earlier routine in this pass may have stopped or resumed this one.
        if (s->done || s->stopped || s->wait != WaitKind::EndOfFrame) continue;
        Component* host = s->host.get();
        if (!host || !host->gameObject_->activeInHierarchy_) {
            StopRoutine(s);
            continue;
        }
        ResumeRoutine(s);
    }
}

void Engine::SweepRoutines() {
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

// ---------------------------------------------------------------- delayed calls

void Engine::AddInvoke(Component* target, std::string_view name, float delay, float repeat) {
    // An unknown name is reported when the call is scheduled, not when it falls due.
    if (!target->HasMethod(name)) {
        Log::Error("Invoke: '" + target->name() + "' has no method '" + std::string(name) + "'");
        return;
    }
    // A negative delay counts as zero. Scheduled in Update with no delay, the call still runs in
    // this frame, since RunInvokes comes later.
    invokes_.push_back({Ref<Component>(target), std::string(name), time_.time + std::max(0.0f, delay), repeat, false});
}

void Engine::CancelInvokes(const Component* target, std::string_view name, bool all) {
    // Entries are just marked, because this may be called from a method that RunInvokes is
    // running.
    for (auto& e : invokes_)
        if (e.target.get() == target && (all || e.name == name)) e.cancelled = true;
}

bool Engine::HasInvoke(const Component* target, std::string_view name) const {
    for (const auto& e : invokes_)
        if (!e.cancelled && e.target.get() == target && e.name == name) return true;
    return false;
}

void Engine::RunInvokes() {
    // Calls added by the methods run below lie beyond this count and wait for the next frame.
    const size_t count = invokes_.size();
    for (size_t i = 0; i < count; ++i) {
        if (invokes_[i].cancelled) continue;
        Component* target = invokes_[i].target.get();
        if (!target || target->pendingDestroy_) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (time_.time < invokes_[i].due) continue;
        const std::string name = invokes_[i].name;  // the call may add invokes and move the list
        if (invokes_[i].repeat < 0)
            invokes_[i].cancelled = true;
        else
            invokes_[i].due += std::max(invokes_[i].repeat, 1e-4f);
        target->CallMethod(name);
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });

    for (auto& d : delayedDestroys_)
        if (d.object && time_.time >= d.due) {
            // Queues the object without delay, so the same frame's RunDeferredDestroys takes it.
            Destroy(d.object.get());
            d.object = nullptr;
        }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.object; });
}

// ---------------------------------------------------------------- application

void Engine::ForEachComponent(const std::function<void(Component*)>& fn) {
    // All components are gathered before the first call, since `fn` may destroy or create objects.
    // Inactive ones are included; callers filter them.
    std::vector<Ref<Component>> all;
    auto gather = [&all](GameObject* o) {
        for (const auto& c : o->components_)
            if (!IsTransform(c.get())) all.emplace_back(c.get());
        return false;
    };
    for (Scene* scene : loadedScenes())
        for (const auto& root : scene->roots()) VisitDepthFirst(root.get(), gather);
    for (const auto& ref : all)
        if (Component* c = ref.get()) fn(c);
}

void Engine::ApplicationPause(bool paused) {
    ForEachComponent([paused](Component* c) {
        if (c->awakened_ && c->isActiveAndEnabled())
            Guarded(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
    });
}

// Delivers the hook and nothing more; the objects stay until the engine's destructor.
void Engine::ApplicationQuit() {
    ForEachComponent([](Component* c) {
        if (c->awakened_ && c->isActiveAndEnabled())
            Guarded(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    });
}

}  // namespace engine

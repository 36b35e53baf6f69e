#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ClassTable.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class Component;
class GameObject;

// A template: a named builder of an object tree. Instantiating runs the builder on a new root
// that carries the template's name.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
    // The root's transform kind; empty for a plain transform (UI templates give a rect transform).
    std::function<std::unique_ptr<Transform>()> makeTransform = {};
};
using TemplateRef = std::shared_ptr<const Template>;

// Points in the frame where other engine services hook in (animation, physics, web requests,
// plug-in messages). Callbacks of a phase run in registration order.
enum class FramePhase {
    BeginFrame,    // after the input snapshot, before queued messages are delivered
    AfterUpdate,   // after routines and delayed calls: animators, physics
    AfterLate,     // after LateUpdate, before end-of-frame waits
    EndFrame,      // after deferred destroys and the scene switch
};

// The engine: the loop, the scenes, the component lifecycle, routines, delayed calls, messages.
// One engine runs at a time; game code reaches it through Engine::Current().
class Engine {
public:
    Engine();
    // With the services the host lends it for its whole life (PlatformServices), which it owns:
    // they stand once the engine does and end around its scenes (EngineServices).
    explicit Engine(std::unique_ptr<EngineServices> services);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // One frame. realDeltaSeconds is the real time the frame took; game time advances by it
    // times the time scale.
    void Step(double realDeltaSeconds);

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    // Takes a first snapshot at once, so that what reads the screen while the first scene is
    // built (before any frame) sees the real size and density.
    void SetInputBackend(InputBackend* backend);

    int AddFrameCallback(FramePhase phase, std::function<void()> callback);
    void RemoveFrameCallback(int id);

    // ---- Scenes
    // The build list: a scene's index is its place in registration order.
    void RegisterScene(std::string name, SceneBuilder builder);
    int SceneBuildIndex(std::string_view name) const;  // -1 when not in the build list
    // Replaces the loaded scene at the end of this frame. False (with the reason) for a name
    // not in the build list.
    bool LoadScene(std::string_view name, std::string* error = nullptr);
    bool LoadScene(int buildIndex, std::string* error = nullptr);
    // Loads in the background over a few frames; activation waits for allowSceneActivation.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Frames a background load takes before it reaches 0.9.
    void SetAsyncLoadFrames(int frames) { asyncLoadFrames_ = frames < 1 ? 1 : frames; }
    Scene* activeScene() const { return activeScene_.get(); }
    // True from a scene switch inside a frame until the next frame's Start pass: the new scene's components
    // have not started yet (a Start often hides or lays out what the builder made), so a
    // picture of it now would show what no player should see, at a high cost.
    bool sceneAwaitsStart() const { return sceneAwaitsStart_; }
    // The scene that keeps objects across loads, made on first use.
    Scene& persistentScene();
    // Loaded scenes in load order: the persistent one (if any) first, then the active one.
    std::vector<Scene*> loadedScenes() const;
    // Keeps a root object (and its tree) alive across scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // ---- Objects
    // A new root object in the active scene (or the persistent one when no scene is loaded).
    template <class TransformT = Transform>
    GameObject* CreateObject(std::string name) {
        return CreateObjectWith(std::move(name), std::make_unique<TransformT>());
    }
    GameObject* CreateObjectWith(std::string name, std::unique_ptr<Transform> transform);
    // Builds a copy of a template as the last child of parent (or a root of the active scene).
    GameObject* Instantiate(const Template& tmpl, GameObject* parent = nullptr);
    GameObject* Instantiate(const Template& tmpl, Vector3 position, GameObject* parent = nullptr);

    // Destroy at the end of this frame (lookups still find the object until then), after a delay
    // of game time, or at once.
    void Destroy(GameObject* object, float delaySeconds = 0);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);

    // Global find by slash path: active objects only, the path matched at any depth.
    GameObject* Find(std::string_view path) const;
    // Every object of that name (or path), active or not, in hierarchy order.
    GameObject* FindIncludingInactive(std::string_view path) const;

    // First component of type T on an active object, scenes in load order, depth first.
    template <class T>
    T* FindFirst() const;
    // Every component of type T, scenes in load order, depth first; objects waiting for their
    // deferred destroy included.
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const;

    // ---- Messages by name
    // Queues (object, method, text); delivered at the start of the next frame, in arrival order,
    // to every component of the first object of that name (inactive ones too).
    void PostMessage(std::string objectName, std::string method, std::string text);
    size_t pendingMessageCount() const { return messages_.size(); }

    // ---- Application
    void ApplicationPause(bool paused);
    void ApplicationQuit();
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // For benchmarks and diagnostics.
    size_t routineCount() const { return routines_.size(); }
    size_t invokeCount() const { return invokes_.size(); }

private:
    friend class Component;
    friend class GameObject;
    friend class Scene;
    friend class ConstructionScope;

    struct InvokeEntry {
        Ref<Component> target;
        std::string name;
        double due = 0;
        float repeat = -1;  // < 0: once
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        double due = 0;
    };
    struct PendingLoad {
        int buildIndex = -1;
        std::shared_ptr<AsyncOperation> operation;  // null for a plain load
        int framesLeft = 0;
    };
    struct Message {
        std::string object, method, text;
    };
    struct FrameCallback {
        int id;
        FramePhase phase;
        std::function<void()> callback;
    };

    // Lifecycle plumbing used by GameObject and Component.
    void BeginConstruction() { ++constructionDepth_; }
    void EndConstruction();
    void RegisterComponent(Component* component);
    void UnregisterComponent(Component* component);
    void ActivateTree(GameObject* object);    // Awake/OnEnable for what became active
    void DeactivateTree(GameObject* object);  // OnDisable, routines end
    void AwakeComponent(Component* component);
    void EnableComponent(Component* component);
    void DisableComponent(Component* component);
    void DestroyObjectNow(GameObject* object);
    void RunDestroyCallbacks(GameObject* object);

    // Routines.
    RoutineHandle StartRoutine(Component* host, Routine routine, std::string name);
    void ResumeRoutine(const std::shared_ptr<RoutineState>& state);
    void FinishRoutine(const std::shared_ptr<RoutineState>& state);
    void StopRoutine(const std::shared_ptr<RoutineState>& state);
    void StopRoutinesOf(Component* host, std::string_view name, bool all);
    bool WaitSatisfied(const RoutineState& state) const;
    void RunRoutines();
    void RunEndOfFrameRoutines();
    void SweepRoutines();

    // Delayed calls.
    void AddInvoke(Component* target, std::string_view name, float delay, float repeat);
    void CancelInvokes(const Component* target, std::string_view name, bool all);
    bool HasInvoke(const Component* target, std::string_view name) const;
    void RunInvokes();

    void RunPhase(FramePhase phase);
    void DeliverMessages();
    void RunStarts();
    void MergeNewComponents();
    void RunUpdates(bool late);
    void RunDeferredDestroys();
    void AdvanceLoads();
    void SwitchScene(int buildIndex);
    void ForEachComponent(const std::function<void(Component*)>& fn);
    GameObject* FindByPath(std::string_view path, bool activeOnly) const;

    template <class F>
    static bool VisitDepthFirst(GameObject* object, F& visit);

    std::unique_ptr<EngineServices> services_;
    TimeState time_;
    Input input_;
    InputBackend* inputBackend_ = nullptr;
    Random random_;

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<SceneEntry> buildList_;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    std::deque<PendingLoad> loads_;
    int asyncLoadFrames_ = 3;

    int constructionDepth_ = 0;
    std::vector<Ref<Component>> pendingAwake_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Component*> updateList_;   // sorted by (executionOrder, sequence); null = removed
    std::vector<Component*> newComponents_;
    bool updateListHoles_ = false;
    uint64_t nextSequence_ = 1;

    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<InvokeEntry> invokes_;
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::deque<Message> messages_;
    std::vector<FrameCallback> frameCallbacks_;
    int nextCallbackId_ = 1;
    bool quitRequested_ = false;
    bool inStep_ = false;
    bool sceneAwaitsStart_ = false;
    // Frames until the memory a switched-away scene freed is handed back (0: nothing to do).
    int framesToTrim_ = 0;
};

// Groups object creation so that every component made inside wakes up only when the whole group
// is built, in creation order: scene builders and templates run inside one.
class ConstructionScope {
public:
    explicit ConstructionScope(Engine& engine) : engine_(engine) { engine_.BeginConstruction(); }
    ~ConstructionScope() { engine_.EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

private:
    Engine& engine_;
};

template <class F>
bool Engine::VisitDepthFirst(GameObject* object, F& visit) {
    if (visit(object)) return true;
    for (int i = 0; i < object->childCount(); ++i)
        if (VisitDepthFirst(object->GetChild(i), visit)) return true;
    return false;
}

template <class T>
T* Engine::FindFirst() const {
    T* found = nullptr;
    auto visit = [&found](GameObject* o) {
        if (!o->activeInHierarchy()) return false;
        found = o->GetComponent<T>();
        return found != nullptr;
    };
    for (Scene* scene : loadedScenes())
        for (const auto& root : scene->roots())
            if (VisitDepthFirst(root.get(), visit)) return found;
    return nullptr;
}

template <class T>
std::vector<T*> Engine::FindAll(bool includeInactive) const {
    std::vector<T*> out;
    for (Scene* scene : loadedScenes())
        for (const auto& root : scene->roots()) root->GetComponentsInChildren<T>(out, includeInactive);
    return out;
}

}  // namespace engine

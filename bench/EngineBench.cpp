// Cost of one engine frame: the core's own share of the 16.7 ms a frame has at 60 fps.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

using namespace engine;

// Gives every object a little work each frame in Update, and adds a coroutine and a repeating call
// on those BuildScene picks.
class Spinner : public Component {
public:
    ENGINE_CLASS_TABLE()
    float angle = 0;
    int calls = 0;
    void Tick() { ++calls; }
    // Uses both kinds of wait: at 1/60 s a step, 0.05 s is about three frames, then one more frame
    // passes before the next round. It never finishes, so a started routine stays live while
    // frames are timed.
    Routine Wander() {
        while (true) {
            co_await WaitForSeconds{0.05f};
            angle += 1;
            co_await NextFrame{};
        }
    }

protected:
    void Update() override { angle += Time::deltaTime(); }
};

// BuildScene starts the routine and the repeating call by these names, so the strings here and
// there must match.
const ClassTable& Spinner::StaticTable() {
    static const auto table = ClassTable::Extending(Component::StaticTable())
                                  .Method("Tick", &Spinner::Tick)
                                  .Coroutine("Wander", &Spinner::Wander);
    return table;
}

void BuildScene(Scene& scene, int objects, int routines) {
    std::vector<Spinner*> spinners;
    const int perGroup = 50;
    GameObject* group = nullptr;
    for (int i = 0; i < objects; ++i) {
        // Index 0 is a multiple of 50, so a group exists before its first child is made; 300
        // objects give 6 groups.
        if (i % perGroup == 0) group = scene.CreateObject("Group" + std::to_string(i / perGroup));
        GameObject* o = group->CreateChild("Object" + std::to_string(i));
        spinners.push_back(o->AddComponent<Spinner>());
    }
    // Routines and delayed calls start once the scene is awake.
    auto* starter = scene.CreateObject("Starter")->AddComponent<Spinner>();
    (void)starter;
    // The second bound keeps the index inside the spinners when more routines than objects are
    // asked for.
    for (int i = 0; i < routines && i < objects; ++i) {
        spinners[static_cast<size_t>(i)]->StartCoroutine("Wander");
        spinners[static_cast<size_t>(i)]->InvokeRepeating("Tick", 0.1f, 0.25f);
    }
}

void StepScene(benchmark::State& state) {
    Log::SetEnabled(false);
    const int objects = static_cast<int>(state.range(0));
    const int routines = static_cast<int>(state.range(1));
    {
        // The inner scope destroys the engine before logging is turned back on.
        Engine engine;
        engine.RegisterScene("Bench", [&](Scene& s) { BuildScene(s, objects, routines); });
        engine.LoadScene("Bench");
        // One step runs untimed, so its one-off work stays out of the figures.
        engine.Step(1.0 / 60.0);
        for (auto _ : state) engine.Step(1.0 / 60.0);
        state.counters["routines"] = static_cast<double>(engine.routineCount());
        state.counters["invokes"] = static_cast<double>(engine.invokeCount());
    }
    Log::SetEnabled(true);
}

}  // namespace

// Each pair is objects, then routines.
BENCHMARK(StepScene)->Args({5000, 1000})->Args({300, 60})->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

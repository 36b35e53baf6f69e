/*
 * Logs component lifecycle calls into one process-wide journal, so a test can compare the exact
 * order of calls across several objects. The hooks append the object's name plus the hook, while
 * plain counters record what would be too noisy to log, such as repeated updates. Tests inject
 * behaviour through the two callbacks and reach the plain methods by string through the class
 * table. The journal outlives any single world, so a test has to clear it before it builds its
 * scene.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace core_tests {

// Writes every lifecycle call into a shared journal as "<object>.<Hook>".
class Journal {
public:
    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }
    static void Clear() { lines().clear(); }
    static void Add(std::string s) { lines().push_back(std::move(s)); }
};

class Recorder : public engine::Component {
public:
    ENGINE_CLASS_TABLE()
    int updates = 0;
    int lateUpdates = 0;
    int pings = 0;
    std::string lastText;
    int lastInt = 0;
    std::function<void(Recorder&)> onStart;
    std::function<void(Recorder&)> onUpdate;

    void Ping() { ++pings; Journal::Add(name() + ".Ping"); }
    void TakeText(const std::string& t) { lastText = t; Journal::Add(name() + ".TakeText:" + t); }
    void TakeInt(int v) { lastInt = v; }

protected:
    void Awake() override { Journal::Add(name() + ".Awake"); }
    void OnEnable() override { Journal::Add(name() + ".OnEnable"); }
    void OnDisable() override { Journal::Add(name() + ".OnDisable"); }
    void Start() override {
        Journal::Add(name() + ".Start");
        // Runs after the journal entry, so whatever the callback creates is logged after this
        // object's Start.
        if (onStart) onStart(*this);
    }
    void Update() override {
        ++updates;
        // Later updates are only counted, which keeps exact journal comparisons short when a test
        // steps many frames.
        if (updates == 1) Journal::Add(name() + ".Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { ++lateUpdates; }
    void OnDestroy() override { Journal::Add(name() + ".OnDestroy"); }
    void OnApplicationPause(bool paused) override { Journal::Add(name() + (paused ? ".Paused" : ".Resumed")); }
};

inline const engine::ClassTable& Recorder::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Method("Ping", &Recorder::Ping)
                                  .Method("TakeText", &Recorder::TakeText)
                                  .Method("TakeInt", &Recorder::TakeInt);
    return table;
}

}  // namespace core_tests

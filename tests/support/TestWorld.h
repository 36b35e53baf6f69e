#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "platform/headless/input/ScriptedInput.h"

namespace testing_support {

struct LogLine {
    engine::LogLevel level;
    std::string text;
};

// A headless engine for one test: scenes from builder functions, frames stepped on the
// simulated clock, scripted input and plug-in messages, and the log captured. An error in the
// log that the test did not announce with ExpectError fails the test.
class TestWorld {
public:
    static constexpr double kFrame = 1.0 / 60.0;

    TestWorld();
    ~TestWorld();

    engine::Engine& engine() { return *engine_; }
    engine::ScriptedInput& input() { return input_; }

    // Registers a scene in the build list (in call order) and, for Build, loads it at once.
    void AddScene(std::string name, engine::SceneBuilder builder);
    engine::Scene& Build(engine::SceneBuilder builder, std::string name = "Test");
    void LoadScene(std::string_view name);

    void StepFrames(int frames, double dt = kFrame);
    // Steps whole frames until at least `seconds` of real time have passed.
    void StepSeconds(double seconds, double dt = kFrame);
    void Step(double dt = kFrame) { engine_->Step(dt); }

    void PostMessage(std::string object, std::string method, std::string text = {});
    void PressKey(engine::KeyCode key) { input_.PressKey(key); }

    const std::vector<LogLine>& log() const { return log_; }
    bool LogContains(std::string_view text) const;
    bool LogContains(engine::LogLevel level, std::string_view text) const;
    int CountLog(engine::LogLevel level) const;
    void ClearLog() { log_.clear(); }
    // Errors containing this text are part of the test, not a failure.
    void ExpectError(std::string text) { expectedErrors_.push_back(std::move(text)); }

private:
    std::unique_ptr<engine::Engine> engine_;
    engine::ScriptedInput input_;
    std::vector<LogLine> log_;
    std::vector<std::string> expectedErrors_;
    engine::Log::Sink previousSink_;
};

}  // namespace testing_support

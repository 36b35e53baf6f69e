/*
 * Gives a test its own engine, with scripted input and a captured log. The constructor redirects
 * the log into a list that the queries search, and the destructor turns unannounced errors left in
 * it into test failures.
 */
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace testing_support {

TestWorld::TestWorld() {
    engine::Log::SetEnabled(true);
    // Installed before the engine is created, so messages from its construction are captured too.
    previousSink_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
        log_.push_back({level, std::string(text)});
    });
    engine_ = std::make_unique<engine::Engine>();
    engine_->SetInputBackend(&input_);
}

TestWorld::~TestWorld() {
    // The engine goes first, while the sink still works, so errors logged during its shutdown are
    // judged as well. The old sink must return before this object dies, as the lambda holds its
    // address.
    engine_.reset();
    engine::Log::SetSink(std::move(previousSink_));
    engine::Log::SetEnabled(true);
    for (const LogLine& line : log_) {
        if (line.level != engine::LogLevel::Error) continue;
        bool expected = false;
        for (const auto& e : expectedErrors_) expected = expected || line.text.find(e) != std::string::npos;
        if (!expected) ADD_FAILURE() << "Unexpected error in the log: " << line.text;
    }
}

void TestWorld::AddScene(std::string name, engine::SceneBuilder builder) {
    engine_->RegisterScene(std::move(name), std::move(builder));
}

engine::Scene& TestWorld::Build(engine::SceneBuilder builder, std::string name) {
    // The name is copied here because the load below needs it again.
    engine_->RegisterScene(name, std::move(builder));
    engine_->LoadScene(name);
    return *engine_->activeScene();
}

void TestWorld::LoadScene(std::string_view name) { engine_->LoadScene(name); }

void TestWorld::StepFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) engine_->Step(dt);
}

void TestWorld::StepSeconds(double seconds, double dt) {
    // The small allowance absorbs rounding: 60 frames of 1/60 s may sum to just under 1, which
    // would otherwise cost a 61st step.
    const double end = engine_->time().realtimeSinceStartup + seconds - 1e-9;
    while (engine_->time().realtimeSinceStartup < end) engine_->Step(dt);
}

void TestWorld::PostMessage(std::string object, std::string method, std::string text) {
    engine_->PostMessage(std::move(object), std::move(method), std::move(text));
}

bool TestWorld::LogContains(std::string_view text) const {
    for (const auto& l : log_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

bool TestWorld::LogContains(engine::LogLevel level, std::string_view text) const {
    for (const auto& l : log_)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

int TestWorld::CountLog(engine::LogLevel level) const {
    int n = 0;
    for (const auto& l : log_) n += l.level == level;
    return n;
}

}  // namespace testing_support

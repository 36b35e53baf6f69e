#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/TriggerHandler2D.h"
#include "engine/physics/WorldPointerHandler.h"

namespace physics_tests {

// Lines like "Light enter Part" in arrival order, kept outside the scene so that reports to an
// object being destroyed still land somewhere the test can read.
using Journal = std::vector<std::string>;

// Writes every trigger and world-pointer report its object gets into a journal.
class Recorder : public engine::Component, public engine::TriggerHandler2D, public engine::WorldPointerHandler {
public:
    explicit Recorder(Journal* journal) : journal_(journal) {}

    void OnTriggerEnter2D(engine::BoxCollider2D& other) override { Note("enter", other); }
    void OnTriggerStay2D(engine::BoxCollider2D& other) override { Note("stay", other); }
    void OnTriggerExit2D(engine::BoxCollider2D& other) override { Note("exit", other); }

    void OnWorldPointerDown(const engine::WorldPointerEvent&) override { Note("down"); }
    void OnWorldPointerUp(const engine::WorldPointerEvent&) override { Note("up"); }
    void OnWorldPointerClick(const engine::WorldPointerEvent&) override { Note("click"); }

private:
    void Note(const char* what, const engine::BoxCollider2D& other) {
        journal_->push_back(name() + " " + what + " " + other.gameObject()->name());
    }
    void Note(const char* what) { journal_->push_back(name() + " " + what); }

    Journal* journal_;
};

// Lines of a journal that start with a prefix ("Light ").
inline Journal Lines(const Journal& journal, const std::string& prefix) {
    Journal out;
    for (const auto& line : journal)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

}  // namespace physics_tests

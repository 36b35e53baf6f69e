/*
 * Keeps a process-wide map from names to controllers; registering a name again replaces its entry,
 * and an unknown name gives null.
 */
#include "engine/setup/AnimatorControllers.h"

#include <map>

namespace engine {
namespace {

// std::less<> lets Find search by string_view without building a string.
std::map<std::string, ControllerRef, std::less<>>& Library() {
    static std::map<std::string, ControllerRef, std::less<>> library;
    return library;
}

}  // namespace

void AnimatorControllers::Register(std::string name, ControllerRef controller) {
    Library()[std::move(name)] = std::move(controller);
}

ControllerRef AnimatorControllers::Find(std::string_view name) {
    auto it = Library().find(name);
    return it == Library().end() ? nullptr : it->second;
}

}  // namespace engine

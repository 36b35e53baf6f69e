/*
 * Keeps one program-wide list of layer names in which a name's index is its sorting value. Callers
 * hold plain integers, so a later Define can change which layer a stored value means.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A function-local static is built on first use, so it is ready even for calls made during static
// initialisation.
std::vector<std::string>& List() {
    static std::vector<std::string> list{"Default"};
    return list;
}

}  // namespace

void SortingLayer::Define(std::vector<std::string> bottomToTop) {
    if (std::find(bottomToTop.begin(), bottomToTop.end(), "Default") == bottomToTop.end())
        bottomToTop.insert(bottomToTop.begin(), "Default");
    List() = std::move(bottomToTop);
}

const std::vector<std::string>& SortingLayer::names() { return List(); }

int SortingLayer::ValueOf(std::string_view name) {
    const auto& list = List();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return static_cast<int>(i);
    Log::Warning("Unknown sorting layer '" + std::string(name) + "'; drawing in Default");
    // Recurses once at most: the list holds "Default" from the start and Define keeps it there.
    return ValueOf("Default");
}

std::string SortingLayer::NameOf(int value) {
    const auto& list = List();
    if (value < 0 || value >= static_cast<int>(list.size())) return "Default";
    return list[static_cast<size_t>(value)];
}

}  // namespace engine

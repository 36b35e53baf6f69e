#pragma once

#include <cstdint>

namespace engine {

// Counts changes to the shape of the object trees, in every engine: objects made and objects
// moved under another parent. Whatever keeps a placement relative to the parent (interface
// layout) needs a whole pass only after the count has moved.
uint64_t HierarchyChanges();

}  // namespace engine

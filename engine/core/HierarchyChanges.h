#pragma once

#include <cstdint>

namespace engine {

// Counts changes to the shape of the object trees, in every engine: objects made and objects
// moved under another parent. Whatever keeps a placement relative to the parent (interface
// layout) needs a whole pass only after the count has moved.
uint64_t HierarchyChanges();

// Counts changes to what the interface's layout groups read, in every engine: an element's
// anchors, pivot, place or size, an object switched on or off, moved among its siblings or taken
// away, a component added or switched on or off, a layout setting. Nothing a group reads changes
// without moving this count or the one above, so a group lays out again only after one moved.
uint64_t LayoutChanges();
void NoteLayoutChange();

}  // namespace engine

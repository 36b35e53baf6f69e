#pragma once

namespace engine {

// Joins the presentation modules that cannot see each other: the animator's property setters for
// transforms, graphics, renderers and cameras; the picture loader's component types; canvas-group
// fading; and the UI blocking taps on world colliders. Call once at start (the app and the tests
// that need it do); calling again changes nothing.
void InstallEngineTypes();

}  // namespace engine

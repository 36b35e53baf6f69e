#pragma once

namespace game {

// Teaches the picture loader the play's component types ("ObjectProperties", "ObjectSound",
// "WaterScript", "ParticleSystemScaler", "Colorizer"; fields in docs/level-pictures.md) and puts
// the play's animator controllers ("HiddenObject", "HiddenObjectSlot") into the engine's
// library. Call once at start, after engine::InstallEngineTypes(); calling again changes
// nothing.
void RegisterPlayTypes();

}  // namespace game

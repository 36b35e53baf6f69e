/*
 * Supplies the picture loader with one factory per component type and then registers the animator
 * controllers. Each factory adds its component to the object being loaded, copies the record's
 * fields into it with a default for each missing one, and reports success with true. The
 * registered names are the keys a picture's records are matched by, so renaming one breaks the
 * pictures that use it.
 */
#include "game/play/PlayTypes.h"

#include "engine/core/GameObject.h"
#include "engine/prefab/Prefab.h"
#include "engine/setup/PictureFiles.h"
#include "game/play/Colorizer.h"
#include "game/play/ObjectProperties.h"
#include "game/play/ObjectSound.h"
#include "game/play/ParticleSystemScaler.h"
#include "game/play/PlayAnimatorControllers.h"
#include "game/play/WaterScript.h"

namespace game {
namespace {

namespace f = engine::prefab_fields;
using engine::GameObject;
using engine::PictureFiles;
using engine::PrefabComponent;
using engine::PrefabContext;

void RegisterComponentTypes() {
    // Every field is read before the object wakes, so creation sees them all.
    engine::PrefabRegistry::Register("ObjectProperties", [](GameObject& o, const PrefabComponent& c, PrefabContext& ctx) {
        auto* p = o.AddComponent<ObjectProperties>();
        // A record without a name takes the name of its object.
        p->objectName = f::Text(c, "objectName").value_or(o.name());
        // -1 marks a missing index, since 0 could be a real one.
        p->translationIndex = f::Int(c, "translationIndex").value_or(-1);
        // The sprite comes from two fields, the picture and the rectangle within it; it and the
        // clips are loaded through the context, which the factories without files leave unnamed.
        p->objectSprite = PictureFiles::LoadSprite(ctx, c, "objectSprite", "objectSpriteRect");
        p->isSilhouette = f::Bool(c, "isSilhouette").value_or(false);
        p->soundIdle = PictureFiles::LoadClip(ctx, c, "soundIdle");
        p->soundClick = PictureFiles::LoadClip(ctx, c, "soundClick");
        p->idleSoundPlayTimeDelay = f::Float(c, "idleSoundPlayTimeDelay").value_or(0.0f);
        return true;
    });
    engine::PrefabRegistry::Register("ObjectSound", [](GameObject& o, const PrefabComponent& c, PrefabContext&) {
        auto* s = o.AddComponent<ObjectSound>();
        s->timeDelay = f::Float(c, "timeDelay").value_or(0.0f);
        s->playOnAwake = f::Bool(c, "playOnAwake").value_or(false);
        return true;
    });
    engine::PrefabRegistry::Register("WaterScript", [](GameObject& o, const PrefabComponent& c, PrefabContext&) {
        auto* w = o.AddComponent<WaterScript>();
        // A missing speed leaves the water still on that axis, because the offset then never moves
        // from 0.
        w->WaveSpeedX = f::Float(c, "WaveSpeedX").value_or(0.0f);
        w->WaveSpeedY = f::Float(c, "WaveSpeedY").value_or(0.0f);
        return true;
    });
    engine::PrefabRegistry::Register("ParticleSystemScaler", [](GameObject& o, const PrefabComponent& c, PrefabContext&) {
        auto* s = o.AddComponent<ParticleSystemScaler>();
        // The neutral default is 1 here, not 0, as this is a scale.
        s->particlesScale = f::Float(c, "particlesScale").value_or(1.0f);
        return true;
    });
    engine::PrefabRegistry::Register("Colorizer", [](GameObject& o, const PrefabComponent&, PrefabContext&) {
        o.AddComponent<Colorizer>();
        return true;
    });
}

}  // namespace

void RegisterPlayTypes() {
    static bool registered = false;
    if (registered) return;
    // Set before the work, so a call made during registration returns at once as well.
    registered = true;
    RegisterComponentTypes();
    PlayAnimatorControllers::Register();
}

}  // namespace game

/*
 * Fills the engine's registries so that data can drive components by name. One part registers
 * setters that animation tracks call with a float or a text; the other registers makers that add a
 * component to an object and set it up from the fields of its picture data. InstallEngineTypes
 * runs both once, along with the sorting layers and the hooks between modules. Sprites named by
 * tracks come from built-in resources, while those in picture data are loaded through PictureFiles
 * from the picture's own assets.
 */
#include "engine/setup/EngineSetup.h"

#include <map>

#include "engine/animation/AnimatedProperty.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/WorldPointerInput.h"
#include "engine/prefab/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RectTransform.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/setup/AnimatorControllers.h"
#include "engine/setup/PictureFiles.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

namespace f = prefab_fields;

// ---- animated properties

template <class C>
void RegisterColour(std::string_view type) {
    // The order must match the parts array in the setter, since the same index picks the channel
    // name here and the colour member there.
    const std::string_view channels[] = {animated::kColorR, animated::kColorG, animated::kColorB, animated::kColorA};
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value because the setter runs long after this loop has ended.
        AnimatedProperty::RegisterFloat<C>(type, channels[i], [i](C& c, float v) {
            // Each channel arrives on its own; the others keep their values.
            Color col = c.color();
            // These pointers lead into the local copy, so nothing changes on the component until
            // SetColor. With i = 3 and v = 0.5, a colour of (1, 0, 0, 1) becomes (1, 0, 0, 0.5).
            float* parts[4] = {&col.r, &col.g, &col.b, &col.a};
            *parts[i] = v;
            c.SetColor(col);
        });
    }
}

// Sprites named by an animation track are built-in pictures, loaded once.
SpriteRef BuiltInSprite(const std::string& name) {
    // Lives as long as the process and holds a reference to each sprite, so a track switching
    // between pictures does not load them again.
    static std::map<std::string, SpriteRef> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    SpriteRef sprite;
    if (auto path = Resources::ResolvePath(name))
        if (auto texture = Texture::Load(*path)) sprite = Sprite::FromTexture(texture);
    // A failed load is stored as null as well, so a missing picture is looked up and reported
    // once, not at each keyframe.
    cache[name] = sprite;
    return sprite;
}

void RegisterAnimatedProperties() {
    // A track drives one axis at a time, so each of these setters reads the other axis back: at
    // (10, 20), an X value of 15 gives (15, 20). Separate X and Y tracks can therefore run
    // together without undoing each other.
    AnimatedProperty::RegisterFloat<RectTransform>(animated::kRectTransform, animated::kAnchoredPositionX,
                                                   [](RectTransform& r, float v) {
                                                       r.SetAnchoredPosition({v, r.anchoredPosition().y});
                                                   });
    AnimatedProperty::RegisterFloat<RectTransform>(animated::kRectTransform, animated::kAnchoredPositionY,
                                                   [](RectTransform& r, float v) {
                                                       r.SetAnchoredPosition({r.anchoredPosition().x, v});
                                                   });
    AnimatedProperty::RegisterFloat<RectTransform>(animated::kRectTransform, animated::kSizeX, [](RectTransform& r, float v) {
        r.SetSizeDelta({v, r.sizeDelta().y});
    });
    AnimatedProperty::RegisterFloat<RectTransform>(animated::kRectTransform, animated::kSizeY, [](RectTransform& r, float v) {
        r.SetSizeDelta({r.sizeDelta().x, v});
    });
    // The template needs only color() and SetColor(), which these three types share.
    RegisterColour<SpriteRenderer>(animated::kSpriteRenderer);
    RegisterColour<Image>(animated::kImage);
    RegisterColour<Text>(animated::kText);
    AnimatedProperty::RegisterFloat<Image>(animated::kImage, animated::kFillAmount,
                                           [](Image& i, float v) { i.SetFillAmount(v); });
    AnimatedProperty::RegisterFloat<Camera>(animated::kCamera, animated::kOrthographicSize,
                                            [](Camera& c, float v) { c.SetOrthographicSize(v); });
    // Sprite tracks carry a resource name instead of a number, hence RegisterText. If the picture
    // cannot be loaded, the component is given a null sprite.
    AnimatedProperty::RegisterText<Image>(animated::kImage, animated::kSprite,
                                          [](Image& i, const std::string& name) { i.SetSprite(BuiltInSprite(name)); });
    AnimatedProperty::RegisterText<SpriteRenderer>(animated::kSpriteRenderer, animated::kSprite,
                                                   [](SpriteRenderer& s, const std::string& name) {
                                                       s.SetSprite(BuiltInSprite(name));
                                                   });
}

// ---- picture data

void ApplySorting(SceneRenderer& r, const PrefabComponent& c) {
    // A field that is absent leaves the renderer's current layer or order alone.
    if (auto layer = f::Text(c, "sortingLayer")) r.SetSortingLayerName(*layer);
    if (auto order = f::Int(c, "order")) r.SetSortingOrder(*order);
}

// Each maker adds its component first and then applies the fields. A picture, sound or controller
// that cannot be found does not stop it: the component stays, without that asset, and the maker
// still returns true.
void RegisterPictureTypes() {
    PrefabRegistry::Register("SpriteRenderer", [](GameObject& o, const PrefabComponent& c, PrefabContext& ctx) {
        auto* r = o.AddComponent<SpriteRenderer>();
        r->SetSprite(PictureFiles::LoadSprite(ctx, c, "sprite", "spriteRect"));
        // Optional fields are set only when present, so the component's own defaults hold
        // otherwise.
        if (auto col = f::Colour(c, "color")) r->SetColor(*col);
        if (auto flip = f::Bool(c, "flipX")) r->SetFlipX(*flip);
        if (auto flip = f::Bool(c, "flipY")) r->SetFlipY(*flip);
        ApplySorting(*r, c);
        return true;
    });
    // A textured quad whose material offset scrolls (water): a sprite renderer over the texture.
    PrefabRegistry::Register("MeshRenderer", [](GameObject& o, const PrefabComponent& c, PrefabContext& ctx) {
        auto* r = o.AddComponent<SpriteRenderer>();
        // The field names differ from those of SpriteRenderer, and the flip fields are not read
        // for this type.
        r->SetSprite(PictureFiles::LoadSprite(ctx, c, "texture", "textureRect"));
        if (auto col = f::Colour(c, "color")) r->SetColor(*col);
        ApplySorting(*r, c);
        return true;
    });
    PrefabRegistry::Register("BoxCollider2D", [](GameObject& o, const PrefabComponent& c, PrefabContext&) {
        auto* b = o.AddComponent<BoxCollider2D>();
        // Every collider setting is written, with a fallback given here, so the result does not
        // depend on the component's defaults. A box without a size is 1 by 1.
        b->SetSize(f::Vec2(c, "size").value_or(Vector2{1, 1}));
        b->SetOffset(f::Vec2(c, "offset").value_or(Vector2{}));
        b->SetIsTrigger(f::Bool(c, "isTrigger").value_or(false));
        b->SetEnabled(f::Bool(c, "enabled").value_or(true));
        return true;
    });
    PrefabRegistry::Register("Animator", [](GameObject& o, const PrefabComponent& c, PrefabContext& ctx) {
        auto* a = o.AddComponent<Animator>();
        // An absent or empty name means no controller is wanted and passes silently; only a name
        // that is not registered is warned about. Controllers must therefore be registered before
        // the pictures that name them are built.
        if (auto name = f::Text(c, "controller"); name && !name->empty()) {
            if (ControllerRef controller = AnimatorControllers::Find(*name))
                a->SetController(controller);
            else
                Log::Warning("Picture data (" + ctx.assets().Describe() + "): no animator controller named '" + *name + "'");
        }
        a->SetKeepStateOnDisable(f::Bool(c, "keepStateOnDisable").value_or(false));
        // Only this exact spelling selects real time; any other value leaves the animator's mode
        // as it was.
        if (f::Text(c, "updateMode").value_or("") == "UnscaledTime") a->SetUpdateMode(Animator::UpdateMode::RealTime);
        return true;
    });
    PrefabRegistry::Register("AudioSource", [](GameObject& o, const PrefabComponent& c, PrefabContext& ctx) {
        auto* s = o.AddComponent<AudioSource>();
        // Without a clip the source still receives its volume, pitch and flags, so code can give
        // it a sound later.
        if (auto clip = PictureFiles::LoadClip(ctx, c, "clip")) s->SetClip(clip);
        s->SetVolume(f::Float(c, "volume").value_or(1.0f));
        s->SetPitch(f::Float(c, "pitch").value_or(1.0f));
        s->SetLoop(f::Bool(c, "loop").value_or(false));
        s->SetPlayOnAwake(f::Bool(c, "playOnAwake").value_or(false));
        return true;
    });
    PrefabRegistry::Register("ParticleSystem", [](GameObject& o, const PrefabComponent& c, PrefabContext&) {
        auto* p = o.AddComponent<ParticleSystem>();
        // Presets for the effects pictures use most; fields below refine them.
        const std::string preset = f::Text(c, "preset").value_or("Sparkle");
        // Looping and the layer are fixed for picture effects: no field below changes them. The
        // layer name is one of those InstallEngineTypes defines.
        p->SetLoop(false);
        p->SetSortingLayerName("Front");
        // An unknown preset name falls through to the last branch, the same values as "Sparkle".
        // All three end at alpha 0, so particles fade out instead of vanishing abruptly.
        if (preset == "Dust") {
            p->SetEmissionCount(14), p->SetStartLifetime(0.9f), p->SetStartSpeed(0.6f), p->SetStartSize(0.12f);
            p->SetStartColor({0.85f, 0.78f, 0.65f, 0.8f}), p->SetEndColor({0.85f, 0.78f, 0.65f, 0});
        } else if (preset == "Stars") {
            p->SetEmissionCount(24), p->SetStartLifetime(1.1f), p->SetStartSpeed(2.2f), p->SetStartSize(0.2f);
            p->SetStartColor({1, 0.92f, 0.4f, 1}), p->SetEndColor({1, 0.8f, 0.2f, 0});
        } else {
            p->SetEmissionCount(18), p->SetStartLifetime(0.7f), p->SetStartSpeed(1.6f), p->SetStartSize(0.14f);
            p->SetStartColor({1, 1, 0.85f, 1}), p->SetEndColor({1, 0.85f, 0.3f, 0});
        }
        // These must follow the preset, or it would overwrite them. "Stars" with a count of 10
        // emits 10 instead of 24 and keeps its lifetime of 1.1.
        if (auto v = f::Int(c, "count")) p->SetEmissionCount(*v);
        if (auto v = f::Float(c, "lifetime")) p->SetStartLifetime(*v);
        if (auto v = f::Float(c, "speed")) p->SetStartSpeed(*v);
        if (auto v = f::Float(c, "size")) p->SetStartSize(*v);
        if (auto v = f::Colour(c, "startColor")) p->SetStartColor(*v);
        if (auto v = f::Colour(c, "endColor")) p->SetEndColor(*v);
        // An effect waits to be started by code unless the data asks otherwise.
        p->SetPlayOnAwake(f::Bool(c, "playOnAwake").value_or(false));
        return true;
    });
}

}  // namespace

void InstallEngineTypes() {
    static bool installed = false;
    if (installed) return;
    // Set before the work, so a call made during installation also returns at once.
    installed = true;
    // Pictures draw the background below the objects, particles and effects in front.
    SortingLayer::Define({"Background", "Default", "Objects", "Front"});
    RegisterAnimatedProperties();
    RegisterPictureTypes();
    // The last three calls hand over functions to be called later, so the receiving modules need
    // not know the types behind them.
    PrefabRegistry::SetRectTransformMaker([] { return std::make_unique<RectTransform>(); });
    Graphic::SetGroupAlphaSource(&CanvasGroup::GroupAlpha);
    WorldPointerInput::SetBlockPredicate(&EventSystem::WorldInputBlocked);
}

}  // namespace engine

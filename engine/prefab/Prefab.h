#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

// Level pictures and other object trees described as data ("SceneHolder.prefab"): the same
// format for the built-in pictures and for downloaded bundles. docs/level-pictures.md describes
// it for content authors.

struct PrefabComponent {
    std::string type;
    std::map<std::string, std::string, std::less<>> fields;

    const std::string* Field(std::string_view name) const;
};

struct PrefabNode {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    bool rect = false;  // a UI object with a rect transform
    Vector3 position;
    float rotation = 0;
    Vector3 scale{1, 1, 1};
    std::vector<PrefabComponent> components;
    std::vector<PrefabNode> children;
};

// Where a description's files (images, sounds) come from: the built-in assets folder or a bundle.
// What is decoded from them may be kept here, for every copy built from these files: a Replay or
// the next level in the same place shares the pictures instead of decoding them again.
class PrefabAssets {
public:
    virtual ~PrefabAssets() = default;
    virtual std::optional<std::string> LoadBytes(std::string_view name) = 0;
    // A readable name for log lines ("bundle Level5", "built-in Level1").
    virtual std::string Describe() const = 0;
    // The decoded form of a file under a key; empty until someone fills it.
    virtual std::shared_ptr<void>& Cached(const std::string& key) { return cache_[key]; }

private:
    std::map<std::string, std::shared_ptr<void>> cache_;
};

// What a component factory gets while building one copy: the files, and a cache that lets
// several objects share one decoded image or sound.
class PrefabContext {
public:
    explicit PrefabContext(std::shared_ptr<PrefabAssets> assets) : assets_(std::move(assets)) {}
    PrefabAssets& assets() { return *assets_; }
    std::shared_ptr<void>& Cached(const std::string& key) { return cache_[key]; }
    // Kept with the files for later copies too: for what does not depend on anything but the
    // file's bytes (decoded pictures; sounds are decoded for the mixer of the moment).
    std::shared_ptr<void>& Shared(const std::string& key) { return assets_->Cached(key); }

private:
    std::shared_ptr<PrefabAssets> assets_;
    std::map<std::string, std::shared_ptr<void>> cache_;
};

// Makes one component of a registered type on an object from its fields. Returns false (after a
// log line saying why) when the fields do not make sense; the object is kept without it.
using PrefabComponentFactory = std::function<bool(GameObject&, const PrefabComponent&, PrefabContext&)>;

class PrefabRegistry {
public:
    static void Register(std::string type, PrefabComponentFactory factory);
    static const PrefabComponentFactory* Find(std::string_view type);
    static bool IsRegistered(std::string_view type) { return Find(type) != nullptr; }
    // How objects marked rect="true" get their rect transform (the UI module knows the kind).
    using TransformMaker = std::function<std::unique_ptr<Transform>()>;
    static void SetRectTransformMaker(TransformMaker maker);
    static std::unique_ptr<Transform> MakeTransform(bool rect);
};

// Caps that keep a hostile description from exhausting the game.
struct PrefabLimits {
    int maxDepth = 64;
    int maxNodes = 20000;
    size_t maxBytes = 8u << 20;
};

class Prefab {
public:
    // Parses a description; none, with the reason, when it is not one.
    static std::optional<Prefab> Parse(std::string_view xml, std::string* error = nullptr,
                                       const PrefabLimits& limits = {});

    const PrefabNode& root() const { return *root_; }
    // A template building copies of the tree; the assets stay with the template.
    TemplateRef MakeTemplate(std::shared_ptr<PrefabAssets> assets) const;
    // Builds one copy under parent (or as a root of the active scene) at once.
    GameObject* Instantiate(std::shared_ptr<PrefabAssets> assets, GameObject* parent = nullptr) const;

private:
    std::shared_ptr<const PrefabNode> root_;
};

// Field readers shared by the component factories: strict, locale-independent.
namespace prefab_fields {
std::optional<float> Float(const PrefabComponent& c, std::string_view name);
std::optional<int> Int(const PrefabComponent& c, std::string_view name);
std::optional<bool> Bool(const PrefabComponent& c, std::string_view name);
std::optional<Vector2> Vec2(const PrefabComponent& c, std::string_view name);
std::optional<Vector3> Vec3(const PrefabComponent& c, std::string_view name);
std::optional<Color> Colour(const PrefabComponent& c, std::string_view name);
std::optional<std::string> Text(const PrefabComponent& c, std::string_view name);
std::optional<Vector3> ParseVector3(std::string_view text);
std::optional<Vector2> ParseVector2(std::string_view text);
std::optional<Color> ParseColour(std::string_view text);
std::optional<bool> ParseBool(std::string_view text);
}  // namespace prefab_fields

}  // namespace engine

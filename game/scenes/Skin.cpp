/*
 * Looks up interface art by name, going from manifest entry to resource name, texture and then
 * sprite, with one shared state behind the static methods. The manifest is read at the first
 * lookup that needs it and stays for the rest of the run. Textures and sprites are cached on first
 * use, failed loads included, so a missing picture costs one attempt until a Forget call clears
 * it.
 */
#include "game/scenes/Skin.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureKeeper.h"
#include "engine/resources/Resources.h"

namespace game {

namespace {

// The transparent comparator std::less<> lets the maps be searched with a string_view without
// building a string. A null reference in textures or sprites means the load was tried and gave
// nothing.
struct Loaded {
    bool read = false;
    std::map<std::string, Skin::Entry, std::less<>> entries;
    std::map<std::string, nlohmann::json, std::less<>> areas;
    std::map<std::string, engine::TextureRef, std::less<>> textures;
    std::map<std::string, engine::SpriteRef, std::less<>> sprites;
};

Loaded& State() {
    static Loaded state;
    return state;
}

void ReadManifest() {
    Loaded& s = State();
    if (s.read) return;
    // Set before the reading, so a missing or broken manifest is warned about once and not tried
    // again at every lookup.
    s.read = true;
    const auto text = engine::Resources::LoadText(Skin::kManifest);
    if (!text) {
        engine::Log::Warning("The interface skin has no manifest: screens are drawn in plain colours");
        return;
    }
    // With exceptions off, bad JSON comes back as a discarded value, which the is_object test
    // below turns away.
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object() || !doc.contains("images") || !doc["images"].is_object()) {
        engine::Log::Warning("The interface skin's manifest cannot be read: screens are drawn in plain colours");
        return;
    }
    for (const auto& [name, image] : doc["images"].items()) {
        if (!image.is_object()) continue;
        Skin::Entry e;
        e.file = image.value("file", "");
        e.width = image.value("width", 0.0f);
        e.height = image.value("height", 0.0f);
        if (image.contains("border") && image["border"].is_object()) {
            const auto& b = image["border"];
            e.border = {b.value("left", 0.0f), b.value("top", 0.0f), b.value("right", 0.0f), b.value("bottom", 0.0f)};
        }
        e.known = !e.file.empty();
        s.entries[name] = e;
        // The whole object is kept because Area takes any key in it, even for an entry that names
        // no file and so stays unknown.
        s.areas[name] = image;
    }
}

engine::TextureRef LoadTexture(const std::string& resource) {
    Loaded& s = State();
    if (auto it = s.textures.find(resource); it != s.textures.end()) return it->second;
    engine::TextureRef texture;
    // Headless runs have no decoder: the screens keep their layout and draw plain colours.
    if (engine::ImageDecoder::Current()) {
        if (auto path = engine::Resources::ResolvePath(resource)) texture = engine::Texture::Load(*path);
    }
    engine::TextureKeeper::Offer(texture);
    s.textures[resource] = texture;
    return texture;
}

// Drops the extension, since resources are asked for without one: "panel.png" becomes "UI/panel".
std::string ResourceOf(const Skin::Entry& e) {
    std::string file = "UI/" + e.file;
    const auto dot = file.rfind('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

}  // namespace

// An unknown name gives a shared empty entry, so callers test known rather than a pointer. The
// reference stays valid because entries are not erased.
const Skin::Entry& Skin::Find(std::string_view name) {
    ReadManifest();
    static const Entry none;
    auto it = State().entries.find(name);
    return it == State().entries.end() ? none : it->second;
}

engine::SpriteRef Skin::Sprite(std::string_view name) {
    Loaded& s = State();
    const std::string key(name);
    if (auto it = s.sprites.find(key); it != s.sprites.end()) return it->second;
    const Entry& e = Find(name);
    engine::SpriteRef sprite;
    if (e.known) {
        if (auto texture = LoadTexture(ResourceOf(e))) {
            sprite = engine::Sprite::FromTexture(texture);
            sprite->SetName(key);
        }
    }
    s.sprites[key] = sprite;
    return sprite;
}

// Makes a new sprite at each call and shares only the texture.
engine::SpriteRef Skin::Part(std::string_view name, engine::Rect r) {
    const Entry& e = Find(name);
    if (!e.known) return nullptr;
    auto texture = LoadTexture(ResourceOf(e));
    if (!texture) return nullptr;
    // Sprite rectangles count from the texture's bottom left.
    const float h = static_cast<float>(texture->height());
    // In a texture 200 high, a part at y 30 and 50 high starts at 200 - 30 - 50 = 120 from the
    // bottom.
    return engine::Sprite::Create(texture, {r.x, h - r.y - r.height, r.width, r.height});
}

engine::Rect Skin::Area(std::string_view name, std::string_view area) {
    ReadManifest();
    auto it = State().areas.find(name);
    if (it == State().areas.end()) return {};
    const nlohmann::json& image = it->second;
    const std::string key(area);
    if (!image.contains(key) || !image[key].is_array() || image[key].size() != 4) return {};
    const auto& a = image[key];
    if (!a[0].is_number()) return {};
    const float x0 = a[0].get<float>(), y0 = a[1].get<float>(), x1 = a[2].get<float>(), y1 = a[3].get<float>();
    // The manifest's corners become a position and size: [10, 20, 110, 70] gives x 10, y 20, width
    // 100, height 50.
    return {x0, y0, x1 - x0, y1 - y0};
}

engine::SpriteRef Skin::Picture(std::string_view resource) {
    Loaded& s = State();
    // The prefix keeps these apart from skin names in the same map, and ForgetPictures finds them
    // by it.
    const std::string key = "picture:" + std::string(resource);
    if (auto it = s.sprites.find(key); it != s.sprites.end()) return it->second;
    engine::SpriteRef sprite;
    if (auto texture = LoadTexture(std::string(resource))) sprite = engine::Sprite::FromTexture(texture);
    s.sprites[key] = sprite;
    return sprite;
}

void Skin::ForgetPictures() {
    Loaded& s = State();
    constexpr std::string_view kPrefix = "picture:";
    for (auto it = s.sprites.begin(); it != s.sprites.end();) {
        if (it->first.starts_with(kPrefix)) {
            // The texture is keyed by the name without the prefix. It goes first, because the name
            // is read from the sprite entry erased next.
            s.textures.erase(it->first.substr(kPrefix.size()));
            it = s.sprites.erase(it);
        } else {
            ++it;
        }
    }
}

// Entries and areas stay, so the next lookup loads pictures again without reading the manifest.
void Skin::Forget() {
    Loaded& s = State();
    s.textures.clear();
    s.sprites.clear();
}

}  // namespace game

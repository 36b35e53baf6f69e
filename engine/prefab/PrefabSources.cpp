/*
 * Finds a picture description in a resource folder or a bundle, parses it, and returns the
 * template together with its assets and the picture files it names. Built-in descriptions are only
 * parsed, while bundle content first goes through ReadBundlePrefab, which measures its pictures
 * before a template is made. If either route fails, the caller gets an empty PictureSource. Assets
 * objects for built-in pictures are reused between loads; for bundles the decoded files are kept
 * by the bundle itself.
 */
#include "engine/prefab/PrefabSources.h"

#include <algorithm>
#include <map>
#include <utility>
#include <span>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/PictureSize.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

namespace engine {

std::optional<std::string> ResourceFolderAssets::LoadBytes(std::string_view name) {
    auto bytes = Resources::LoadBytes(folder_ + "/" + std::string(name));
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> BundleAssets::LoadBytes(std::string_view name) { return bundle_->LoadBytes(name); }

std::string BundleAssets::Describe() const { return "bundle " + bundle_->Name(); }

// Uses the bundle's store instead of the base class's own map: each LoadBundlePicture makes a new
// BundleAssets, and this way they all share what was decoded.
std::shared_ptr<void>& BundleAssets::Cached(const std::string& key) { return bundle_->Decoded(key); }

TemplateRef LoadBuiltInPrefab(const std::string& folder, const std::string& name) {
    return LoadBuiltInPicture(folder, name).picture;
}

PictureSource LoadBuiltInPicture(const std::string& folder, const std::string& name) {
    const std::string resource = folder + "/" + name;
    auto text = Resources::LoadText(resource);
    // A missing description returns empty without a log line; only a damaged one is reported as an
    // error.
    if (!text) return {};
    std::string error;
    auto prefab = Prefab::Parse(*text, &error);
    if (!prefab) {
        Log::Error("The built-in picture '" + resource + "' is damaged: " + error);
        return {};
    }
    // One place per description name: the level pictures do not push out the story's figures.
    static std::map<std::string, std::pair<std::string, std::shared_ptr<ResourceFolderAssets>>> latest;
    // Under the folder's full place: tests and tools point the resources elsewhere.
    const std::string place = Resources::Root().string() + "/" + folder;
    // A reference to the entry, created empty on first use, so the assignments below update the
    // map. Loading the same name from another place replaces the entry, while templates made
    // earlier keep their own assets alive. The description itself is read and parsed again on each
    // call.
    auto& [latestFolder, assets] = latest[name];
    if (!assets || latestFolder != place) {
        latestFolder = place;
        assets = std::make_shared<ResourceFolderAssets>(folder);
    }
    return {prefab->MakeTemplate(assets), assets, PictureFilesOf(prefab->root())};
}

namespace {

// Collects files in document order, an object's own before its children's, and lists each name
// once, so the size total in ReadBundlePrefab counts a shared picture a single time.
void CollectPictures(const PrefabNode& node, std::vector<std::string>& files) {
    for (const PrefabComponent& component : node.components)
        for (const char* field : {"sprite", "objectSprite", "texture"})
            if (const std::string* file = component.Field(field); file && !file->empty() &&
                                                                   std::find(files.begin(), files.end(), *file) == files.end())
                files.push_back(*file);
    for (const PrefabNode& child : node.children) CollectPictures(child, files);
}

}  // namespace

std::vector<std::string> PictureFilesOf(const PrefabNode& root) {
    std::vector<std::string> files;
    CollectPictures(root, files);
    return files;
}

// On failure the reason goes into problem and the whole bundle picture is refused, even if only
// one file is at fault.
std::optional<Prefab> ReadBundlePrefab(const AssetBundle& bundle, const std::string& assetName, std::string& problem) {
    auto text = bundle.LoadText(assetName);
    if (!text) {
        problem = "it holds no '" + assetName + "'";
        return std::nullopt;
    }
    std::string error;
    auto prefab = Prefab::Parse(*text, &error);
    if (!prefab) {
        problem = "'" + assetName + "' is damaged: " + error;
        return std::nullopt;
    }
    std::uint64_t total = 0;
    for (const std::string& file : PictureFilesOf(prefab->root())) {
        const auto bytes = bundle.Contains(file) ? bundle.LoadBytes(file) : std::nullopt;
        if (!bytes) {
            problem = "the picture '" + file + "' is missing or unreadable";
            return std::nullopt;
        }
        // Only the dimensions are read at this point, so the limits below apply before any picture
        // is decoded.
        std::uint32_t width = 0, height = 0;
        if (!PeekPictureSize(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()), width,
                             height, error)) {
            problem = "the picture '" + file + "' cannot be read: " + error;
            return std::nullopt;
        }
        if (width < 1 || height < 1 || width > static_cast<std::uint32_t>(Texture::kMaxPictureSide) ||
            height > static_cast<std::uint32_t>(Texture::kMaxPictureSide)) {
            problem = "the picture '" + file + "' is " + std::to_string(width) + " x " + std::to_string(height) +
                      ", larger than the game draws any";
            return std::nullopt;
        }
        // Four bytes per pixel: 2048 x 1024 adds 8388608 bytes, or 8 MiB. Widening before the
        // multiplication keeps the product from wrapping at 32 bits.
        total += std::uint64_t{width} * height * 4;
        if (total > kMaxBundlePictureBytes) {
            problem = "its pictures would take more than " + std::to_string(kMaxBundlePictureBytes >> 20) +
                      " MiB once decoded";
            return std::nullopt;
        }
    }
    return prefab;
}

TemplateRef LoadBundlePrefab(const std::shared_ptr<AssetBundle>& bundle, const std::string& assetName) {
    return LoadBundlePicture(bundle, assetName).picture;
}

PictureSource LoadBundlePicture(const std::shared_ptr<AssetBundle>& bundle, const std::string& assetName) {
    if (!bundle) return {};
    std::string problem;
    auto prefab = ReadBundlePrefab(*bundle, assetName, problem);
    if (!prefab) {
        Log::Warning("Bundle " + bundle->Name() + " is refused: " + problem);
        return {};
    }
    auto assets = std::make_shared<BundleAssets>(bundle);
    TemplateRef inner = prefab->MakeTemplate(assets);
    // Copies register with the bundle so that unloading it with its copies removes them.
    std::weak_ptr<AssetBundle> weakBundle = bundle;
    // Wraps the inner template to add a step after its build. The name and transform maker are
    // copied over, so the root is created just as the inner template would have it.
    auto tmpl = std::make_shared<Template>();
    tmpl->name = inner->name;
    tmpl->makeTransform = inner->makeTransform;
    tmpl->build = [inner, weakBundle](GameObject& root) {
        inner->build(root);
        // If the bundle is already gone, the copy is still built but not registered.
        if (auto b = weakBundle.lock()) {
            // The destroyer may run long after the build, so it holds a Ref and does nothing when
            // the object or the engine is no longer there.
            Ref<GameObject> copy(&root);
            b->AddCopyDestroyer([copy] {
                if (GameObject* o = copy.get())
                    if (Engine* e = Engine::TryCurrent()) e->DestroyImmediate(o);
            });
        }
    };
    return {tmpl, assets, PictureFilesOf(prefab->root())};
}

}  // namespace engine

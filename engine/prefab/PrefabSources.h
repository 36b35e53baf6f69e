#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefab/Prefab.h"

namespace engine {

class AssetBundle;

// Files of a built-in picture: resources below a folder of assets/ ("Level1").
class ResourceFolderAssets : public PrefabAssets {
public:
    explicit ResourceFolderAssets(std::string folder) : folder_(std::move(folder)) {}
    std::optional<std::string> LoadBytes(std::string_view name) override;
    std::string Describe() const override { return "built-in " + folder_; }

private:
    std::string folder_;
};

// Files of a downloaded picture: entries of a content bundle, by their manifest names.
class BundleAssets : public PrefabAssets {
public:
    explicit BundleAssets(std::shared_ptr<AssetBundle> bundle) : bundle_(std::move(bundle)) {}
    std::optional<std::string> LoadBytes(std::string_view name) override;
    std::string Describe() const override;
    // The bundle's own: every description read from it shares what was decoded until it is unloaded.
    std::shared_ptr<void>& Cached(const std::string& key) override;

private:
    std::shared_ptr<AssetBundle> bundle_;
};

// A picture description ready to build, with the files it reads and the picture files it names:
// what it takes to decode those pictures before building it.
struct PictureSource {
    TemplateRef picture;
    std::shared_ptr<PrefabAssets> assets;
    std::vector<std::string> pictureFiles;
};

// The built-in description "<folder>/SceneHolder" as a template; none (logged) when it is
// missing or damaged. The files of the latest folder asked for under each description name stay
// decoded until another folder is asked for under that name: Replay and the next level in the
// same place build from them, and a place left is let go.
TemplateRef LoadBuiltInPrefab(const std::string& folder, const std::string& name = "SceneHolder");
// The same with its files; an empty picture where LoadBuiltInPrefab gives none.
PictureSource LoadBuiltInPicture(const std::string& folder, const std::string& name = "SceneHolder");

// What every picture of a bundle may take of memory together once decoded (4 bytes a pixel): many
// times what a location needs, far below what would stall a phone.
constexpr std::uint64_t kMaxBundlePictureBytes = 256ull << 20;

// The picture files a description names (the fields "sprite", "objectSprite" and "texture" of
// its components), each once, in the order they first appear.
std::vector<std::string> PictureFilesOf(const PrefabNode& root);

// A bundle's description, read and checked without building anything: none, with the reason,
// when it is missing or damaged, when a picture it names is not in the bundle or is no PNG or
// JPEG, when one is larger than a picture may be (Texture::kMaxPictureSide), or when all of them
// together would take more than kMaxBundlePictureBytes decoded.
std::optional<Prefab> ReadBundlePrefab(const AssetBundle& bundle, const std::string& assetName, std::string& problem);

// A bundle's description ("SceneHolder.prefab") as a template, through ReadBundlePrefab. Every copy made from it is
// destroyed when the bundle is unloaded with its copies.
TemplateRef LoadBundlePrefab(const std::shared_ptr<AssetBundle>& bundle,
                             const std::string& assetName = "SceneHolder.prefab");
// The same with its files; an empty picture where LoadBundlePrefab gives none.
PictureSource LoadBundlePicture(const std::shared_ptr<AssetBundle>& bundle,
                                const std::string& assetName = "SceneHolder.prefab");

}  // namespace engine

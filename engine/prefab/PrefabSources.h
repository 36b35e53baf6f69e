#pragma once

#include <memory>
#include <string>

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

private:
    std::shared_ptr<AssetBundle> bundle_;
};

// The built-in description "<folder>/SceneHolder" as a template; none (logged) when it is
// missing or damaged.
TemplateRef LoadBuiltInPrefab(const std::string& folder, const std::string& name = "SceneHolder");

// A bundle's description ("SceneHolder.prefab") as a template. Every copy made from it is
// destroyed when the bundle is unloaded with its copies.
TemplateRef LoadBundlePrefab(const std::shared_ptr<AssetBundle>& bundle,
                             const std::string& assetName = "SceneHolder.prefab");

}  // namespace engine

#include "engine/prefab/PrefabSources.h"

#include "engine/bundle/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

std::optional<std::string> ResourceFolderAssets::LoadBytes(std::string_view name) {
    auto bytes = Resources::LoadBytes(folder_ + "/" + std::string(name));
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> BundleAssets::LoadBytes(std::string_view name) { return bundle_->LoadBytes(name); }

std::string BundleAssets::Describe() const { return "bundle " + bundle_->Name(); }

TemplateRef LoadBuiltInPrefab(const std::string& folder, const std::string& name) {
    const std::string resource = folder + "/" + name;
    auto text = Resources::LoadText(resource);
    if (!text) return nullptr;
    std::string error;
    auto prefab = Prefab::Parse(*text, &error);
    if (!prefab) {
        Log::Error("The built-in picture '" + resource + "' is damaged: " + error);
        return nullptr;
    }
    return prefab->MakeTemplate(std::make_shared<ResourceFolderAssets>(folder));
}

TemplateRef LoadBundlePrefab(const std::shared_ptr<AssetBundle>& bundle, const std::string& assetName) {
    if (!bundle) return nullptr;
    auto text = bundle->LoadText(assetName);
    if (!text) {
        Log::Warning("Bundle " + bundle->Name() + " holds no '" + assetName + "'");
        return nullptr;
    }
    std::string error;
    auto prefab = Prefab::Parse(*text, &error);
    if (!prefab) {
        Log::Warning("Bundle " + bundle->Name() + ": '" + assetName + "' is damaged: " + error);
        return nullptr;
    }
    TemplateRef inner = prefab->MakeTemplate(std::make_shared<BundleAssets>(bundle));
    // Copies register with the bundle so that unloading it with its copies removes them.
    std::weak_ptr<AssetBundle> weakBundle = bundle;
    auto tmpl = std::make_shared<Template>();
    tmpl->name = inner->name;
    tmpl->makeTransform = inner->makeTransform;
    tmpl->build = [inner, weakBundle](GameObject& root) {
        inner->build(root);
        if (auto b = weakBundle.lock()) {
            Ref<GameObject> copy(&root);
            b->AddCopyDestroyer([copy] {
                if (GameObject* o = copy.get())
                    if (Engine* e = Engine::TryCurrent()) e->DestroyImmediate(o);
            });
        }
    };
    return tmpl;
}

}  // namespace engine

#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/prefab/Prefab.h"
#include "engine/render/Sprite.h"

namespace engine {

// The files a picture component names, read through the picture's assets: shared by the
// engine's own component types and the game's (a hidden object's bar picture and sounds).
// Each file is decoded once per copy of the picture, however many components name it.
class PictureFiles {
public:
    // The picture in `fileField`, cut by `rectField` ("x y w h" pixels; the whole picture
    // without it), with the component's "pivot" and "pixelsPerUnit". None, with a warning, for a
    // named file that is missing or damaged; none, quietly, when the field is absent or empty.
    static SpriteRef LoadSprite(PrefabContext& context, const PrefabComponent& component, std::string_view fileField,
                                std::string_view rectField);
    // Where the picture decoded from `file` is kept among the decoded forms of its files.
    static std::string CacheKey(std::string_view file) { return "texture:" + std::string(file); }
    // The sound in `field`, on the same terms.
    static std::shared_ptr<AudioClip> LoadClip(PrefabContext& context, const PrefabComponent& component,
                                               std::string_view field);
};

}  // namespace engine

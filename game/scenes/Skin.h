#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace game {

// The interface art under assets/UI, by the names of its manifest (assets/UI/skin.json):
// pictures, their 9-slice borders and the named areas of cards and panels. Pictures load once
// and are shared. Where no picture can be had (no image decoder in a headless run, a missing
// file) a picture is none and the screens draw plain colour in its place: the game still runs.
class Skin {
public:
    static constexpr std::string_view kManifest = "UI/skin";

    struct Border {
        float left = 0, top = 0, right = 0, bottom = 0;
        bool any() const { return left > 0 || top > 0 || right > 0 || bottom > 0; }
    };
    struct Entry {
        std::string file;  // below assets/UI
        float width = 0, height = 0;
        Border border;
        bool known = false;
    };

    static const Entry& Find(std::string_view name);
    // The whole picture, or none.
    static engine::SpriteRef Sprite(std::string_view name);
    // A part of a picture, in its pixels from the top left (as the manifest gives areas).
    static engine::SpriteRef Part(std::string_view name, engine::Rect fromTopLeft);
    // A named area of a picture ("window" of a card), x0, y0, x1, y1 from its top left; all
    // zero when the manifest has none.
    static engine::Rect Area(std::string_view name, std::string_view area);
    // A picture file outside the skin (a level picture for a thumbnail), by resource name.
    static engine::SpriteRef Picture(std::string_view resource);

    // Lets go of the pictures from outside the skin (Picture): the screens that showed them are
    // gone, and what still shows one holds it. The next to ask decodes it again.
    static void ForgetPictures();
    // Forgets the loaded pictures, for tests that change the decoder.
    static void Forget();
};

}  // namespace game

/*
 * Turns text in a given face into a white texture with coverage as alpha, and hands back the
 * stored one when the same face and text return. Get stamps entries with the current frame, and
 * BeginFrame uses the stamps to erase old ones. bytes_ must change along with entries_, or the
 * size limit drifts.
 */
#include "engine/render/TextRunCache.h"

namespace engine {
namespace {

size_t RunBytes(const TextRunCache::Entry& e) {
    return e.texture ? static_cast<size_t>(e.width) * static_cast<size_t>(e.height) * 4 : 0;
}

}  // namespace

// The separator keeps a family name ending in digits from running into the pixel size.
std::string TextRunCache::Key(const FontFace& face, std::string_view text) {
    std::string key = face.family;
    key += '\x1f';
    key += std::to_string(face.pixelSize);
    key += face.bold ? 'b' : '-';
    key += face.italic ? 'i' : '-';
    key += '\x1f';
    key += text;
    return key;
}

const TextRunCache::Entry& TextRunCache::Get(FontBackend& fonts, const FontFace& face, std::string_view text) {
    std::string key = Key(face, text);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        // A run that yields no texture is stored too, so it is not rasterised again on every call.
        Entry e;
        AlphaBitmap bitmap;
        ++rasterised_;
        if (fonts.Rasterise(face, text, bitmap) && bitmap.width > 0 && bitmap.height > 0 &&
            bitmap.coverage.size() == static_cast<size_t>(bitmap.width) * static_cast<size_t>(bitmap.height) &&
            bitmap.width <= Texture::kMaxSide && bitmap.height <= Texture::kMaxSide) {
            std::vector<uint8_t> rgba(bitmap.coverage.size() * 4, 255);
            for (size_t i = 0; i < bitmap.coverage.size(); ++i) rgba[i * 4 + 3] = bitmap.coverage[i];
            e.texture = Texture::FromPixels(bitmap.width, bitmap.height, std::move(rgba));
            e.width = bitmap.width;
            e.height = bitmap.height;
            bytes_ += RunBytes(e);
        }
        it = entries_.emplace(std::move(key), std::move(e)).first;
    }
    it->second.lastFrame = frame_;
    return it->second;
}

void TextRunCache::BeginFrame() {
    ++frame_;
    if (entries_.size() <= kSoftLimit && bytes_ <= kSoftBytes) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A run last used in frame 10 survives frame 190 and can go in frame 191.
        if (frame_ - it->second.lastFrame > kStaleFrames) {
            bytes_ -= RunBytes(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine

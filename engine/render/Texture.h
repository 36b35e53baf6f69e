#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color32.h"

namespace engine {

// A picture the renderer can draw: its size and, for decoded or generated pictures, its pixels
// (RGBA, 8 bits a channel, rows from the top). Textures are shared between the sprites cut from
// them. The backend uploads a texture on first use and keeps its own copy under id(), renewed
// when version() changes; it forgets the copy once the texture is gone.
//
// A picture decoded from a file keeps the file's encoded bytes (a small share of its pixels), so
// that a renderer holding its own copy may let the pixels go: whoever asks for them again (a
// mirrored copy, another renderer, GetPixel) gets them decoded anew, the same as before.
// Generated pictures and pictures changed after decoding keep their pixels.
class Texture {
public:
    // A texture of the given size, every pixel transparent black.
    Texture(int width, int height);
    virtual ~Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Pixels in RGBA order, width * height * 4 bytes; anything else gives none, logged.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba);
    // PNG or JPEG bytes through the installed image decoder. Damaged or oversized pictures give
    // none and a log line naming `label`, never a crash.
    static std::shared_ptr<Texture> Decode(std::span<const uint8_t> bytes, std::string_view label);
    // As Decode, but the line it would log goes to `problem` instead: for worker threads, which
    // must not log (a log sink need not be thread-safe).
    static std::shared_ptr<Texture> DecodeQuietly(std::span<const uint8_t> bytes, std::string_view label,
                                                  std::string& problem);
    static std::shared_ptr<Texture> Load(const std::filesystem::path& file);
    // One texture of plain white shared by everything drawn without a picture.
    static const std::shared_ptr<Texture>& White();

    // Largest side accepted from a decoded picture: larger would not fit a phone's texture
    // memory and comes only from a damaged or hostile file.
    static constexpr int kMaxSide = 8192;
    // Largest side of a picture read from a file or a bundle: twice the widest background the
    // game draws. A bigger one is refused unread, so a hostile bundle cannot ask for gigabytes.
    static constexpr int kMaxPictureSide = 4096;

    int width() const { return width_; }
    int height() const { return height_; }
    uint64_t id() const { return id_; }
    uint64_t version() const { return version_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Render targets keep no pixels here; their picture lives in the backend.
    virtual bool isRenderTarget() const { return false; }
    // Decoded again first when they were let go.
    const std::vector<uint8_t>& pixels() const;
    Color32 GetPixel(int x, int y) const;  // x from the left, y from the top; clamped
    void SetPixel(int x, int y, Color32 c);
    void SetPixels(std::vector<uint8_t> rgba);  // same size as the texture, else ignored and logged
    // Marks the pixels changed after SetPixel calls, so the backend uploads them again.
    void Apply() { ++version_; }

    // Lets the pixels go while they can be decoded again from the picture's file; false (and the
    // pixels kept) for any other picture. For a renderer that has made its own copy.
    bool ReleasePixels();
    bool holdsPixels() const { return !released_; }

protected:
    Texture(int width, int height, bool keepPixels);

private:
    static std::shared_ptr<Texture> DecodeEncoded(std::shared_ptr<const std::vector<uint8_t>> encoded,
                                                  std::string_view label);
    static std::shared_ptr<Texture> DecodeEncodedQuietly(std::shared_ptr<const std::vector<uint8_t>> encoded,
                                                         std::string_view label, std::string& problem);
    // The pixels back from the encoded bytes, after a release.
    void Restore() const;
    // The pixels are about to change: they are no longer the file's.
    void Own();

    int width_ = 0;
    int height_ = 0;
    uint64_t id_ = 0;
    uint64_t version_ = 1;
    std::string name_;
    mutable std::vector<uint8_t> pixels_;
    std::shared_ptr<const std::vector<uint8_t>> encoded_;  // the file decoded into pixels_, if any
    mutable bool released_ = false;
};

using TextureRef = std::shared_ptr<Texture>;

}  // namespace engine

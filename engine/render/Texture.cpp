/*
 * Makes textures from a size, raw pixels or an encoded picture, and controls when decoded pixels
 * occupy memory. Decoding ends in DecodeEncodedQuietly, which returns its problem as text;
 * DecodeEncoded adds the logging. The kept encoded bytes let ReleasePixels empty pixels_, and a
 * later read refills it through Restore. Changing the pixels drops those bytes, since they no
 * longer describe the picture.
 */
#include "engine/render/Texture.h"

#include <atomic>

#include "engine/core/Log.h"
#include "engine/core/WholeFile.h"
#include "engine/render/ImageDecoder.h"

namespace engine {
namespace {

// Atomic, so textures created on different threads get different ids; counting starts at 1.
uint64_t NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

int ClampSide(int v) { return v < 1 ? 1 : v; }

}  // namespace

Texture::Texture(int width, int height) : Texture(width, height, true) {}

// The buffer is sized from the clamped members, not the arguments, so a width of 0 gives one
// column. Without keepPixels it stays empty, which GetPixel and SetPixel check for.
Texture::Texture(int width, int height, bool keepPixels)
    : width_(ClampSide(width)), height_(ClampSide(height)), id_(NextId()) {
    if (keepPixels) pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
}

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("Texture of " + std::to_string(width) + " x " + std::to_string(height) + " given " +
                   std::to_string(rgba.size()) + " bytes of pixels");
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(width, height);
    texture->pixels_ = std::move(rgba);
    return texture;
}

std::shared_ptr<Texture> Texture::Decode(std::span<const uint8_t> bytes, std::string_view label) {
    // Copies the bytes because the texture keeps them for later decoding, when the caller's span
    // may be gone.
    return DecodeEncoded(std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end()), label);
}

std::shared_ptr<Texture> Texture::DecodeQuietly(std::span<const uint8_t> bytes, std::string_view label,
                                                std::string& problem) {
    return DecodeEncodedQuietly(std::make_shared<const std::vector<uint8_t>>(bytes.begin(), bytes.end()), label,
                                problem);
}

namespace {

// False with the line to log in `problem`; nothing logged here, so that any thread may call it.
bool DecodeWith(ImageDecoder* decoder, std::span<const uint8_t> bytes, std::string_view label, DecodedImage& image,
                std::string& problem) {
    if (!decoder) {
        problem = "No image decoder is installed to read '" + std::string(label) + "'";
        return false;
    }
    if (bytes.empty()) {
        problem = "The picture '" + std::string(label) + "' is empty";
        return false;
    }
    std::string error;
    if (!decoder->Decode(bytes, image, error)) {
        problem = "The picture '" + std::string(label) + "' could not be read: " + error;
        return false;
    }
    return true;
}

// A missing decoder is the program's fault; a picture that cannot be read is its file's.
void Report(const std::string& problem) {
    if (!ImageDecoder::Current())
        Log::Error(problem);
    else
        Log::Warning(problem);
}

}  // namespace

std::shared_ptr<Texture> Texture::DecodeEncoded(std::shared_ptr<const std::vector<uint8_t>> encoded,
                                                std::string_view label) {
    std::string problem;
    auto texture = DecodeEncodedQuietly(std::move(encoded), label, problem);
    if (!texture) Report(problem);
    return texture;
}

std::shared_ptr<Texture> Texture::DecodeEncodedQuietly(std::shared_ptr<const std::vector<uint8_t>> encoded,
                                                       std::string_view label, std::string& problem) {
    DecodedImage image;
    if (!DecodeWith(ImageDecoder::Current(), *encoded, label, image, problem)) return nullptr;
    // The byte count must match the stated size, because GetPixel and SetPixel compute offsets
    // from width_ and height_ alone.
    if (image.width < 1 || image.height < 1 || image.width > kMaxPictureSide || image.height > kMaxPictureSide ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        problem = "The picture '" + std::string(label) + "' has an unusable size " + std::to_string(image.width) +
                  " x " + std::to_string(image.height);
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(image.width, image.height);
    texture->pixels_ = std::move(image.rgba);
    // Holding the encoded bytes is what makes this texture releasable; one from FromPixels has
    // none.
    texture->encoded_ = std::move(encoded);
    texture->name_ = std::string(label);
    return texture;
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& file) {
    auto bytes = ReadWholeFile(file);
    if (!bytes) {
        Log::Warning("The picture file '" + file.string() + "' could not be opened");
        return nullptr;
    }
    auto texture = DecodeEncoded(std::make_shared<const std::vector<uint8_t>>(std::move(*bytes)), file.string());
    // Decoding problems are logged under the full path; afterwards the name is the bare stem, so
    // "ui/bg.png" becomes "bg".
    if (texture) texture->name_ = file.stem().string();
    return texture;
}

bool Texture::ReleasePixels() {
    if (released_) return true;
    if (!encoded_ || isRenderTarget()) return false;
    released_ = true;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<uint8_t>().swap(pixels_);
    return true;
}

// After a release this const call decodes and writes mutable members, so threads sharing the
// texture must not call it at the same time. The returned reference sees an empty vector once the
// pixels are released again.
const std::vector<uint8_t>& Texture::pixels() const {
    if (released_) Restore();
    return pixels_;
}

// Needs encoded_, which holds because ReleasePixels sets released_ only when the bytes exist. The
// flag is cleared before decoding, so a failure leaves blank pixels in place and is not retried on
// every read.
void Texture::Restore() const {
    released_ = false;
    DecodedImage image;
    const size_t size = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
    std::string problem;
    if (DecodeWith(ImageDecoder::Current(), *encoded_, name_, image, problem) && image.rgba.size() == size) {
        pixels_ = std::move(image.rgba);
        return;
    }
    // The text is empty when decoding worked but gave a different size; then only the error below
    // is logged.
    if (!problem.empty()) Report(problem);
    // The same bytes decoded before; without a decoder now, the picture is blank rather than
    // the wrong size.
    Log::Error("The picture '" + name_ + "' could not be decoded again; it stays blank");
    pixels_.assign(size, 0);
}

// Restore must come first, as it reads encoded_. If the bytes were kept, a release after an edit
// would bring back the unedited picture.
void Texture::Own() {
    if (released_) Restore();
    encoded_.reset();
}

// Built once on first call. Every caller gets the same object, so changing its pixels or name
// would show everywhere.
const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        auto t = std::make_shared<Texture>(4, 4);
        std::fill(t->pixels_.begin(), t->pixels_.end(), uint8_t{255});
        t->name_ = "White";
        return t;
    }();
    return white;
}

Color32 Texture::GetPixel(int x, int y) const {
    if (released_) Restore();
    if (pixels_.empty()) return {};
    x = x < 0 ? 0 : (x >= width_ ? width_ - 1 : x);
    y = y < 0 ? 0 : (y >= height_ ? height_ - 1 : y);
    // Rows follow one another, 4 bytes a pixel: in a texture 8 wide, x 3 and y 2 give (2 * 8 + 3)
    // * 4 = 76.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void Texture::SetPixel(int x, int y, Color32 c) {
    Own();
    // Points outside are ignored here, unlike GetPixel, which clamps them to the edge.
    if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    pixels_[i] = c.r;
    pixels_[i + 1] = c.g;
    pixels_[i + 2] = c.b;
    pixels_[i + 3] = c.a;
}

void Texture::SetPixels(std::vector<uint8_t> rgba) {
    if (isRenderTarget() || rgba.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
        Log::Error("SetPixels on '" + name_ + "': " + std::to_string(rgba.size()) + " bytes for " +
                   std::to_string(width_) + " x " + std::to_string(height_));
        return;
    }
    // The whole picture is replaced, so released pixels need no decoding first. Clearing released_
    // keeps the next read from calling Restore over the new pixels without its bytes. The version
    // rises here, so no Apply is needed.
    encoded_.reset();
    released_ = false;
    pixels_ = std::move(rgba);
    ++version_;
}

}  // namespace engine

/*
 * Serves the entries of a loaded bundle as bytes or checked text, and takes down what was built
 * from it. Reads go from LoadText through LoadBytes to the archive, and a failure comes back as
 * nullopt with a warning in the log. Holding the archive is the one sign of being loaded: once
 * Unload drops it, Names is empty, Contains is false and loads are refused.
 */
#include "engine/bundle/AssetBundle.h"

#include <algorithm>

#include "engine/bundle/BundleNames.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t codePoint = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xe0) == 0xc0) {
            length = 2;
            codePoint = lead & 0x1f;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3;
            codePoint = lead & 0x0f;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return false;
        }
        // Refuses a sequence cut off by the end of the text, before text[i + k] could read past
        // it.
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80) return false;
            // Each continuation byte adds six bits: e2 82 ac starts as 2, becomes 0x82 and ends as
            // 0x20ac.
            codePoint = (codePoint << 6) | (next & 0x3f);
        }
        // Indexed by sequence length: the smallest code point that needs that many bytes. c0 80
        // decodes to 0, below 0x80, so this overlong form is refused.
        static constexpr std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (codePoint < smallest[length] || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

}  // namespace

AssetBundle::AssetBundle(std::string bundleName, int bundleVersion, std::unique_ptr<BundleArchive> bundleArchive)
    : name(std::move(bundleName)), version(bundleVersion), archive(std::move(bundleArchive)) {}

// A bundle that is simply dropped keeps what was made from it, as `Unload(false)` would.
AssetBundle::~AssetBundle() = default;

const std::vector<std::string>& AssetBundle::Names() const {
    // Static because the list is returned by reference and has to outlive the call.
    static const std::vector<std::string> none;
    return archive ? archive->Names() : none;
}

bool AssetBundle::Contains(std::string_view assetName) const { return archive && archive->Contains(assetName); }

std::optional<std::string> AssetBundle::LoadBytes(std::string_view assetName) const {
    const std::string shown = BundleNames::Printable(assetName);
    if (!archive) {
        Log::Warning("Bundle " + name + ": cannot load \"" + shown + "\", the bundle is unloaded");
        return std::nullopt;
    }
    if (!archive->Contains(assetName)) {
        Log::Warning("Bundle " + name + " has no asset \"" + shown + "\"");
        return std::nullopt;
    }
    std::string error;
    auto bytes = archive->ReadEntry(assetName, &error);
    if (!bytes) Log::Warning("Bundle " + name + ": cannot read \"" + shown + "\": " + error);
    return bytes;
}

std::optional<std::string> AssetBundle::LoadText(std::string_view assetName) const {
    auto text = LoadBytes(assetName);
    if (!text) return std::nullopt;
    // Dropped before the check; an asset holding just the mark gives an empty string, not nullopt.
    if (text->starts_with("\xef\xbb\xbf")) text->erase(0, 3);
    if (!IsUtf8(*text)) {
        Log::Warning("Bundle " + name + ": \"" + BundleNames::Printable(assetName) + "\" is not UTF-8 text");
        return std::nullopt;
    }
    return text;
}

std::uint64_t AssetBundle::AddCopyDestroyer(CopyDestroyer destroyer) {
    const std::uint64_t id = nextDestroyerId++;
    destroyers.emplace_back(id, std::move(destroyer));
    return id;
}

void AssetBundle::RemoveCopyDestroyer(std::uint64_t id) {
    std::erase_if(destroyers, [id](const auto& entry) { return entry.first == id; });
}

void AssetBundle::Unload(bool destroyCopies) {
    // Also ends a nested call from a destroyer, since the archive is already gone by then.
    if (!archive) return;
    archive.reset();
    // Lets go of the bundle's own references; a decoded object lives on while something else
    // shares it.
    decoded.clear();
    // Taken out first: a destroyer may add or remove destroyers, or unload again.
    auto pending = std::move(destroyers);
    destroyers.clear();
    if (!destroyCopies) return;
    for (auto& [id, destroyer] : pending)
        if (destroyer) destroyer();
}

}  // namespace engine

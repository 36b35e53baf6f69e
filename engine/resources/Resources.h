#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/XmlDocument.h"

namespace engine {

// Built-in resources: files under the assets folder, named as the game names them, with '/'
// between folders and without the extension ("Languages/Interface/Interface_en",
// "Level1/SceneHolder", "WorldLevelStarsPoints").
//
// A name is looked up with each extension of its kind in turn, then as written (so
// "Credits.txt" works too); only regular files count, never folders. A missing resource gives
// none and a warning naming it.
//
// Names can come from downloaded catalogues, so a name that could leave the assets folder is
// refused with a warning: empty, absolute ("/x"), with a drive or stream colon, a backslash, a
// NUL or other control byte, or an empty, "." or ".." folder step.
//
// The assets folder is the one given to SetRoot; else the environment variable
// SEEKSCAPE_ASSETS; else the first folder that exists of "<executable folder>/../assets",
// "<executable folder>/assets" and the source tree's assets. It is found once, on first use.
class Resources {
public:
    // Extensions tried in order, for text resources and for pictures, sounds and fonts.
    static const std::vector<std::string>& TextExtensions();
    static const std::vector<std::string>& MediaExtensions();

    static void SetRoot(std::filesystem::path root);
    // Forgets the root given or found, so the next use looks again (the environment may have
    // changed).
    static void ResetRoot();
    static std::filesystem::path Root();
    // Where the root is looked for when none is set, in order, existing or not.
    static std::vector<std::filesystem::path> RootCandidates();

    // Text resources (.xml .json .txt .prefab). A UTF-8 byte-order mark is dropped.
    static std::optional<std::string> LoadText(std::string_view name);
    // A text resource parsed as XML; a parse error is logged with the name.
    static std::optional<XmlDocument> LoadXml(std::string_view name);
    // Any resource's bytes, as stored.
    static std::optional<std::vector<std::uint8_t>> LoadBytes(std::string_view name);
    // Whether a resource of any kind exists; logs nothing for a missing one.
    static bool Exists(std::string_view name);
    // The file of a picture, sound or font (.png .jpg .jpeg .ogg .wav .ttf), for the loaders
    // that open files themselves.
    static std::optional<std::filesystem::path> ResolvePath(std::string_view name);

    static bool IsSafeName(std::string_view name);
};

}  // namespace engine

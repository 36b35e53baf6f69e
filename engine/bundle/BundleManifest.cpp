/*
 * Converts between a bundle's asset list and its JSON text. Parsing goes from cheap checks to
 * costly ones: text size, JSON shape, format, list length, then each name, and the first problem
 * ends it with no names returned. Writing applies none of these checks.
 */
#include "engine/bundle/BundleManifest.h"

#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/bundle/BundleNames.h"

namespace engine {

std::optional<std::vector<std::string>> BundleManifest::Parse(std::string_view text, const BundleLimits& limits,
                                                              std::string& error) {
    // Must come before the parse, which builds the whole document in memory.
    if (text.size() > limits.maxManifestBytes) {
        error = "manifest larger than " + std::to_string(limits.maxManifestBytes) + " bytes";
        return std::nullopt;
    }
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = "manifest is not a JSON object";
        return std::nullopt;
    }
    const auto formatField = document.find("format");
    if (formatField == document.end() || !formatField->is_number_integer() || formatField->get<long long>() != format) {
        error = "manifest format is not " + std::to_string(format);
        return std::nullopt;
    }
    const auto assets = document.find("assets");
    if (assets == document.end() || !assets->is_array()) {
        error = "manifest has no \"assets\" list";
        return std::nullopt;
    }
    // Bounds the reserve and the loop below; a list of exactly `maxEntries` names is still
    // accepted.
    if (assets->size() > limits.maxEntries) {
        error = "manifest lists more than " + std::to_string(limits.maxEntries) + " assets";
        return std::nullopt;
    }
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    names.reserve(assets->size());
    for (const nlohmann::json& item : *assets) {
        if (!item.is_string()) {
            error = "manifest lists an asset name that is not text";
            return std::nullopt;
        }
        // A reference into `document`, valid while it lives; the name is copied only when stored.
        const std::string& name = item.get_ref<const std::string&>();
        if (auto problem = BundleNames::EntryNameProblem(name, limits.maxNameBytes)) {
            error = "manifest lists a bad name \"" + BundleNames::Printable(name) + "\": " + *problem;
            return std::nullopt;
        }
        if (name == BundleNames::manifestName) {
            error = "manifest lists itself";
            return std::nullopt;
        }
        // The insert both tests and records the name. The set finds repeats without rescanning the
        // list, while the vector keeps manifest order.
        if (!seen.insert(name).second) {
            error = "manifest lists \"" + BundleNames::Printable(name) + "\" twice";
            return std::nullopt;
        }
        names.push_back(name);
    }
    return names;
}

// An empty `names` gives an empty "assets" list, which `Parse` accepts. A name that is not UTF-8
// makes the dump throw.
std::string BundleManifest::Write(const std::vector<std::string>& names) {
    nlohmann::json document;
    document["format"] = format;
    document["assets"] = names;
    return document.dump(2) + "\n";
}

}  // namespace engine

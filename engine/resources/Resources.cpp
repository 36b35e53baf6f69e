/*
 * Turns a resource name into a file under one assets folder and reads it. Lookups share one path:
 * the name is checked, joined to the root, then tried with each extension of the wanted kinds. The
 * root is shared state behind a mutex, searched for on first use and kept until it is set or
 * reset. The loaders log a failure and return an empty optional.
 */
#include "engine/resources/Resources.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/WholeFile.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

struct RootState {
    std::mutex mutex;
    std::optional<fs::path> root;
};

// Built on the first call, so it is ready even for code that runs during static initialisation.
RootState& State() {
    static RootState state;
    return state;
}

// A name made printable for a log line: it may hold any byte when it came from outside.
std::string Printable(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text = "\"";
    for (char c : name) {
        // Plain char may be signed, which would make UTF-8 bytes negative and escape them as
        // control bytes. As unsigned they pass through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '"' || c == '\\') {
            text += "\\x";
            // High half first, then low: a newline, 0x0A, gives digits 0 and 10, written \x0A.
            text += kHex[byte >> 4];
            text += kHex[byte & 0x0F];
        } else {
            text += c;
        }
    }
    return text + "\"";
}

bool IsDirectory(const fs::path& path) {
    // The error_code overload keeps a missing or unreadable path from throwing; it simply counts
    // as no directory.
    std::error_code error;
    return fs::is_directory(path, error);
}

bool IsRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::optional<fs::path> ExecutableFolder() {
    std::error_code error;
    // Where this link cannot be read, the candidates beside the executable are left out.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error || executable.empty()) return std::nullopt;
    return executable.parent_path();
}

// Runs while Root holds the mutex, which is not recursive, so nothing called from here may call
// Root, SetRoot or ResetRoot.
fs::path FindRoot() {
    if (const char* variable = std::getenv("SEEKSCAPE_ASSETS"); variable && *variable && !IsDirectory(variable))
        Log::Warning(std::string("SEEKSCAPE_ASSETS names no folder: ") + variable);
    const std::vector<fs::path> candidates = Resources::RootCandidates();
    for (const fs::path& candidate : candidates) {
        if (IsDirectory(candidate)) {
            Log::Info("Assets folder: " + candidate.string());
            return candidate;
        }
    }
    std::string tried;
    for (const fs::path& candidate : candidates) tried += " " + candidate.string();
    Log::Error("No assets folder found; looked in" + tried);
    // RootCandidates ends with the source tree's folder unconditionally, so the list is not empty
    // and back() is valid. Later lookups then fail one by one as missing files.
    return candidates.back();
}

// The file a name stands for, trying each extension in order and then the name as written.
std::optional<fs::path> Find(std::string_view name, const std::vector<std::vector<std::string>>& extensionLists) {
    const fs::path base = Resources::Root() / fs::path(std::string(name));
    for (const std::vector<std::string>& extensions : extensionLists) {
        for (const std::string& extension : extensions) {
            fs::path candidate = base;
            // += appends plain text, where / would start a new folder step: "Level1/Map" becomes
            // "Level1/Map.xml". A dot already in the name is kept.
            candidate += extension;
            if (IsRegularFile(candidate)) return candidate;
        }
    }
    // The bare name comes last, so "Notes.json" is tried as "Notes.json.xml" and so on before the
    // file itself.
    if (IsRegularFile(base)) return base;
    return std::nullopt;
}

std::optional<std::string> ReadFile(const fs::path& path) { return ReadWholeFileText(path); }

// Shared front of every lookup: refuses hostile names and reports missing ones.
std::optional<fs::path> Locate(std::string_view name, const std::vector<std::vector<std::string>>& extensionLists,
                               bool logMissing) {
    // Must come before Find: joining an absolute path with / would discard the root altogether.
    if (!Resources::IsSafeName(name)) {
        Log::Warning("Refused resource name " + Printable(name));
        return std::nullopt;
    }
    std::optional<fs::path> path = Find(name, extensionLists);
    if (!path && logMissing) Log::Warning("Resource not found: " + Printable(name));
    return path;
}

std::optional<std::string> ReadResource(std::string_view name, const std::vector<std::vector<std::string>>& kinds) {
    const std::optional<fs::path> path = Locate(name, kinds, true);
    if (!path) return std::nullopt;
    std::optional<std::string> content = ReadFile(*path);
    if (!content) Log::Warning("Resource " + Printable(name) + " could not be read: " + path->string());
    return content;
}

}  // namespace

const std::vector<std::string>& Resources::TextExtensions() {
    static const std::vector<std::string> extensions = {".xml", ".json", ".txt", ".prefab"};
    return extensions;
}

const std::vector<std::string>& Resources::MediaExtensions() {
    static const std::vector<std::string> extensions = {".png", ".jpg", ".jpeg", ".ogg", ".wav", ".ttf"};
    return extensions;
}

void Resources::SetRoot(fs::path root) {
    std::lock_guard lock(State().mutex);
    State().root = std::move(root);
}

void Resources::ResetRoot() {
    std::lock_guard lock(State().mutex);
    State().root.reset();
}

fs::path Resources::Root() {
    std::lock_guard lock(State().mutex);
    // The fallback folder is remembered too, so a failed search is neither repeated nor logged
    // again until ResetRoot.
    if (!State().root) State().root = FindRoot();
    // The copy is made under the lock, so a later SetRoot cannot change what the caller holds.
    return *State().root;
}

std::vector<fs::path> Resources::RootCandidates() {
    std::vector<fs::path> candidates;
    if (const char* variable = std::getenv("SEEKSCAPE_ASSETS"); variable && *variable)
        candidates.emplace_back(variable);
    if (const std::optional<fs::path> folder = ExecutableFolder()) {
        // Normalising is purely textual: "/opt/game/bin/../assets" becomes "/opt/game/assets".
        candidates.push_back((*folder / ".." / "assets").lexically_normal());
        candidates.push_back(*folder / "assets");
    }
    candidates.push_back(fs::path(SEEKSCAPE_SOURCE_DIR) / "assets");
    return candidates;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    std::optional<std::string> text = ReadResource(name, {TextExtensions()});
    // The mark is three bytes long and would otherwise reach the parsers as content.
    if (text && text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    return text;
}

std::optional<XmlDocument> Resources::LoadXml(std::string_view name) {
    const std::optional<std::string> text = LoadText(name);
    if (!text) return std::nullopt;
    std::string error;
    std::optional<XmlDocument> document = XmlDocument::Parse(*text, &error);
    // LoadText has already logged a missing or unreadable file, so only parse errors are reported
    // here.
    if (!document) Log::Warning("Resource " + Printable(name) + ": " + error);
    return document;
}

std::optional<std::vector<std::uint8_t>> Resources::LoadBytes(std::string_view name) {
    // Text extensions go first: with both "Map.txt" and "Map.png" present, "Map" gives the text
    // file here but the picture from ResolvePath.
    const std::optional<std::string> content = ReadResource(name, {TextExtensions(), MediaExtensions()});
    if (!content) return std::nullopt;
    return std::vector<std::uint8_t>(content->begin(), content->end());
}

bool Resources::Exists(std::string_view name) {
    // Only the missing-file warning is silenced; a refused name is still logged.
    return Locate(name, {TextExtensions(), MediaExtensions()}, false).has_value();
}

std::optional<fs::path> Resources::ResolvePath(std::string_view name) {
    return Locate(name, {MediaExtensions()}, true);
}

bool Resources::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || c == '\\' || c == ':') return false;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = name.find('/', start);
        // Steps are checked one at a time: "a//b" yields "a" and then an empty step, and "a/" ends
        // in an empty step, so both are refused.
        const std::string_view step = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (step.empty() || step == "." || step == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

}  // namespace engine

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The cache's record of what it holds: one version per bundle name, with the size and hash of the
// stored file so that a damaged file is noticed before it is opened. Stored as "index.json":
//   {"format": 1, "bundles": [{"name": "Level5", "version": 3, "bytes": 1234, "hash": "<16 hex>"}]}
class BundleIndex {
public:
    struct Record {
        std::string name;
        int version = 0;
        std::uint64_t bytes = 0;
        std::uint64_t hash = 0;
    };

    static constexpr std::string_view fileName = "index.json";
    static constexpr int format = 1;

    // The index, or none with `error` set when the text is not a well-formed index (bad JSON, a bad
    // bundle name, a negative version, a name recorded twice).
    static std::optional<BundleIndex> Parse(std::string_view text, std::string& error);
    std::string Write() const;

    // The file a bundle is stored in, made from the name and version only.
    static std::string StoredFileName(std::string_view name, int version);

    const std::vector<Record>& Records() const { return records; }
    const Record* Find(std::string_view name) const;
    // Adds `record`, replacing the record of the same name (the cache keeps one version per name).
    void Put(Record record);
    bool Remove(std::string_view name);
    void Clear() { records.clear(); }

private:
    std::vector<Record> records;
};

}  // namespace engine

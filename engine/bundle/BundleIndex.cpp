/*
 * Turns the list of held bundles into JSON text and back, keeping one record per name. Parsing is
 * all or nothing: records gather in a local index that is returned once every one has passed, so a
 * caller never gets part of a list. Nothing here touches the disk; reading and storing the text is
 * left to the caller.
 */
#include "engine/bundle/BundleIndex.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/bundle/BundleNames.h"

namespace engine {
namespace {

// Sixteen digits and the terminating NUL fill the buffer exactly. Zero padding matters because
// `FromHex` refuses other lengths: 255 becomes "00000000000000ff".
std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Accepts just what `Hex` writes: sixteen lowercase digits, with no prefix or sign. The fixed
// length also means the shifts cannot overflow 64 bits.
std::optional<std::uint64_t> FromHex(const std::string& text) {
    if (text.size() != 16) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        // Each digit moves the earlier ones up four bits: a text ending in "1f" after zeros gives
        // 1, then 1 * 16 + 15 = 31.
        value = (value << 4) | static_cast<std::uint64_t>(digit);
    }
    return value;
}

}  // namespace

std::optional<BundleIndex> BundleIndex::Parse(std::string_view text, std::string& error) {
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value for the
    // next test to catch.
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        error = "index is not a JSON object";
        return std::nullopt;
    }
    const auto formatField = document.find("format");
    if (formatField == document.end() || !formatField->is_number_integer() || formatField->get<long long>() != format) {
        error = "index format is not " + std::to_string(format);
        return std::nullopt;
    }
    const auto bundles = document.find("bundles");
    if (bundles == document.end() || !bundles->is_array()) {
        error = "index has no \"bundles\" list";
        return std::nullopt;
    }
    BundleIndex index;
    for (const nlohmann::json& item : *bundles) {
        if (!item.is_object()) {
            error = "index holds a record that is not an object";
            return std::nullopt;
        }
        const auto name = item.find("name");
        const auto version = item.find("version");
        const auto bytes = item.find("bytes");
        const auto hash = item.find("hash");
        // The size must be an unsigned whole number, so -1 and 12.0 are both refused here and the
        // 64-bit read below cannot wrap.
        if (name == item.end() || !name->is_string() || version == item.end() || !version->is_number_integer() ||
            bytes == item.end() || !bytes->is_number_unsigned() || hash == item.end() || !hash->is_string()) {
            error = "index holds an incomplete record";
            return std::nullopt;
        }
        Record record;
        record.name = name->get<std::string>();
        // The name later becomes part of a file name through `StoredFileName`, so it must pass the
        // same rules as a requested one. Until it has passed, it goes into messages only through
        // `Printable`.
        if (auto problem = BundleNames::BundleNameProblem(record.name)) {
            error = "index holds a bad bundle name \"" + BundleNames::Printable(record.name) + "\": " + *problem;
            return std::nullopt;
        }
        // Read wide and then narrowed: 3000000000 is caught by the range test instead of wrapping
        // to a negative int.
        const long long versionValue = version->get<long long>();
        if (versionValue < 0 || versionValue > std::numeric_limits<int>::max()) {
            error = "index holds a bad version for " + record.name;
            return std::nullopt;
        }
        record.version = static_cast<int>(versionValue);
        record.bytes = bytes->get<std::uint64_t>();
        const auto hashValue = FromHex(hash->get<std::string>());
        if (!hashValue) {
            error = "index holds a bad hash for " + record.name;
            return std::nullopt;
        }
        record.hash = *hashValue;
        if (index.Find(record.name)) {
            error = "index records " + record.name + " twice";
            return std::nullopt;
        }
        index.records.push_back(std::move(record));
    }
    return index;
}

// The JSON library throws when asked to dump text that is not UTF-8. Names that pass
// `BundleNameProblem` are plain ASCII and cannot cause that.
std::string BundleIndex::Write() const {
    nlohmann::json list = nlohmann::json::array();
    for (const Record& record : records)
        list.push_back({{"name", record.name}, {"version", record.version}, {"bytes", record.bytes},
                        {"hash", Hex(record.hash)}});
    nlohmann::json document;
    document["format"] = format;
    document["bundles"] = std::move(list);
    return document.dump(2) + "\n";
}

// "Level5" in version 3 gives "Level5.v3.zip". The version is in the name, so two versions of one
// bundle never share a file.
std::string BundleIndex::StoredFileName(std::string_view name, int version) {
    return std::string(name) + ".v" + std::to_string(version) + ".zip";
}

// The pointer leads into `records`, so `Put`, `Remove` or `Clear` can leave it dangling; copy what
// is needed before calling them.
const BundleIndex::Record* BundleIndex::Find(std::string_view name) const {
    const auto found = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.name == name; });
    return found == records.end() ? nullptr : &*found;
}

// The replacement goes to the end of the list. `record` is the method's own copy, so its name
// stays valid while the old record is erased.
void BundleIndex::Put(Record record) {
    Remove(record.name);
    records.push_back(std::move(record));
}

// `name` must not view a string held in `records`, since erasing moves those strings while the
// comparison still runs. False means there was nothing to remove.
bool BundleIndex::Remove(std::string_view name) {
    return std::erase_if(records, [&](const Record& r) { return r.name == name; }) > 0;
}

}  // namespace engine

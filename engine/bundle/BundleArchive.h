#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// An opened bundle archive. By the time one exists its directory and manifest have been checked
// (names, sizes, duplicates, the manifest matching the directory); entry data is checked as it is
// read. Entries are reached by manifest name only and only ever handed out as bytes: nothing here
// knows about folders, so no entry name can ever become a path.
//
// Reading is not thread-safe; bundles are used from the main thread.
class BundleArchive {
public:
    virtual ~BundleArchive() = default;

    // The asset names from the manifest, in manifest order.
    virtual const std::vector<std::string>& Names() const = 0;
    virtual bool Contains(std::string_view name) const = 0;

    // The bytes of the entry listed as `name`; none for an unlisted name or a damaged entry (data
    // that does not match its announced size or checksum, or exceeds the caps), with the reason in
    // `error` when given.
    virtual std::optional<std::string> ReadEntry(std::string_view name, std::string* error = nullptr) = 0;

    // Reads every listed entry through the same checks and throws the bytes away; false with the
    // first problem in `error`. This is what makes a downloaded bundle trustworthy enough to keep.
    virtual bool Verify(std::string& error) = 0;
};

}  // namespace engine

// Addresses from outside: the scheme test and the file addresses of the content folder.
#include "engine/web/WebUrl.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const std::string url(fuzz::Text(data, size));
    (void)engine::IsAllowedWebScheme(engine::UrlScheme(url));
    if (const auto path = engine::PathFromFileUrl(url)) {
        // A path that came out holds no NUL: it would end the name the system sees early.
        if (path->string().find('\0') != std::string::npos) __builtin_trap();
        if (path->is_absolute()) {
            const auto back = engine::PathFromFileUrl(engine::FileUrlFromPath(*path));
            if (!back || *back != *path) __builtin_trap();
        }
    }
    return 0;
}

// seekscape-bundle-pack <folder> <out.zip>: packs a level's content folder into a bundle the game
// can download. The packing itself lives in ZipBundlePacker so the tests run the same code.

#include <cstdio>
#include <string>

#include "platform/sdl/archive/ZipBundlePacker.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <folder> <out.zip>\n", argc > 0 ? argv[0] : "seekscape-bundle-pack");
        return 2;
    }
    std::string error;
    if (!engine::ZipBundlePacker::PackFolder(argv[1], argv[2], error)) {
        std::fprintf(stderr, "seekscape-bundle-pack: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

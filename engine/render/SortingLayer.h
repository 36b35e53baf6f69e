#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named sorting layers, bottom to top. Renderers in a higher layer draw above those in a lower
// one whatever their order inside the layer. "Default" is always there.
class SortingLayer {
public:
    // Replaces the list; "Default" is put first when the list leaves it out.
    static void Define(std::vector<std::string> bottomToTop);
    static const std::vector<std::string>& names();
    // A layer's place in the list; an unknown name is "Default"'s place, with a warning.
    static int ValueOf(std::string_view name);
    static std::string NameOf(int value);
};

}  // namespace engine

#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"

namespace engine {

// Names of the properties other modules register, shared here so that a clip and the module that
// sets the value cannot disagree on a spelling.
namespace animated {
inline constexpr std::string_view kRectTransform = "RectTransform";
inline constexpr std::string_view kAnchoredPositionX = "anchoredPosition.x";
inline constexpr std::string_view kAnchoredPositionY = "anchoredPosition.y";
inline constexpr std::string_view kSizeX = "sizeDelta.x";
inline constexpr std::string_view kSizeY = "sizeDelta.y";
inline constexpr std::string_view kSpriteRenderer = "SpriteRenderer";
inline constexpr std::string_view kImage = "Image";
inline constexpr std::string_view kText = "Text";
inline constexpr std::string_view kColorR = "color.r";
inline constexpr std::string_view kColorG = "color.g";
inline constexpr std::string_view kColorB = "color.b";
inline constexpr std::string_view kColorA = "color.a";
inline constexpr std::string_view kFillAmount = "fillAmount";
inline constexpr std::string_view kSprite = "sprite";
inline constexpr std::string_view kCamera = "Camera";
inline constexpr std::string_view kOrthographicSize = "orthographicSize";
}  // namespace animated

// The seam through which clips reach components this module does not know: rect transforms,
// sprite renderers, UI images, cameras. Each of those modules registers a setter per
// (component type name, property name) when it sets itself up; a clip names the pair.
// Transform values and the active flag need no registration: the animator sets them itself.
class AnimatedProperty {
public:
    // A setter finds its component on the object and sets the value; false when the object has
    // no such component (the animator then logs once).
    using FloatSetter = std::function<bool(GameObject&, float)>;
    using TextSetter = std::function<bool(GameObject&, const std::string&)>;

    // A later registration of the same pair replaces the earlier one.
    static void RegisterFloat(std::string_view component, std::string_view property, FloatSetter setter);
    static void RegisterText(std::string_view component, std::string_view property, TextSetter setter);

    // The usual shape: the first component of type C on the object gets the value.
    //   AnimatedProperty::RegisterFloat<Image>(animated::kImage, animated::kFillAmount,
    //                                          [](Image& i, float v) { i.SetFillAmount(v); });
    template <class C, class F>
    static void RegisterFloat(std::string_view component, std::string_view property, F set) {
        RegisterFloat(component, property, FloatSetter([set](GameObject& o, float v) {
                          C* c = o.GetComponent<C>();
                          if (!c) return false;
                          set(*c, v);
                          return true;
                      }));
    }
    template <class C, class F>
    static void RegisterText(std::string_view component, std::string_view property, F set) {
        RegisterText(component, property, TextSetter([set](GameObject& o, const std::string& v) {
                         C* c = o.GetComponent<C>();
                         if (!c) return false;
                         set(*c, v);
                         return true;
                     }));
    }

    // Empty functions when nothing is registered for the pair.
    static FloatSetter FindFloat(std::string_view component, std::string_view property);
    static TextSetter FindText(std::string_view component, std::string_view property);
};

}  // namespace engine

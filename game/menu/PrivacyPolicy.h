#pragma once

#include "engine/core/Component.h"

namespace game {

// The settings' privacy button: opens the maker's privacy-policy page (a build setting) through
// the platform, which only opens the links the app allows.
class PrivacyPolicy : public engine::Component {
public:
    ENGINE_CLASS_TABLE()

    void OpenPrivacyPolicyLink();
};

}  // namespace game

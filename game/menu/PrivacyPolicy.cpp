/*
 * Opens the privacy-policy page by handing its address to the platform's services. The method is
 * registered by name so that it can be called by that name; without services a tap leaves only a
 * warning.
 */
#include "game/menu/PrivacyPolicy.h"

#include "engine/app/AppServices.h"
#include "engine/core/Log.h"
#include "game/state/MakerLinks.h"

namespace game {

const engine::ClassTable& PrivacyPolicy::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Method("OpenPrivacyPolicyLink", &PrivacyPolicy::OpenPrivacyPolicyLink);
    return table;
}

void PrivacyPolicy::OpenPrivacyPolicyLink() {
    engine::AppServices* services = engine::AppServices::Current();
    if (!services) {
        engine::Log::Warning("No platform to open the privacy policy with");
        return;
    }
    services->OpenUrl(MakerLinks::privacyPolicyUrl);
}

}  // namespace game

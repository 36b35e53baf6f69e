/*
 * Stores each permitted link in call order and reports success.
 */
#include "platform/headless/app/RecordingAppServices.h"

namespace engine {

bool RecordingAppServices::OpenAllowedUrl(const std::string& url) {
    openedUrls_.push_back(url);
    return true;
}

}  // namespace engine

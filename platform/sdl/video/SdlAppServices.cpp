/*
 * Stateless wrappers over SDL: a failed link is logged and returned as false, and a failed locale
 * query becomes an empty list.
 */
#include "platform/sdl/video/SdlAppServices.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

bool SdlAppServices::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning(std::string("Cannot open a link: ") + SDL_GetError());
        return false;
    }
    return true;
}

std::vector<std::string> SdlAppServices::PreferredLocales() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // SDL ends the array with an entry whose language is null. The country may be null as well,
    // which leaves the plain "en".
    for (const SDL_Locale* l = locales; l->language; ++l) {
        std::string name = l->language;
        if (l->country) name += std::string("_") + l->country;
        out.push_back(std::move(name));
    }
    SDL_free(locales);
    return out;
}

void SdlAppServices::KeepScreenAwake(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace engine

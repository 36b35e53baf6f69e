/*
 * Applies the shared rules and then hands over to the platform's virtual methods. Links pass the
 * policy first, the language is chosen from the platform's locales and the environment, and
 * quitting goes through the current engine. The installed instance is a plain pointer in
 * InstalledServices.
 */
#include "engine/app/AppServices.h"

#include "engine/app/LinkPolicy.h"
#include "engine/app/SystemLanguage.h"
#include "engine/core/Engine.h"
#include "engine/core/InstalledServices.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// A refused link may come from downloaded content: keep the log line short and on one line.
std::string Printable(std::string_view url) {
    std::string out;
    // Bytes are taken as unsigned, so those from 0x80 up are not mistaken for control characters
    // and UTF-8 text survives. A link of 250 bytes is logged as its first 200 and "...".
    for (unsigned char c : url.substr(0, 200)) out += (c < 0x20 || c == 0x7f) ? '?' : static_cast<char>(c);
    if (url.size() > 200) out += "...";
    return out;
}
}  // namespace

AppServices::AppServices(AppFolders folders, std::string packageIdentifier, Environment::Lookup env)
    : folders_(std::move(folders)), packageIdentifier_(std::move(packageIdentifier)), env_(std::move(env)) {}

bool AppServices::OpenUrl(std::string_view url) {
    std::string reason;
    if (!LinkPolicy::IsAllowed(url, &reason)) {
        Log::Warning("Link not opened (" + reason + "): '" + Printable(url) + "'");
        return false;
    }
    return OpenAllowedUrl(std::string(url));
}

void AppServices::Quit() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) return;
    if (engine->quitRequested()) return;
    engine->ApplicationQuit();
    engine->RequestQuit();
}

std::string AppServices::SystemLanguage() const { return SystemLanguage::Choose(PreferredLocales(), env_); }

void AppServices::SetKeepScreenAwake(bool on) {
    // Stored before the platform is told, so an override that reads the getter sees the new value.
    keepScreenAwake_ = on;
    ApplyKeepScreenAwake(on);
}

void AppServices::SetTargetFrameRate(int framesPerSecond) {
    // Without a running engine the request is dropped, not kept for later.
    if (Engine::TryCurrent()) Time::SetTargetFrameRate(framesPerSecond);
}

AppServices* AppServices::Current() { return InstalledServices::Current().app; }
void AppServices::Install(AppServices* services) { InstalledServices::Current().app = services; }

}  // namespace engine

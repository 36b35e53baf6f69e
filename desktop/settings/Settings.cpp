/*
 * Builds the settings in layers and writes them back as JSON. Defaults come first, then each
 * usable value of the file, then the environment's content address on top. Reader does the
 * per-value checking: it looks up a key, tests type and range, and assigns the field only when
 * both fit, so a rejected value leaves whatever the field held before. Keys it is not asked for
 * are ignored, and Save does not write them back.
 */
#include "desktop/settings/Settings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/app/AtomicFile.h"
#include "engine/core/Log.h"

namespace desktop {

using engine::AtomicFile;
using engine::Environment;
using engine::Log;

namespace {

using Json = nlohmann::json;

// Takes each known value of one JSON object, warning about values of the wrong kind; the field
// keeps its default then.
class Reader {
public:
    Reader(const Json& object, std::string where, std::string file)
        : object_(object), where_(std::move(where)), file_(std::move(file)) {}

    // With allowEmpty false an empty string is rejected like a wrong type, for fields that have no
    // meaning when blank.
    void Text(const char* key, std::string& field, bool allowEmpty = true) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_string() || (!allowEmpty && v->get_ref<const std::string&>().empty()))
            return Wrong(key, allowEmpty ? "a text" : "a text that is not empty");
        field = v->get<std::string>();
    }
    void Bool(const char* key, bool& field) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_boolean()) return Wrong(key, "true or false");
        field = v->get<bool>();
    }
    // The final cast relies on min and max lying within int, and the unsigned comparison on max
    // not being negative. Callers must keep to both.
    void Int(const char* key, int& field, long long min, long long max) {
        const Json* v = Find(key);
        if (!v) return;
        // True for signed and unsigned integers alike, but not for a number written with a
        // fraction: 3.0 is refused, even though its value is whole.
        if (!v->is_number_integer()) return Wrong(key, "a whole number");
        // Compare in the type the number was read as: a huge value must not wrap into range.
        const bool inRange = v->is_number_unsigned()
                                 ? v->get<unsigned long long>() <= static_cast<unsigned long long>(max) &&
                                       static_cast<long long>(v->get<unsigned long long>()) >= min
                                 : v->get<long long>() >= min && v->get<long long>() <= max;
        if (!inRange) return Wrong(key, "a number from " + std::to_string(min) + " to " + std::to_string(max));
        // Without the range check above, 4294967296 would typically be cut down to 0 here and pass
        // for a real setting.
        field = static_cast<int>(v->get<long long>());
    }
    // Whole numbers are accepted too, so 5 and 5.0 mean the same. The warning prints max as an
    // integer, so pass a whole number of seconds.
    void Seconds(const char* key, double& field, double max) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < 0 || v->get<double>() > max)
            return Wrong(key, "a number of seconds from 0 to " + std::to_string(static_cast<int>(max)));
        field = v->get<double>();
    }
    // Returns nullptr both for an absent key and for a value of another type, but warns only about
    // the latter. The pointer leads into the parsed document and is valid only as long as that is.
    const Json* Object(const char* key) {
        const Json* v = Find(key);
        if (!v) return nullptr;
        if (!v->is_object()) {
            Wrong(key, "an object");
            return nullptr;
        }
        return v;
    }

private:
    // A null counts as absent, so "standIn": null keeps the defaults without a warning.
    const Json* Find(const char* key) const {
        auto it = object_.find(key);
        return it == object_.end() || it->is_null() ? nullptr : &*it;
    }
    // where_ is the prefix of the enclosing object. A versionCode of 12000 is reported as
    // "standIn.versionCode should be a number from 0 to 9999".
    void Wrong(const char* key, const std::string& expected) const {
        Log::Warning("Settings file '" + file_ + "': " + where_ + key + " should be " + expected + "; the default is used");
    }

    // Held by reference: the parsed document has to outlive the Reader, as root does in Load.
    const Json& object_;
    std::string where_;
    std::string file_;
};

// An unset or empty variable leaves the content address as it was.
void ApplyEnvironment(Settings& settings, const Environment::Lookup& env) {
    if (auto url = env(Settings::kContentUrlVariable); url && !url->empty()) settings.contentUrl = *url;
}

}  // namespace

// The build packs the downloadable locations into its own content folder (content/CMakeLists.txt).
std::string Settings::BuiltInContentUrl() { return std::string("file://") + SEEKSCAPE_CONTENT_DIR + "/"; }

// contentUrl has no initializer in the class, so it gets its value here; the other fields already
// hold theirs.
Settings Settings::Defaults(const Environment::Lookup& env) {
    Settings settings;
    settings.contentUrl = BuiltInContentUrl();
    ApplyEnvironment(settings, env);
    return settings;
}

// Each early return hands back the result of Defaults, which already includes the environment's
// address.
Settings Settings::Load(const std::filesystem::path& file, const Environment::Lookup& env) {
    Settings settings = Defaults(env);
    if (!AtomicFile::Exists(file)) {
        Log::Info("No settings file at '" + file.string() + "'; using the defaults");
        return settings;
    }
    std::string error;
    auto text = AtomicFile::Read(file, &error, 1u << 20);
    if (!text) {
        Log::Warning("Settings file unreadable (" + error + "); using the defaults");
        return settings;
    }
    // With exceptions off, a syntax error gives a discarded value instead of throwing. Valid JSON
    // such as [] parses but is turned away by the object check.
    const Json root = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Warning("Settings file '" + file.string() + "' is damaged (not a JSON object); using the defaults");
        return settings;
    }

    Reader top(root, "", file.string());
    // The probe address may be empty because EffectiveProbeUrl then falls back to this one, which
    // therefore must not be.
    top.Text("contentUrl", settings.contentUrl, false);
    top.Text("connectivityProbeUrl", settings.connectivityProbeUrl);
    top.Text("socialPageUrl", settings.socialPageUrl);
    top.Text("webSiteUrl", settings.webSiteUrl);
    top.Text("privacyPolicyUrl", settings.privacyPolicyUrl);
    top.Text("packageIdentifier", settings.packageIdentifier, false);
    if (const Json* standIn = top.Object("standIn")) {
        StandInSettings& s = settings.standIn;
        Reader r(*standIn, "standIn.", file.string());
        r.Bool("amazonEdition", s.amazonEdition);
        r.Bool("noActivity", s.noActivity);
        r.Bool("videosReady", s.videosReady);
        r.Bool("offline", s.offline);
        r.Int("startInterstitialId", s.startInterstitialId, 0, 1000000);
        r.Bool("disableLog", s.disableLog);
        r.Bool("cmsReady", s.cmsReady);
        r.Bool("doubleCoinsOffer", s.doubleCoinsOffer);
        r.Seconds("adOverlaySeconds", s.adOverlaySeconds, 60);
        r.Int("versionCode", s.versionCode, 0, 9999);
        r.Bool("nativeAdsSucceed", s.nativeAdsSucceed);
        r.Int("nativeAdLoadMilliseconds", s.nativeAdLoadMilliseconds, 0, 60000);
    }
    // Applied a second time because the file's contentUrl may just have overwritten the address
    // that Defaults took from the environment.
    ApplyEnvironment(settings, env);
    return settings;
}

// Writes every field, including those still at their default, so a default changed later in the
// code does not reach a file saved before.
bool Settings::Save(const std::filesystem::path& file, std::string* error) const {
    const StandInSettings& s = standIn;
    // A braced list becomes a JSON object only while each element is a pair starting with a
    // string; one odd element would make it an array, which Load rejects. The keys must match
    // those Load reads.
    Json root = {
        {"contentUrl", contentUrl},
        {"connectivityProbeUrl", connectivityProbeUrl},
        {"socialPageUrl", socialPageUrl},
        {"webSiteUrl", webSiteUrl},
        {"privacyPolicyUrl", privacyPolicyUrl},
        {"packageIdentifier", packageIdentifier},
        {"standIn",
         {{"amazonEdition", s.amazonEdition},
          {"noActivity", s.noActivity},
          {"videosReady", s.videosReady},
          {"offline", s.offline},
          {"startInterstitialId", s.startInterstitialId},
          {"disableLog", s.disableLog},
          {"cmsReady", s.cmsReady},
          {"doubleCoinsOffer", s.doubleCoinsOffer},
          {"adOverlaySeconds", s.adOverlaySeconds},
          {"versionCode", s.versionCode},
          {"nativeAdsSucceed", s.nativeAdsSucceed},
          {"nativeAdLoadMilliseconds", s.nativeAdLoadMilliseconds}}},
    };
    // Replacement of invalid UTF-8 keeps dump() from throwing on a hand-edited value.
    return AtomicFile::Write(file, root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n", error);
}

}  // namespace desktop

/*
 * Gathers the games to promote, with links, titles, icons and covers, from a download, a cached
 * copy or a built-in copy. Start leads to CheckAssetsAtPath, which works out the catalogue address
 * and then starts the download and a countdown side by side. When the download fails, finds an
 * unchanged version or runs out of time, BeginFallback starts reading the cached copy, which gives
 * way to the built-in one if a needed file is missing or damaged. The sources fill the same two
 * lists, so the download tests fallbackBegun_ after its waits and stops once it is set.
 */
#include "game/menu/CrossPromotion.h"

#include <cctype>
#include <span>

#include "engine/app/AppServices.h"
#include "engine/app/AtomicFile.h"
#include "engine/app/LinkPolicy.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/text/Numbers.h"
#include "engine/text/Uri.h"
#include "engine/text/XmlDocument.h"
#include "engine/web/WebClient.h"
#include "engine/web/WebUrl.h"
#include "game/state/CachedLookup.h"
#include "game/state/ContentServices.h"
#include "game/state/GlobalVariables.h"
#include "game/state/StateServices.h"

namespace game {

// These values belong to the class, not to one component: a second component goes on with the same
// progress and with whatever is left of the time budget until ResetStatics runs.
float CrossPromotion::progress = 0;
bool CrossPromotion::loadingFinished = false;
int CrossPromotion::version = 0;
std::string CrossPromotion::xmlURL;
std::string CrossPromotion::assetsPathXML;
float CrossPromotion::timeToDownloadIcons = CrossPromotion::kDownloadBudget;
engine::Ref<CrossPromotion> CrossPromotion::instance;

namespace {

using engine::Log;

engine::WebClient* Web() {
    ContentServices* services = ContentServices::Current();
    return services ? services->web : nullptr;
}

// Null when the bytes do not decode, which the loaders take as a damaged picture.
std::shared_ptr<engine::Texture> DecodePicture(std::span<const uint8_t> bytes, const std::string& label) {
    auto picture = engine::Texture::Decode(bytes, label);
    // Decoded to know it is sound; held as its file until a screen that shows it draws it (most
    // runs never open one).
    if (picture) picture->ReleasePixels();
    return picture;
}

// An empty body is answered with null here, before any decoding is tried.
std::shared_ptr<engine::Texture> DecodePicture(const std::string& bytes, const std::string& label) {
    if (bytes.empty()) return nullptr;
    return DecodePicture(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), label);
}

std::shared_ptr<engine::Texture> DecodeFile(const std::filesystem::path& file) {
    const auto bytes = engine::AtomicFile::Read(file);
    if (!bytes) return nullptr;
    return DecodePicture(*bytes, file.filename().string());
}

std::shared_ptr<engine::Texture> BuiltInPicture(const std::string& name) {
    const auto bytes = engine::Resources::LoadBytes(name);
    if (!bytes) return nullptr;
    return DecodePicture(*bytes, name);
}

// The overload with an error code is used so that a folder that cannot be read counts as "not
// there" instead of throwing. An empty optional, as without a data folder, gives false as well.
bool Exists(const std::optional<std::filesystem::path>& file) {
    std::error_code ignored;
    return file && std::filesystem::is_regular_file(*file, ignored);
}

// Writes a cached file, making its folder first; a failure is logged and the game goes on.
void WriteCached(const std::optional<std::filesystem::path>& file, const std::string& bytes) {
    // No path means there is no data folder or the name was not plain; nothing is kept then, and
    // nothing is logged.
    if (!file) return;
    std::error_code error;
    std::filesystem::create_directories(file->parent_path(), error);
    std::string why;
    // A folder error skips the write, and the message then comes from the folder error; otherwise
    // it comes from the write.
    if (error || !engine::AtomicFile::Write(*file, bytes, &why))
        Log::Warning("CrossPromotion: could not keep " + file->string() + ": " + (error ? error.message() : why));
}

}  // namespace

const engine::ClassTable& CrossPromotion::StaticTable() {
    static const auto table = engine::ClassTable::Extending(Component::StaticTable())
                                  .Coroutine(kCheckAssetsAtPath)
                                  .Coroutine(kCheckTime)
                                  .Coroutine(kGetCrossPromotionData)
                                  .Coroutine(kLoadCrossPromotionDataFromCache)
                                  .Method("LoadFromResources", &CrossPromotion::LoadFromResources);
    return table;
}

// Covers every static defined above, so a new one needs its line here too, or its value would
// carry over into the next state. The stored version in the preferences is not touched; Start
// reads it again.
void CrossPromotion::ResetStatics() {
    progress = 0;
    loadingFinished = false;
    version = 0;
    xmlURL.clear();
    assetsPathXML.clear();
    timeToDownloadIcons = kDownloadBudget;
    instance = nullptr;
}

namespace {
// The variable is there for its initialiser, which registers the reset during static
// initialisation; its value is not read.
[[maybe_unused]] const bool kResetWithTheState = StateServices::AddResetAbove(&CrossPromotion::ResetStatics);
}  // namespace

CrossPromotion* CrossPromotion::Instance() {
    return CachedLookup(instance);
}

// Such a name becomes part of a cache path and of a download address, so separators and ".." must
// not get in. "icon_1.2" passes; "a/b", "a..b" and an empty name do not. Bytes from 0x80 up are
// refused before std::isalnum is asked, so the locale cannot let them through.
bool CrossPromotion::IsPlainName(std::string_view name) {
    if (name.empty() || name.find("..") != std::string_view::npos) return false;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 || (!std::isalnum(u) && c != '_' && c != '-' && c != '.')) return false;
    }
    return true;
}

std::string CrossPromotion::LinkPackage(const std::string& link) {
    const size_t query = link.find('?');
    if (query == std::string::npos) return {};
    const std::string rest = link.substr(query + 1);
    return rest.size() > 3 ? rest.substr(3) : std::string();
}

// Looks for the parameter wherever it stands in the query: "?a=1&id=com.x#top" gives "com.x". The
// first "id=" wins, its value is returned without decoding escapes, and a link without one gives
// an empty string.
std::string CrossPromotion::LinkPackageId(std::string_view link) {
    const size_t query = link.find('?');
    if (query == std::string_view::npos) return {};
    std::string_view rest = link.substr(query + 1);
    // The fragment goes first, or it would stick to the last parameter. With no '#', find returns
    // npos and substr keeps the whole rest.
    rest = rest.substr(0, rest.find('#'));
    while (!rest.empty()) {
        const size_t end = rest.find('&');
        const std::string_view parameter = rest.substr(0, end);
        // The key must open the parameter, so "pid=5" does not count as an id.
        if (parameter.starts_with("id=")) return std::string(parameter.substr(3));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return {};
}

bool CrossPromotion::NamesPackage(std::string_view link, std::string_view package) {
    // A link without an id yields an empty string, which would equal an empty package; the first
    // test stops that false match.
    return !package.empty() && LinkPackageId(link) == package;
}

// Narrows the app's general link policy: the scheme must be one of these two before LinkPolicy is
// asked, and both have to agree. The reason may be null when the caller only wants the answer.
bool CrossPromotion::IsAllowedGameLink(std::string_view link, std::string* reason) {
    const std::string scheme = engine::LinkPolicy::Scheme(link);
    if (scheme != "market" && scheme != "https") {
        if (reason) *reason = scheme.empty() ? "the link has no scheme" : "the scheme '" + scheme + "' is not allowed";
        return false;
    }
    return engine::LinkPolicy::IsAllowed(link, reason);
}

bool CrossPromotion::OpenGameLink(std::string_view link) {
    std::string reason;
    if (!IsAllowedGameLink(link, &reason)) {
        // The text comes from a catalogue, so the log gets at most 200 bytes of it, with control
        // characters replaced. A line break inside the link would otherwise start a new log line.
        std::string shown(link.substr(0, 200));
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        Log::Warning("CrossPromotion: a promoted game's link is ignored (" + reason + "): '" + shown + "'");
        return false;
    }
    engine::AppServices* app = engine::AppServices::Current();
    if (!app) {
        Log::Warning("CrossPromotion: no app services to open a promoted game's link");
        return false;
    }
    return app->OpenUrl(link);
}

// None both without app services and with an empty folder name. The cache paths below are then
// none too, so the loaders find nothing cached and WriteCached keeps nothing.
std::optional<std::filesystem::path> CrossPromotion::DataFolder() {
    engine::AppServices* app = engine::AppServices::Current();
    if (!app || app->dataFolder().empty()) return {};
    return app->dataFolder();
}

std::optional<std::filesystem::path> CrossPromotion::CachedCatalogue() {
    auto folder = DataFolder();
    if (!folder) return {};
    return *folder / "DataXML" / kCatalogueFile;
}

// The catalogue's name carries no ending: "abc" is kept as "abc.png" in Icons, while covers get
// ".jpg". The download address adds the same endings, so the two must change together.
std::optional<std::filesystem::path> CrossPromotion::CachedIcon(const std::string& icon) {
    auto folder = DataFolder();
    if (!folder || !IsPlainName(icon)) return {};
    return *folder / "Icons" / (icon + ".png");
}

std::optional<std::filesystem::path> CrossPromotion::CachedCover(const std::string& cover) {
    auto folder = DataFolder();
    if (!folder || !IsPlainName(cover)) return {};
    return *folder / "Covers" / (cover + ".jpg");
}

// ---- Lifetime.

void CrossPromotion::Awake() {
    instance = this;
    engine::Engine::Current().DontDestroyOnLoad(gameObject());
}

void CrossPromotion::OnDestroy() {
    // A newer component may have put itself in instance since; that one must stay when an older
    // one goes.
    if (instance == this) instance = nullptr;
}

void CrossPromotion::Start() {
    // The stored number tells the download whether the catalogue has changed. On a first run the
    // starting value is written at once, so the key exists from then on.
    if (engine::PlayerPrefs::HasKey(kVersionKey)) {
        version = engine::PlayerPrefs::GetInt(kVersionKey);
    } else {
        engine::PlayerPrefs::SetInt(kVersionKey, version);
        engine::PlayerPrefs::Save();
    }
    StartCoroutine(kCheckAssetsAtPath);
}

void CrossPromotion::ClearLists() {
    crossPromotionData.clear();
    coversCrossPromotionData.clear();
}

// Setting loadingFinished also ends the countdown in CheckTime. Progress is set to exactly 1
// because the steps added up before may not reach it, for example when a game has no cover.
void CrossPromotion::Finish() {
    loadingFinished = true;
    progress = 1;
}

// Both the download and the countdown can end up here, even one after the other. fallbackBegun_
// tells a waiting download to stop, and cacheLoadStarted_ makes sure the cached copy is read only
// once.
void CrossPromotion::BeginFallback(const std::string& why) {
    Log::Info("CrossPromotion: " + why + "; the cached copy is read");
    fallbackBegun_ = true;
    if (cacheLoadStarted_) return;
    cacheLoadStarted_ = true;
    StartCoroutine(kLoadCrossPromotionDataFromCache);
}

bool CrossPromotion::IsThisGame(const Game& game) const {
    return NamesPackage(game.link, GlobalVariables::state.platform.applicationID);
}

// All or nothing: one bad entry refuses the whole catalogue and says why. The cover element must
// be present but may be empty, which means a game without a cover. A catalogue with no games is no
// failure; it gives an empty list, and the caller judges the count.
std::optional<std::vector<CrossPromotion::Game>> CrossPromotion::ReadGames(const engine::XmlDocument& document,
                                                                          std::string* why) {
    std::vector<Game> games;
    for (const auto& app : document.SelectNodes("xml/app")) {
        const auto link = app.Child("link_android");
        const auto icon = app.Child("icon");
        const auto cover = app.Child("cover");
        if (!link || !icon || !cover) {
            if (why) *why = "a game lacks its link, icon or cover";
            return {};
        }
        Game game{link->InnerText(), icon->InnerText(), cover->InnerText(), {}};
        if (!IsPlainName(game.icon) || (!game.cover.empty() && !IsPlainName(game.cover))) {
            if (why) *why = "a game's picture name is not a plain file name: \"" + game.icon + "\" / \"" + game.cover + "\"";
            return {};
        }
        if (const auto titles = app.Child("gameTitle"))
            for (const auto& title : titles->Children("language"))
                if (const auto id = title.Attribute("id")) game.titles.emplace_back(*id, title.InnerText());
        games.push_back(std::move(game));
    }
    return games;
}

void CrossPromotion::AddTitles(const Game& game, CrossPromotionData& icon, CrossPromotionData& cover) {
    // A code given twice keeps its first title.
    for (const auto& [code, title] : game.titles) {
        icon.appNameTranslations.emplace(code, title);
        cover.appNameTranslations.emplace(code, title);
    }
}

// ---- The path file and the budget.

engine::Routine CrossPromotion::CheckAssetsAtPath() {
    // An address that is already set wins over the one from the content services.
    if (assetsPathXML.empty())
        if (ContentServices* services = ContentServices::Current()) assetsPathXML = services->assetsPathXML;
    engine::WebClient* web = Web();
    if (web && !assetsPathXML.empty()) {
        const std::shared_ptr<engine::WebRequest> request = web->Get(assetsPathXML, engine::WebRequestOptions::Text());
        while (!request->isDone()) co_await engine::NextFrame{};
        std::string why;
        if (request->isError()) {
            Log::Info("CrossPromotion: the path file failed: " + request->error());
        } else if (const auto base = ContentServices::BaseFromPathFile(request->text(), assetsPathXML, &why)) {
            // Nothing is put between the base and "Android/", so the base has to end with its own
            // slash.
            xmlURL = *base + "Android/" + GlobalVariables::state.platform.applicationID + "/" + kCatalogueFile;
        } else {
            Log::Info("CrossPromotion: the path file is not used: " + why);
        }
    }
    // Both start even when no address was found: the download then sees an empty xmlURL and falls
    // back at once. Since the countdown starts only here, the wait for the path file is not taken
    // from the budget.
    StartCoroutine(kGetCrossPromotionData);
    StartCoroutine(kCheckTime);
}

engine::Routine CrossPromotion::CheckTime() {
    // Ends when the budget is spent or when any source has finished. If the cached copy is still
    // being read at that moment, BeginFallback only logs and returns.
    while (timeToDownloadIcons > 0 && !loadingFinished) {
        co_await engine::NextFrame{};
        timeToDownloadIcons -= engine::Time::deltaTime();
    }
    if (!loadingFinished) BeginFallback("the download ran out of its time");
}

// ---- The download.

engine::Routine CrossPromotion::GetCrossPromotionData() {
    ClearLists();
    engine::WebClient* web = Web();
    if (!web || xmlURL.empty()) {
        BeginFallback("no catalogue address");
        co_return;
    }
    const std::shared_ptr<engine::WebRequest> request = web->Get(xmlURL, engine::WebRequestOptions::Text());
    while (!request->isDone() && !fallbackBegun_) co_await engine::NextFrame{};
    // The lists now belong to the fallback, so this routine must leave without touching them. Any
    // wait added to the download needs the same test after it.
    if (fallbackBegun_) co_return;
    if (request->isError()) {
        BeginFallback("the catalogue request failed: " + request->error());
        co_return;
    }
    const std::string bytes = request->body();
    std::string why;
    const auto document = engine::XmlDocument::Parse(request->text(), &why);
    // Each step gives none when the one before it did, so a document that does not parse, a
    // missing version and a version that is not a number all end as an empty "downloaded".
    const auto root = document ? std::optional<engine::XmlNode>(document->Root()) : std::nullopt;
    const auto versionText = root ? root->Attribute("version") : std::nullopt;
    const auto downloaded = versionText ? engine::ParseInt(*versionText) : std::nullopt;
    const auto iconPath = root ? root->Attribute("icon_path") : std::nullopt;
    const auto coverPath = root ? root->Attribute("cover_path") : std::nullopt;
    if (!document || !downloaded) {
        // A damaged download does not wait out the budget.
        BeginFallback("the downloaded catalogue is malformed" + (why.empty() ? std::string() : ": " + why));
        co_return;
    }
    // The version is stored only at the end of a complete download, so an equal number means the
    // pictures need not be fetched again. If the cached file is gone after all, its loader moves
    // on to the built-in copy.
    if (*downloaded == version) {
        BeginFallback("the catalogue is unchanged");
        co_return;
    }
    const auto games = ReadGames(*document, &why);
    if (!games || !iconPath || !coverPath) {
        BeginFallback("the downloaded catalogue is malformed: " + (games ? std::string("no picture addresses") : why));
        co_return;
    }
    // The pictures come from where the catalogue came from, never from the local disk.
    for (const std::string* base : {&*iconPath, &*coverPath})
        if (!engine::KeepsSchemeOf(*base, xmlURL)) {
            BeginFallback("the catalogue's picture address \"" + *base + "\" does not keep the scheme of " + xmlURL);
            co_return;
        }
    // This game is skipped below, so it must not count as an offer. If 4 games are needed and the
    // catalogue lists 4 with this one among them, foreign is 3 and the built-in copy is shown.
    int foreign = 0;
    for (const Game& game : *games) foreign += IsThisGame(game) ? 0 : 1;
    if (static_cast<int>(games->size()) < numberOfApplications || foreign < numberOfApplications) {
        Log::Info("CrossPromotion: the catalogue offers too few games; the built-in copy is shown");
        LoadFromResources();
        co_return;
    }
    // One step for each picture expected: 4 applications and 4 covers would give 0.125.
    progressStep = 1.0f / static_cast<float>(numberOfApplications + numberOfCovers);

    // One picture: from the cached file when it is there and readable, else downloaded within
    // the budget and kept. Null when the download has to give up.
    const std::string iconBase = *iconPath, coverBase = *coverPath;
    for (const Game& game : *games) {
        if (IsThisGame(game)) continue;
        CrossPromotionData icon, cover;
        icon.link = cover.link = game.link;
        for (int kind = 0; kind < 2; ++kind) {
            const bool isIcon = kind == 0;
            const std::string& name = isIcon ? game.icon : game.cover;
            // Only a cover can be empty here, since ReadGames refuses an empty icon name.
            if (name.empty()) continue;
            const auto file = isIcon ? CachedIcon(name) : CachedCover(name);
            // A cached file that does not decode gives null like a missing one, so it is
            // downloaded again and overwritten. Pictures kept by an earlier attempt that was cut
            // short are used here too.
            std::shared_ptr<engine::Texture> picture = Exists(file) ? DecodeFile(*file) : nullptr;
            if (!picture) {
                const std::string url =
                    engine::EscapeUri((isIcon ? iconBase : coverBase) + "Android/" + name + (isIcon ? ".png" : ".jpg"));
                const std::shared_ptr<engine::WebRequest> pictureRequest = web->Get(url, engine::WebRequestOptions::Picture());
                // With the budget spent there is no wait at all, and the test below turns to the
                // fallback.
                if (timeToDownloadIcons > 0)
                    while (!pictureRequest->isDone() && !fallbackBegun_) co_await engine::NextFrame{};
                if (fallbackBegun_) co_return;
                if (timeToDownloadIcons <= 0 || !pictureRequest->isDone() || pictureRequest->isError()) {
                    BeginFallback("a picture could not be downloaded: " +
                                  (pictureRequest->isError() ? pictureRequest->error() : std::string("out of time")));
                    co_return;
                }
                // Decoded before it is written, so that a damaged download does not reach the
                // cache.
                picture = DecodePicture(pictureRequest->body(), name);
                if (!picture) {
                    BeginFallback("a downloaded picture is damaged: " + url);
                    co_return;
                }
                WriteCached(file, pictureRequest->body());
            }
            progress += progressStep;
            (isIcon ? icon : cover).appIcon = std::move(picture);
        }
        AddTitles(game, icon, cover);
        if (static_cast<int>(crossPromotionData.size()) < numberOfApplications + numberOfCovers)
            crossPromotionData.push_back(std::move(icon));
        if (!game.cover.empty()) coversCrossPromotionData.push_back(std::move(cover));
    }
    // Written after the last picture, and the version after that. A download that gives up earlier
    // leaves the previous catalogue and its version in place, so the next run tries again.
    WriteCached(CachedCatalogue(), bytes);
    version = *downloaded;
    engine::PlayerPrefs::SetInt(kVersionKey, version);
    engine::PlayerPrefs::Save();
    Finish();
}

// ---- The cached copy.

engine::Routine CrossPromotion::LoadCrossPromotionDataFromCache() {
    const auto file = CachedCatalogue();
    if (!Exists(file)) {
        LoadFromResources();
        co_return;
    }
    // A download that gave up halfway may have left some games in the lists.
    ClearLists();
    const auto text = engine::AtomicFile::Read(*file);
    std::string why;
    const auto document = text ? engine::XmlDocument::Parse(*text, &why) : std::nullopt;
    const auto games = document ? ReadGames(*document, &why) : std::nullopt;
    if (!games) {
        Log::Warning("CrossPromotion: the cached catalogue is damaged (" + why + "); the built-in copy is shown");
        LoadFromResources();
        co_return;
    }
    progressStep = 1.0f / static_cast<float>(numberOfApplications + numberOfCovers);
    for (const Game& game : *games) {
        if (IsThisGame(game)) continue;
        CrossPromotionData icon, cover;
        icon.link = cover.link = game.link;
        // One missing or damaged picture gives up the whole cached copy instead of showing part of
        // it. The games added so far do not remain, because LoadFromResources clears the lists
        // first.
        const auto iconFile = CachedIcon(game.icon);
        icon.appIcon = Exists(iconFile) ? DecodeFile(*iconFile) : nullptr;
        if (!icon.appIcon) {
            Log::Warning("CrossPromotion: the cached icon " + game.icon + " is missing or damaged; the built-in copy is shown");
            LoadFromResources();
            co_return;
        }
        progress += progressStep;
        if (!game.cover.empty()) {
            const auto coverFile = CachedCover(game.cover);
            cover.appIcon = Exists(coverFile) ? DecodeFile(*coverFile) : nullptr;
            if (!cover.appIcon) {
                Log::Warning("CrossPromotion: the cached cover " + game.cover + " is missing or damaged; the built-in copy is shown");
                LoadFromResources();
                co_return;
            }
            progress += progressStep;
        }
        AddTitles(game, icon, cover);
        if (static_cast<int>(crossPromotionData.size()) < numberOfApplications) crossPromotionData.push_back(std::move(icon));
        if (!game.cover.empty()) coversCrossPromotionData.push_back(std::move(cover));
    }
    Finish();
    co_await engine::NextFrame{};
}

// ---- The built-in copy.

void CrossPromotion::LoadFromResources() {
    // Set here as well, since this can run without BeginFallback; a download still waiting then
    // stops at its next test.
    fallbackBegun_ = true;
    ClearLists();
    const auto document = engine::Resources::LoadXml(kBuiltInCatalogue);
    const auto apps = document ? document->SelectNodes("xml/app") : std::vector<engine::XmlNode>{};
    if (apps.empty()) Log::Error("CrossPromotion: the built-in catalogue is missing or damaged; no games to promote");
    // With 5 games the step is 0.2. With none it is 0, the loop is skipped and Finish still runs,
    // so code waiting for loadingFinished is not held up.
    progressStep = apps.empty() ? 0 : 1.0f / static_cast<float>(apps.size());
    for (const auto& app : apps) {
        // Milder than ReadGames: a missing element just leaves its field empty. Without an icon
        // the game fails the name test below and only that game is left out; without a cover it is
        // shown by its icon alone.
        Game game;
        if (const auto link = app.Child("link_android")) game.link = link->InnerText();
        if (const auto icon = app.Child("icon")) game.icon = icon->InnerText();
        if (const auto cover = app.Child("cover")) game.cover = cover->InnerText();
        if (IsThisGame(game)) continue;
        if (!IsPlainName(game.icon) || (!game.cover.empty() && !IsPlainName(game.cover))) {
            Log::Warning("CrossPromotion: a built-in game with a picture name that is not plain is left out: " + game.link);
            continue;
        }
        if (const auto titles = app.Child("gameTitle"))
            for (const auto& title : titles->Children("language"))
                if (const auto id = title.Attribute("id")) game.titles.emplace_back(*id, title.InnerText());
        CrossPromotionData icon, cover;
        icon.link = cover.link = game.link;
        AddTitles(game, icon, cover);
        // The result is not tested, so a missing built-in picture leaves appIcon null in an entry
        // that is still added. Code that reads the lists has to allow for that.
        icon.appIcon = BuiltInPicture(kBuiltInIcons + game.icon);
        crossPromotionData.push_back(std::move(icon));
        if (!game.cover.empty()) {
            cover.appIcon = BuiltInPicture(kBuiltInCovers + game.cover);
            coversCrossPromotionData.push_back(std::move(cover));
        }
        progress += progressStep;
    }
    Finish();
}

}  // namespace game

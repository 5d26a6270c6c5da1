// The AssetManager's road to content bundles on a server. The manifest is {"assetbundlemanifest": [full names]}.

#include "base/files.h"
#include "base/http_client.h"
#include "base/log.h"
#include "battle/entities/asset_manager.h"
#include "battle/entities/entity_db.h"
#include "foundation/logging/developer_option.h"
#include "localization/localization_ids.h"
#include "metagame/analytics/bi_manager.h"
#include "metagame_rules/host.h"
#include "platform/device.h"
#include "startup/backend/version_manager.h"
#include "startup/game_restart_manager.h"
#include "ui/popups/information_modal.h"
#include "utilities/collections.h"

namespace tarnex {
namespace {

constexpr const char* kInitStep = "AssetBundleDownload";
constexpr int kManifestAttempts = 7;
constexpr int kBundleAttempts = 5;
constexpr std::size_t kMaxVersionDigits = 32;

template <class... Values>
void ABLog(const char* format, const Values&... values) {
    EngineLog::Info("[AssetBundles] " + LogFormatter::Format(format, values...));
}

/// Both halves of a name become parts of a path in the cache.
bool IsWellFormed(const std::vector<std::string>& pieces) {
    // Takes unsigned char, since isalnum is undefined for negative values. "common_1a2f" splits
    // into two fitting pieces; "my_common_1a" gives three and fails.
    const auto isPlain = [](unsigned char c) { return std::isalnum(c) != 0 || c == '-'; };
    const auto isHex = [](unsigned char c) { return std::isxdigit(c) != 0; };
    return pieces.size() == 2 && !pieces[0].empty() && std::ranges::all_of(pieces[0], isPlain) && !pieces[1].empty() &&
           pieces[1].size() <= kMaxVersionDigits && std::ranges::all_of(pieces[1], isHex);
}

// Valid JSON that isn't an object, such as a list, counts as no bundle, so callers treat it like a
// failed download and try again.
std::optional<Json> ParseBundle(std::string_view text) {
    std::optional<Json> bundle = Json::TryParse(text);
    return bundle && bundle->IsObject() ? bundle : std::nullopt;
}

void RestartAfterError() {
    Singletons::MainInstance().Get<GameRestartManager>()->InitiateGameRestart(RestartCause::GameError);
}

}  // namespace

void AssetManager::Describe(Type<AssetManager>& type) {
    type.Field<&AssetManager::realAssetBundleServerPath>("realAssetBundleServerPath")
        .Field<&AssetManager::debugAssetBundleServerPath>("debugAssetBundleServerPath")
        .Field<&AssetManager::useLocalBundleServer>("useLocalBundleServer")
        .Field<&AssetManager::noDownloadProgressTimeout>("noDownloadProgressTimeout");
}

// Both base paths must end in a slash, as none is added. With assets at 12, "common_1a" becomes
// the real path plus "12/", the platform name and "/common_1a"; the debug path has no folder for
// the assets number.
std::string AssetManager::GetBundleLink(std::string_view name) const {
    const std::string file = std::string(Device::kPlatformName) + "/" + std::string(name);
    if (useLocalBundleServer->Value()) return debugAssetBundleServerPath + file;
    const int assets = Singletons().Get<VersionManager>()->GameVersion.Current.value().assets;
    return realAssetBundleServerPath + std::to_string(assets) + "/" + file;
}

std::filesystem::path AssetManager::CacheOf(const std::string& shortName) const {
    return (cacheFolder.empty() ? Paths::UserData() / "bundles" : cacheFolder) / shortName;
}

// Fetches the manifest, runs one DownloadBundle per well-formed name, then turns the shared
// bundle's entries into templates. Downloads report through allBundles and failedAssets rather
// than by a result. Without a manifest it shows the error and returns, leaving both loading flags
// as they were.
Sequence AssetManager::ClientDownloadAssetBundles() {
    const float start = Time::Now();
    const Ref<BIManager> analytics = Singletons().TryGet<BIManager>();
    if (analytics) analytics->RecordGameInitStepStart(kInitStep);
    const bool local = useLocalBundleServer->Value();
    ABLog("Using % asset bundles at '%'", local ? "DEBUG" : "PRODUCTION",
          local ? debugAssetBundleServerPath : realAssetBundleServerPath);

    std::optional<Json> manifest;
    co_await FetchManifest(&manifest);
    if (!manifest) co_return AssetBundleError(std::string(Device::kPlatformName) + " manifest");
    ABLog("Received main asset bundle manifest.");

    std::vector<SequenceHandle> downloads;
    for (const Json& listed : manifest->At("assetbundlemanifest").Items()) {
        const std::vector<std::string> pieces = Split(listed.AsString(), '_');
        // A malformed name is skipped without entering failedAssets, so the other bundles still
        // load and the run can still succeed.
        if (!IsWellFormed(pieces)) {
            LogError("The manifest lists a malformed bundle name: %", listed);
            continue;
        }
        // This entry must exist first: ClearOtherVersions and DownloadBundle look the short name
        // up with At.
        allBundles[pieces[0]] = {listed.AsString(), pieces[1]};
        ClearOtherVersions(pieces[0]);
        downloads.push_back(StartSequence(DownloadBundle(pieces[0])));
    }
    for (SequenceHandle& download : downloads) co_await download;

    Assert(VGet(allBundles, "common").Bundle, "common bundle was null");
    Assert(VGet(allBundles, "shared").Bundle, "shared bundle was null");
    for (const auto& [name, text] : allBundles.At("shared").Bundle->Members()) {
        // Names unknown to EntityDB are passed over. LoadSharedTemplate also fills
        // sharedTemplates, so later requests find the template already parsed.
        if (!EntityDB::IDs().Contains(name) || LoadSharedTemplate(name)) continue;
        LogError("Entity prefab '%' came back null when attempting to load from asset bundle.", name);
    }

    // doneLoading says that the run has ended, which AssetBundleChecker waits for;
    // successfullyDoneLoading, which releases StartGetEntityPrefab, is set here only when
    // failedAssets is empty.
    doneLoading = true;
    CheckForErrors();
    if (failedAssets.empty()) {
        successfullyDoneLoading = true;
        ABLog("READY!!!");
        if (analytics) analytics->RecordLoadingTime(kInitStep, Time::Now() - start);
        if (analytics) analytics->RecordGameInitStepEnd(kInitStep);
    }
    ABLog("Unloading AB Manifest and associated bundle");
}

Sequence AssetManager::Fetch(std::string address, std::optional<HttpReply>* reply) {
    const std::shared_ptr<HttpTransfer> transfer = HttpClient::Shared().Send({.url = address, .method = "GET"});
    float progress = 0;
    for (float stalled = 0; !transfer->IsDone(); co_await NextFrame()) {
        const float before = std::exchange(progress, transfer->Progress());
        // Measures the time since progress last changed, not the whole transfer. With a timeout of
        // 5 seconds, a slow download that advances every 4 seconds carries on.
        stalled = progress == before ? stalled + Time::Delta() : 0;
        if (stalled > noDownloadProgressTimeout) co_return transfer->Abort();
    }
    *reply = transfer->Reply();
}

Sequence AssetManager::FetchManifest(std::optional<Json>* manifest) {
    // The manifest is named after the platform, so that name appears twice in the path. The time
    // in the query changes the address between calls, which keeps HTTP caches from answering with
    // an old manifest.
    const std::string address =
        GetBundleLink(Device::kPlatformName) + "?t=" + std::to_string(TarnexMetagame::TimeUtil::GetTime());
    ABLog("Downloading main asset bundle manifest '%' at %.", Device::kPlatformName, address);
    for (int attempt = 0; attempt < kManifestAttempts; ++attempt) {
        std::optional<HttpReply> reply;
        co_await Fetch(address, &reply);
        if (reply && reply->Succeeded()) *manifest = ParseBundle(reply->body);
        if (*manifest) co_return;
        LogError("Error downloading main asset bundle at '%': %", address, reply ? reply->FailureText() : "Timed out.");
    }
}

void AssetManager::ClearOtherVersions(const std::string& shortName) {
    const std::string& latest = allBundles.At(shortName).Version;
    for (const std::filesystem::path& cached : ListFiles(CacheOf(shortName))) {
        std::error_code failure;
        // The removal is part of the condition, so Assert must evaluate it in every build. With
        // latest "2b", a cached "1a" is removed and "2b" stays. The error_code overload returns
        // false instead of throwing.
        Assert(cached.filename() == latest || remove(cached, failure),
               "Couldn't clear cached version of %. Cached version: %, latest version: %", shortName,
               cached.filename().string(), latest);
    }
}

Sequence AssetManager::DownloadBundle(std::string shortName) {
    // Copies what it needs, and looks the record up again at the end, so that no reference into
    // allBundles is held across a co_await.
    const std::string fullName = allBundles.At(shortName).FullName;
    const std::string address = GetBundleLink(fullName);
    const std::filesystem::path cached = CacheOf(shortName) / allBundles.At(shortName).Version;

    // A cached file that doesn't parse counts as absent: the bundle is downloaded again and the
    // file overwritten. A good one skips the network altogether.
    std::optional<Json> bundle = ParseBundle(ReadFile(cached).value_or(""));
    for (int attempt = 0; !bundle && attempt < kBundleAttempts; ++attempt) {
        // Without this, a transfer that is done at once would let all tries run within a single
        // frame.
        co_await NextFrame();
        std::optional<HttpReply> reply;
        co_await Fetch(address, &reply);
        if (reply && reply->Succeeded()) bundle = ParseBundle(reply->body);
        if (bundle) {
            WriteFileAtomically(cached, reply->body, FileKind::Derived);
        } else {
            LogError("Error downloading asset bundle '%' at '%': %", fullName, address,
                     !reply               ? "Timed out."
                     : reply->Succeeded() ? "It holds no bundle."
                                          : reply->FailureText());
        }
    }
    if (!bundle) failedAssets.push_back(shortName);
    allBundles.At(shortName).Bundle = std::move(bundle);
}

// Needs a loaded shared bundle, because value() throws on an empty optional. A failed parse leaves
// an empty entry in sharedTemplates, which the next call tries again.
Ref<Object> AssetManager::LoadSharedTemplate(const std::string& name) {
    Ref<Object>& loaded = sharedTemplates[name];
    const Json& text = VGet(allBundles, "shared").Bundle.value().Get(name);
    if (!loaded && text.IsObject()) loaded = Templates::Parse(text.Dump(), name);
    return loaded;
}

// A template loads within the call, so two requests can't meet halfway, and a second try would find no more.
Sequence AssetManager::StartGetEntityPrefab(std::string id, Callback<Ref<Object>> callback) {
    // Waits as long as loading hasn't succeeded; OnStart sets the flag, so without a download this
    // goes straight on.
    co_await Until([this] { return successfullyDoneLoading; });
    const Ref<Object>* known = entityIdToPrefabMap.Find(id);
    // GetEntityPrefab also stores empty references for templates it couldn't load, hence the check
    // of *known before falling back to the shared bundle.
    const Ref<Object> prefab = known && *known ? *known : LoadSharedTemplate(id);
    if (!prefab) co_return LogError("Prefab came back null for %", id);
    entityIdToPrefabMap[id] = prefab;
    callback(prefab);
}

void AssetManager::CheckForErrors() {
    if (!failedAssets.empty()) AssetBundleError(Join(failedAssets, ", "));
}

void AssetManager::AssetBundleError(const std::string& failedNames) {
    // The lambda owns a copy, because failedNames refers to a caller's temporary that is gone once
    // this call returns.
    const auto names = PlaceholderGetter::Unowned([failedNames]() -> PlaceholderValue { return failedNames; });
    const auto amend = [names](InformationModalConfigurer& dialog) {
        dialog.LocalizeMessage(PlaceholderId::Dynamic, names);
    };
    ShowInformationModal(InformationModalType::CantDownloadAssetBundle, {&RestartAfterError}, {}, {this, amend});
}

TARNEX_REGISTER(AssetBundleChecker);

void AssetBundleChecker::Describe(Type<AssetBundleChecker>& type) {
    type.SingletonRef<&AssetBundleChecker::assetManager>("assetManager")
        .Method<&AssetBundleChecker::OnTutorialsDone>("OnTutorialsDone");
}

void AssetBundleChecker::OnFrame() {
    // A request stays pending until the manager has ended loading. Clearing the flag before the
    // check makes it one report per request.
    if (!checkAssetBundles || !assetManager || !assetManager->DoneLoading()) return;
    checkAssetBundles = false;
    assetManager->CheckForErrors();
}

}  // namespace tarnex

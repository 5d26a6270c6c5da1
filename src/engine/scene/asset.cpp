/*
 * Turns the JSON files under content "assets" into an index of entries, and makes an asset from
 * its entry when a lookup first asks for it. Lookups go through Index, which fills the deque of
 * entries and the two maps that point into it, then through Realise, which creates, fills and
 * caches the object. Assets made or cloned at run time skip the index and sit in a list of their
 * own, which UnloadUnused trims. Both kinds end in Destroy.
 */
#include "engine/scene/asset.h"

#include <deque>
#include <map>

#include "engine/scene/content.h"
#include "engine/scene/scene_state.h"

namespace tarnex {

struct AssetStore::Entry {
    std::string path;
    std::string file;
    const TypeInfo* type;
    Json fields;
    Ref<Asset> asset;
};

struct AssetStore::State {
    bool indexed = false;
    // A deque, because byPath and byName keep pointers to its elements, and emplace_back on a
    // deque doesn't move those already there.
    std::deque<Entry> entries;
    /// Only the content check complains of these: a program may well be built without some classes.
    std::vector<Entry> unknown;
    std::map<std::string, Entry*, std::less<>> byPath;
    std::multimap<std::string, Entry*, std::less<>> byName;
    /// What the classes' own sources have given, per wanted class.
    std::map<int, std::map<std::string, Ref<Managed>, std::less<>>> sourced;
    std::vector<Ref<Asset>> madeAtRunTime;

    void Index() {
        // The flag is set before the work, so a nested or later call returns at once, even if some
        // files failed.
        if (std::exchange(indexed, true)) return;
        for (const std::string& path : Content::ListJson("assets")) {
            const std::string file = "assets/" + path + ".json";
            try {
                IndexFile(path, file, Content::ReadJson(file));
            } catch (const std::exception& failure) {
                Content::Report(file, "", failure.what());
            }
        }
    }

private:
    void IndexFile(const std::string& path, const std::string& file, Json json) {
        // A file with "assets" stands for several: what lies beside that key is shared, and each
        // member overrides it. At path "mats", {"type": "M", "gloss": 1, "assets": {"red":
        // {"gloss": 2}}} gives "mats/red" with type M and gloss 2.
        if (!json.Has("assets")) return Add(path, file, std::move(json));
        const Json listed = json.At("assets");
        json.Remove("assets");
        for (const auto& [name, own] : listed.Members()) {
            Json fields = json;
            for (const auto& [key, value] : own.Members()) fields.Set(key, value);
            Add(path + "/" + name, file, std::move(fields));
        }
    }

    void Add(const std::string& path, const std::string& file, Json fields) {
        const TypeInfo* type = TypeInfo::Find(fields.GetString("type"));
        // Past this check the type can be created and derives from Asset, which the static_cast in
        // Realise relies on.
        if (!type || !type->create || !type->IsA(typeid(Asset))) {
            unknown.push_back({path, file, nullptr, std::move(fields)});
            return;
        }
        // The first entry keeps the path. Two can meet when "a.json" lists "b" and there is also
        // "a/b.json".
        if (byPath.contains(path)) return Content::Report(file, path, "another asset has this path");
        // LoadFields would otherwise treat "type" as a field of the asset.
        fields.Remove("type");
        Entry& entry = entries.emplace_back(path, file, type, std::move(fields));
        byPath.emplace(path, &entry);
        // For "ui/red" this gives "red". Without a slash rfind gives npos, and npos + 1 wraps to
        // 0, so the whole path is the name.
        byName.emplace(path.substr(path.rfind('/') + 1), &entry);
    }
};

TARNEX_REGISTER(Asset);

void Asset::Describe(Type<Asset>& type) { type.Property<&Asset::Name>("name"); }

std::string Asset::ToString() const { return assetName + " (" + GetType().name + ")"; }

AssetStore::State& AssetStore::Get() {
    // Never deleted, so it can still be used while other static objects are destroyed at exit.
    static State& state = *new State;
    return state;
}

// Makes the asset on the first call and returns the same one afterwards. A failure is reported but
// not passed on: the caller still gets the asset, with whatever had loaded by then.
Asset* AssetStore::Realise(Entry& entry) {
    if (entry.asset) return entry.asset.Get();
    auto* asset = static_cast<Asset*>(entry.type->create());
    // Known before its fields load, as assets may refer to each other.
    entry.asset = asset;
    asset->assetPath = entry.path;
    asset->assetName = entry.path.substr(entry.path.rfind('/') + 1);
    const LoadContext context(entry.file, asset->assetName);
    try {
        LoadFields(static_cast<Managed*>(asset), *entry.type, entry.fields, context);
        asset->OnLoaded();
    } catch (const std::exception& failure) {
        context.Report(failure.what());
    }
    return asset;
}

void AssetStore::Destroy(Asset& asset) {
    try {
        // An exception from the hook is logged and goes no further, so the asset is buried in
        // either case.
        asset.OnDestroy();
    } catch (...) {
        LogCurrentException(asset.ToString());
    }
    SceneState::Get().Bury(asset);
}

std::vector<std::pair<std::string, Ref<Asset>>> AssetStore::LoadEverything() {
    Get().Index();
    for (const Entry& entry : Get().unknown) {
        Content::Report(entry.file, entry.path + ".type", "there is no asset class " + entry.fields.Get("type").Dump());
    }
    std::vector<std::pair<std::string, Ref<Asset>>> all;
    // Realising one asset may look up others, but the index is already built, so the deque doesn't
    // grow under this loop.
    for (Entry& entry : Get().entries) all.emplace_back(entry.file, Realise(entry));
    return all;
}

void AssetStore::Reset() {
    State& state = Get();
    // The old entries live in the temporary until the loop ends, so the pointers in byPath and
    // byName still hold while OnDestroy runs. The maps are cleared only after that. Assets made at
    // run time are left alone.
    for (const Entry& entry : std::exchange(state.entries, {})) {
        if (entry.asset) Destroy(*entry.asset);
    }
    state.unknown.clear();
    state.byPath.clear();
    state.byName.clear();
    state.sourced.clear();
    state.indexed = false;
}

// Tries the exact path, then the bare name, then the wanted class's own source. An entry of
// another type doesn't count: with a sprite "ui/red" and a material "fx/red", asking for the
// material "red" finds the second, while two materials of that name make it throw.
Managed* Assets::Find(std::string_view pathOrName, const CastTarget& wanted) {
    AssetStore::State& state = AssetStore::Get();
    state.Index();
    const auto exact = state.byPath.find(pathOrName);
    if (exact != state.byPath.end() && exact->second->type->IsA(wanted.id)) return AssetStore::Realise(*exact->second);

    AssetStore::Entry* named = nullptr;
    for (auto [it, end] = state.byName.equal_range(pathOrName); it != end; ++it) {
        if (!it->second->type->IsA(wanted.id)) continue;
        if (named) Fail("\"" + std::string(pathOrName) + "\" could mean " + named->path + " or " + it->second->path);
        named = it->second;
    }
    if (named) return AssetStore::Realise(*named);

    const TypeInfo* type = TypeInfo::Find(wanted.id);
    if (!type || !type->source) return nullptr;
    auto& known = state.sourced[wanted.index];
    // A remembered Ref that has become null is passed over, and the source is asked again. A null
    // answer isn't stored either, so a missing name reaches the source each time.
    if (const auto found = known.find(pathOrName); found != known.end() && found->second) return found->second.Get();
    const Ref<Managed> made = type->source(pathOrName);
    if (made) known[std::string(pathOrName)] = made;
    return made.Get();
}

std::vector<Managed*> Assets::FindAll(std::string_view folder, const CastTarget& wanted) {
    AssetStore::Get().Index();
    // The closing slash makes "ui" match "ui/red" but not "uikit/red". An empty folder gives an
    // empty prefix, which matches every path.
    const std::string prefix =
        folder.empty() || folder.ends_with('/') ? std::string(folder) : std::string(folder) + "/";
    std::vector<Managed*> found;
    for (AssetStore::Entry& entry : AssetStore::Get().entries) {
        if (entry.path.starts_with(prefix) && entry.type->IsA(wanted.id)) found.push_back(AssetStore::Realise(entry));
    }
    return found;
}

void Assets::Adopt(Asset& asset, std::string name) {
    asset.assetName = std::move(name);
    AssetStore::Get().madeAtRunTime.emplace_back(&asset);
}

Asset& Assets::CloneAsset(const Asset& source) {
    const TypeInfo& type = source.GetType();
    if (!type.create) Fail(type.name + " isn't registered, so it can't be cloned.");
    auto* clone = static_cast<Asset*>(type.create());
    // Adopted before its fields are copied, so the list already holds it if copying or OnLoaded
    // throws. Unlike in Realise, such an exception reaches the caller.
    Adopt(*clone, source.assetName);
    CopyFields(static_cast<Managed*>(clone), static_cast<const Managed*>(&source), type);
    clone->OnLoaded();
    return *clone;
}

void Assets::UnloadUnused() {
    // The asset itself and this list each hold its anchor once.
    constexpr std::uint32_t kOwnHolders = 2;
    auto& assets = AssetStore::Get().madeAtRunTime;
    // Goes by index and reads the size anew each time, since OnDestroy may create assets and so
    // make the vector reallocate.
    for (std::size_t i = 0; i < assets.size(); ++i) {
        if (assets[i] && assets[i]->GetAnchor().holders == kOwnHolders) AssetStore::Destroy(*assets[i]);
    }
    std::erase(assets, nullptr);
}

}  // namespace tarnex

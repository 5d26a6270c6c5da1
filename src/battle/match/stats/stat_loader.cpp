/*
 * Serves an object's stats on both sides of the network. On the server `Load` or `Copy` builds a
 * collection, and each synchronized value sends its changes as a pair of index and number; a
 * client puts these into mirror values that it keeps for good. Callers who ask too early wait in
 * `dependListeners` until `AlertListeners` hands them the value. An index is a position in
 * `synchronizedStats`, so both sides must hold the same list in the same order.
 */
#include "battle/match/stats/stat_loader.h"

#include "battle/match/player_spawner.h"
#include "foundation/extensions.h"

namespace tarnex {

TARNEX_REGISTER(StatLoader);
TARNEX_REGISTER(StatLoaderProxy);

void StatLoader::Describe(Type<StatLoader>& type) {
    type.Field<&StatLoader::parentSyncStatList>("parentSyncStatList")
        .Field<&StatLoader::synchronizedStats>("synchronizedStats");
    Networked(type)
        .Rpc<&StatLoader::RpcOnStatsLoaded>("RpcOnStatsLoaded", 134342504)
        .Rpc<&StatLoader::RpcChangeStat>("RpcChangeStat", 3390751681);
}

void StatLoader::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    // Takes the other loader's list as it is at this moment, in place of its own, so that an index
    // means the same stat on both objects.
    if (parentSyncStatList) synchronizedStats = parentSyncStatList->synchronizedStats;
}

void StatLoader::OnEnable() {
    if (!NetServer::Active()) return;
    Singletons().Depend<PlayerSpawner>(this, [this](const Ref<PlayerSpawner>& spawner) {
        // The spawner may turn up after this object was disabled. Subscribing then would come
        // after `OnDisable` had its turn, and the handlers would stay on.
        if (!IsActiveAndEnabled()) return;
        spawner->OnPlayerSpawned += {this, &StatLoader::StartSyncingAllStats};
        spawner->OnPlayerReconnected += {this, &StatLoader::StartSyncingAllStats};
    });
}

void StatLoader::OnDisable() {
    if (const Ref<PlayerSpawner> spawner = Singletons().TryGet<PlayerSpawner>()) {
        spawner->OnPlayerSpawned -= {this, &StatLoader::StartSyncingAllStats};
        spawner->OnPlayerReconnected -= {this, &StatLoader::StartSyncingAllStats};
    }
}

void StatLoader::OnDestroy() {
    // Takes this level's values off the signals of the levels above. Those who still hold one can
    // go on reading its last number.
    if (stats) stats->Destroy();
}

void StatLoader::OnValidate() {
    ZBNetworkBehaviour::OnValidate();
    Assert(synchronizedStats.size() <= kMaxSynchronizedStats, "At most % stats can be synchronized.",
           kMaxSynchronizedStats);
}

void StatLoader::Load(const StatCollectionPtr& baseCollection, bool sendInitialSync) {
    parent = baseCollection;
    // An empty level of its own: modifications made on this object stay off `baseCollection`,
    // while changes up there still come down. It must exist before the loop, since `Get` reads
    // from it.
    stats = std::make_shared<StatCollection>(baseCollection);
    for (int index = 0; index < std::ssize(synchronizedStats); ++index) {
        const Ref<Stat> stat = At(synchronizedStats, index);
        const StatValuePtr value = Get(stat);
        if (!value) {
            LogError(
                "% doesn't have a stat defined for '%' but we are trying to sync it. Add a value for it to the entity "
                "stats table, remove it from this object's synchronized stats, or enable local backend data when "
                "testing new stats.",
                ObjectName(), stat->Name());
            continue;
        }
        // Sends the present number; the subscription made next reports only later changes.
        ChangeStat(index, value->Value());
        // Before the listeners, so that a modification which one of them makes reaches the clients.
        PublishChanges(index, *value);
        AlertListeners(stat, value);
    }
    // Goes out after the numbers, as it tells clients that the set is complete.
    if (sendInitialSync) Send<&StatLoader::RpcOnStatsLoaded>();
    OnStatsLoaded.Fire();
}

// Unlike `Load`, this freezes what the other object already holds: a number of 120 there becomes a
// base of 120 here, and a change of 0.25 then makes it 150. Stats which the other level has not
// been asked for yet are still found through it, and keep following it. On a client there is no
// collection to copy, and the shared mirror values do the work.
void StatLoader::Copy(const Ref<StatLoader>& loader) {
    Assert(loader, "There is no stat loader to copy on '%'.", GetObject().Path());
    parent = loader->parent;
    // From here on both objects use the same mirror values, hard-coded values and last sent
    // numbers. Whatever this object held in its own `Shared` before is let go.
    shared = loader->shared;
    if (loader->stats) stats = std::make_shared<StatCollection>(loader->stats->Stats(), loader->stats);

    for (int index = 0; index < std::ssize(synchronizedStats); ++index) {
        const Ref<Stat> stat = At(synchronizedStats, index);
        const StatValuePtr value = Get(stat);
        if (!value) continue;
        if (stats) {
            // A number that the spawner has already recorded is kept. Only a missing one is added,
            // so that `SyncAllStats` finds something to send for it.
            if (!shared->syncStatValues.Contains(stat)) shared->syncStatValues.Add(stat, value->Value());
            PublishChanges(index, *value);
        }
        AlertListeners(stat, value);
    }
}

// Looks in three places, in this order: hard-coded stats, which need neither a match nor a
// connection; the server's collection; the client's mirror values. A server whose collection isn't
// made yet gets none without an error.
StatValuePtr StatLoader::Get(const Ref<Stat>& stat, bool silenceErrors) {
    if (!stat) {
        Assert(false, "Null stat passed to Get() on '%'. You probably forgot to set it in the Inspector.",
               GetObject().Path());
    }
    if (const Ref<HardCodedStat> hardCoded = stat.As<HardCodedStat>()) return GetHardCoded(hardCoded);
    if (!IsMirror()) return stats ? stats->Get(stat) : nullptr;

    if (!IsSynchronized(stat)) {
        Assert(false, "Client tried to get a stat that isn't synchronized. '%' on '%'. Stats are %", stat->Name(),
               GetObject().Path(), StringSeparate(synchronizedStats, [](const auto& s) { return s->Name(); }, "\n"));
    }
    // A default counts as missing here, or a caller would take another caller's placeholder for
    // the server's number.
    if (const StatValuePtr value = shared->clientValues.Get(stat); value && !value->Defaulted()) return value;
    if (!silenceErrors) LogError("Unable to find stat '%' on '%'.", stat->Name(), GetObject().Path());
    return nullptr;
}

float StatLoader::GetValue(const Ref<Stat>& stat) {
    const StatValuePtr value = Get(stat);
    if (!value) throw StatNotFoundException(stat, ToString());
    return value->Value();
}

void StatLoader::Depend(const Ref<Stat>& stat, Callback<const StatValuePtr&> onLoad) {
    if (IsMirror() && stat && !stat.As<HardCodedStat>()) AssertCanDependOn(stat);
    // Errors are silenced because a missing number is an expected case here, not a mistake.
    if (const StatValuePtr value = Get(stat, true)) {
        onLoad(value);
    } else {
        dependListeners[stat].push_back(std::move(onLoad));
    }
}

void StatLoader::MultiDepend(Callback<> onLoad, const std::vector<Ref<Stat>>& dependencies) {
    // One more than the stats, so that an empty list fires too.
    const auto remaining = std::make_shared<std::size_t>(dependencies.size() + 1);
    // All copies of this callback share one counter. With two stats, one of them present, it
    // starts at 3, drops to 2 in the loop and to 1 by the call at the end, and the late arrival
    // brings it to 0 and fires. A stat listed twice is counted twice and called back twice, so the
    // sum still works out.
    const auto countDown = [remaining, onLoad = std::move(onLoad)] {
        if (--*remaining == 0) onLoad();
    };
    for (const Ref<Stat>& stat : dependencies) Depend(stat, {this, countDown});
    countDown();
}

StatValuePtr StatLoader::DependDefaulted(const Ref<Stat>& stat, float defaultValue) {
    if (!IsMirror()) {
        if (StatValuePtr value = Get(stat, true)) return value;
        // Out of a match, such as in a preview, nothing loads the numbers: the default stands for good.
        StatValuePtr fallback = StatValue::Fake(stat);
        fallback->SetClientValue(defaultValue, true);
        return fallback;
    }
    if (stat) AssertCanDependOn(stat);
    if (StatValuePtr value = Get(stat, true)) return value;

    // Every caller must hold the one value that the server's number will land in.
    const StatValuePtr value = ClientValue(stat);
    // Later callers get this same object. Until the server's number comes, the default of the
    // latest caller replaces the earlier one and `OnChange` fires for those who hold it.
    value->SetClientValue(defaultValue, true);
    return value;
}

Sequence StatLoader::SyncAllStats() {
    Assert(NetServer::Active(), "SyncAllStats() called on a non-server.");
    // A player may spawn or reconnect before the object is on the network or `Load` has run, so
    // the sending waits for both.
    co_await Until([&] { return Spawned() && stats; });
    for (int index = 0; index < std::ssize(synchronizedStats); ++index) {
        // Sends the last recorded numbers instead of asking the collection. A stat that `Load`
        // couldn't find has no record and is left out.
        if (const float* number = shared->syncStatValues.Find(At(synchronizedStats, index))) {
            Send<&StatLoader::RpcChangeStat>(static_cast<std::uint8_t>(index), *number);
        }
    }
    Send<&StatLoader::RpcOnStatsLoaded>();
}

void StatLoader::ChangeStat(int index, float value) {
    // Both sides run this method: the server sends and records, while a client comes here from
    // `RpcChangeStat` and just records. The cast keeps the index whole because a list of at most
    // 255 stats ends at index 254.
    if (NetServer::Active()) Send<&StatLoader::RpcChangeStat>(static_cast<std::uint8_t>(index), value);
    if (index >= 0 && index < std::ssize(synchronizedStats)) {
        shared->syncStatValues.Set(At(synchronizedStats, index), value);
    } else {
        LogError(
            "Entity % received a ChangeStat() call with an out of bounds index. syncStatValues.Length = %, index = %, "
            "value = %.",
            ObjectName(), synchronizedStats.size(), index, value);
    }
}

void StatLoader::RpcOnStatsLoaded() { OnStatsLoaded.Fire(); }

void StatLoader::RpcChangeStat(std::uint8_t index, float value) {
    ChangeStat(index, value);
    Assert(index < synchronizedStats.size(), "Unable to find stat with index % on object %. Our max length is %", index,
           ObjectName(), synchronizedStats.size());
    const Ref<Stat> stat = synchronizedStats[index];
    const StatValuePtr mirror = ClientValue(stat);
    // Changes the value in place, so whoever got it earlier from `DependDefaulted` now reads the
    // real number. Clearing the default flag also lets `Get` return it.
    mirror->SetClientValue(value, false);
    AlertListeners(stat, mirror);
}

// A client's objects outlive its connection by a frame, and go on reading what they were sent.
bool StatLoader::IsMirror() const { return NetClient::Active() || !shared->clientValues.empty(); }

bool StatLoader::IsSynchronized(const Ref<Stat>& stat) const {
    return std::ranges::find(synchronizedStats, stat) != synchronizedStats.end();
}

void StatLoader::AssertCanDependOn(const Ref<Stat>& stat) const {
    if (IsSynchronized(stat)) return;
    Assert(false, "Client tried to depend on a stat that isn't synchronized. '%' on '%'.", stat->Name(),
           GetObject().Path());
}

StatValuePtr StatLoader::GetHardCoded(const Ref<HardCodedStat>& stat) {
    // One value per stat, made on first request and kept in `Shared`, so repeated calls and copied
    // loaders get the same object. Being fake, it refuses modifications.
    StatValuePtr& value = shared->hardCodedStats[stat];
    if (!value) {
        value = StatValue::Fake(stat);
        value->SetClientValue(stat->Value(), false);
    }
    return value;
}

StatValuePtr StatLoader::ClientValue(const Ref<Stat>& stat) {
    // The first entry makes `IsMirror()` true from then on, and `Get` then stops reading the
    // collection. Keep this call off the server's paths.
    StatValuePtr& value = shared->clientValues[stat];
    if (!value) value = StatValue::Fake(stat);
    return value;
}

void StatLoader::PublishChanges(int index, StatValue& value) {
    // The index is fixed at this point, so the order of `synchronizedStats` must not change
    // afterwards.
    value.OnChange.Add(this, [this, index](float number) { ChangeStat(index, number); });
}

void StatLoader::AlertListeners(const Ref<Stat>& stat, const StatValuePtr& value) {
    // The list is copied and removed before anyone is called. A listener may call `Depend` again
    // and so change the map during the loop, and each one must be called only once.
    const auto listeners = dependListeners.Get(stat);
    dependListeners.Remove(stat);
    for (const auto& listener : listeners) listener(value);
}

void StatLoader::StartSyncingAllStats() { StartSequence(SyncAllStats()); }

void StatLoaderProxy::Describe(Type<StatLoaderProxy>& type) { type.Field<&StatLoaderProxy::Origin>("Origin"); }

// The numbers belong to `Origin`, which loads them itself; a call here is a mistake by the caller.
void StatLoaderProxy::Load(const StatCollectionPtr&, bool) { Fail("A StatLoaderProxy does not implement Load."); }

// `Origin` must be set before the first question. Defaults, waiting callbacks and error messages
// are then those of its loader.
StatValuePtr StatLoaderProxy::Get(const Ref<Stat>& stat, bool silenceErrors) {
    return Origin->Get(stat, silenceErrors);
}

float StatLoaderProxy::GetValue(const Ref<Stat>& stat) { return Origin->GetValue(stat); }

void StatLoaderProxy::Depend(const Ref<Stat>& stat, Callback<const StatValuePtr&> onLoad) {
    Origin->Depend(stat, std::move(onLoad));
}

StatValuePtr StatLoaderProxy::DependDefaulted(const Ref<Stat>& stat, float defaultValue) {
    return Origin->DependDefaulted(stat, defaultValue);
}

}  // namespace tarnex

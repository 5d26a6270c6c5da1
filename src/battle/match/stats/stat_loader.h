#pragma once

#include <memory>
#include <vector>

#include "battle/match/stats/stat_value.h"
#include "foundation/zb_network_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

/// An object's numbers. The server computes them; a client mirrors those listed in `synchronizedStats` and may ask for
/// no other, hard-coded stats apart.
class StatLoader : public ZBNetworkBehaviour {
    using Filters = ComponentFilters<StatLoadingTag>;

public:
    /// A stat's index travels as one byte.
    static constexpr std::size_t kMaxSynchronizedStats = 255;

    static void Describe(Type<StatLoader>& type);

    /// Server: makes this object's collection under `baseCollection` and publishes the synchronised stats.
    virtual void Load(const StatCollectionPtr& baseCollection, bool sendInitialSync = true);
    /// Takes the numbers of the object that spawned this one.
    void Copy(const Ref<StatLoader>& loader);

    /// None while the number isn't there.
    [[nodiscard]] virtual StatValuePtr Get(const Ref<Stat>& stat, bool silenceErrors = false);
    /// Throws a StatNotFoundException while the number isn't there.
    [[nodiscard]] virtual float GetValue(const Ref<Stat>& stat);
    /// Calls back once: now, or when the number arrives. Only synchronised stats arrive later, also on the server.
    virtual void Depend(const Ref<Stat>& stat, Callback<const StatValuePtr&> onLoad);
    void MultiDepend(Callback<> onLoad, const std::vector<Ref<Stat>>& dependencies);
    /// Never none. On a client the value holds the default until the server's number replaces it in place; where the
    /// number isn't there, as out of a match, it holds the default.
    [[nodiscard]] virtual StatValuePtr DependDefaulted(const Ref<Stat>& stat, float defaultValue);

    Sequence SyncAllStats();
    void ChangeStat(int index, float value);

    [[nodiscard]] const StatCollectionPtr& Parent() const { return parent; }

    OneTimeEvent<> OnStatsLoaded;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnValidate() override;

private:
    void RpcOnStatsLoaded();
    void RpcChangeStat(std::uint8_t index, float value);

    [[nodiscard]] bool IsMirror() const;
    [[nodiscard]] bool IsSynchronized(const Ref<Stat>& stat) const;
    void AssertCanDependOn(const Ref<Stat>& stat) const;
    [[nodiscard]] StatValuePtr GetHardCoded(const Ref<HardCodedStat>& stat);
    [[nodiscard]] StatValuePtr ClientValue(const Ref<Stat>& stat);
    void PublishChanges(int index, StatValue& value);
    void AlertListeners(const Ref<Stat>& stat, const StatValuePtr& value);
    void StartSyncingAllStats();

    /// What a spawned object shares with its spawner.
    struct Shared {
        /// The last numbers sent or received.
        StatNumbers syncStatValues;
        StatValues clientValues;
        StatValues hardCodedStats;
    };

    Ref<StatLoader> parentSyncStatList;
    std::vector<Ref<Stat>> synchronizedStats;
    StatCollectionPtr parent;
    StatCollectionPtr stats;
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    OrderedMap<Ref<Stat>, std::vector<Callback<const StatValuePtr&>>> dependListeners;
};

/// Answers for another object's loader.
class StatLoaderProxy : public StatLoader {
public:
    static void Describe(Type<StatLoaderProxy>& type);

    void Load(const StatCollectionPtr& baseCollection, bool sendInitialSync = true) override;
    [[nodiscard]] StatValuePtr Get(const Ref<Stat>& stat, bool silenceErrors = false) override;
    [[nodiscard]] float GetValue(const Ref<Stat>& stat) override;
    void Depend(const Ref<Stat>& stat, Callback<const StatValuePtr&> onLoad) override;
    [[nodiscard]] StatValuePtr DependDefaulted(const Ref<Stat>& stat, float defaultValue) override;

    Ref<StatLoader> Origin;

private:
    // It has no numbers of its own to prepare or to send.
    void OnCreate() override {}
    void OnEnable() override {}
};

}  // namespace tarnex

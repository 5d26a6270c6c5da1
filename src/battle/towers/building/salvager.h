#pragma once

#include "battle/match/stats/stat_value.h"
#include "battle/match/telemetry/analyzer.h"
#include "foundation/zb_network_behaviour.h"
#include "utilities/component_filters.h"

namespace tarnex {

class Health;
class StatLoader;

/// Lets the owner trade a tower for a part of its cost, less the more it is damaged.
class Salvager : public ZBNetworkBehaviour {
    using Filters = ComponentFilters<EntityTag>;

public:
    static void Describe(Type<Salvager>& type);

    /// The energy that salvaging would give now, on every peer.
    [[nodiscard]] int Refund() const { return refund; }
    void CalculateRefund();
    /// Only on the server, and only once.
    void Salvage();

    Signal<int> OnRefundChange;
    /// On every peer, while the tower still exists.
    Signal<> OnSalvage;

private:
    void OnStart() override;
    void RpcSalvage() { OnSalvage.FireIsolated(); }

    Ref<Stat> costStat;
    Ref<Stat> refundFactorStat;
    Ref<StatLoader> stats;
    Ref<Health> health;
    StatValuePtr refundFactor;
    float initialCost = 0;
    int refund = 0;
    bool salvaged = false;
};

class SalvagingAnalytics : public Analyzer<Salvager> {
    using Filters = ComponentFilters<AnalyticsTag>;

private:
    void Setup() override;
    void Record();

    float setupTime = 0;
};

}  // namespace tarnex

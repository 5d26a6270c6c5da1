/*
 * Keeps a tower's refund up to date and pays it out once when the server salvages the tower.
 * Changes of cost, refund factor and health all lead to CalculateRefund, which stores the amount,
 * so Salvage pays the last value announced. OnSalvage fires on the server before the payment and
 * reaches the other peers through RpcSalvage. SalvagingAnalytics listens to that same signal and
 * records the event while the tower's components can still be read.
 */
#include "battle/towers/building/salvager.h"

#include "battle/entities/health.h"
#include "battle/entities/players/player_currency.h"
#include "battle/entities/players/player_id.h"
#include "battle/match/info_stats.h"
#include "battle/match/stats/stat_effects.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/towers/abilities/ability_manager.h"
#include "engine/net/net_server.h"
#include "engine/net/networked.h"
#include "platform/analytics.h"
#include "startup/hosting/server_settings.h"

namespace tarnex {

TARNEX_REGISTER(Salvager);
TARNEX_REGISTER(SalvagingAnalytics);

void Salvager::Describe(Type<Salvager>& type) {
    type.Field<&Salvager::costStat>("costStat")
        .Field<&Salvager::refundFactorStat>("refundFactorStat")
        .ComponentRef<&Salvager::stats>("stats")
        .ComponentRef<&Salvager::health>("health");
    Networked(type).Rpc<&Salvager::RpcSalvage>("RpcSalvage");
}

void Salvager::OnStart() {
    // The signals pass a float that the calculation ignores, since it reads all its inputs afresh.
    // CalculateRefund dereferences refundFactor, so that is assigned before anything that leads
    // there is connected.
    const Callback<> recalculate{this, &Salvager::CalculateRefund};
    refundFactor = stats->DependDefaulted(refundFactorStat, 0);
    refundFactor->OnChange += {this, [recalculate](float) { recalculate(); }};
    health->OnHealthChangedEvt += {this, [recalculate](float) { recalculate(); }};
    health->OnMaxHealthLoaded += {this, [recalculate](float) { recalculate(); }};
    stats->Depend(costStat, {this, [this](const StatValuePtr& cost) {
                                 initialCost = cost->Value();
                                 CalculateRefund();
                             }});
}

void Salvager::CalculateRefund() {
    // The result is rounded down: a cost of 75 with a factor of 0.5 at half health gives 18.75, so
    // 18. The clamp keeps health above the maximum from raising the refund.
    refund = FloorToInt(initialCost * refundFactor->Value() * Clamp01(health->HealthPercentage()));
    OnRefundChange.Fire(refund);
}

void Salvager::Salvage() {
    // The flag is set only when the server check has passed, so a call on a client does not use up
    // the one salvage.
    if (!NetServer::Active() || std::exchange(salvaged, true)) return;
    OnSalvage.FireIsolated();
    GetComponent<PlayerID>()->Player()->GetComponent<PlayerCurrency>()->Add(refund, GetObject().Position().XY());
    Send<&Salvager::RpcSalvage>();
    // Destruction comes last, because the lines above still need the tower's components, its
    // position and its network link.
    NetServer::Destroy(&GetObject());
}

void SalvagingAnalytics::Setup() {
    setupTime = Time::Now();
    Subject->OnSalvage += {this, &SalvagingAnalytics::Record};
}

void SalvagingAnalytics::Record() {
    const auto& server = PlayFabServerSettings::Instance;
    // Either component may be absent, in which case the event reports false or 0.
    const auto zoneUser = GetComponent<BuffZoneUser>();
    const auto ability = GetComponent<AbilityManager>();
    Stats->Increment(PlayerID, "Towers Salvaged");
    Analytics::CustomEvent("Tower Salvaged", Json::Object({{"session id", server ? server->LobbyId.value_or("") : ""},
                                                           {"player", PlayerID},
                                                           {"name", ObjectName()},
                                                           {"age", Time::Now() - setupTime},
                                                           {"buffed", zoneUser && zoneUser->Buffed()},
                                                           {"shots fired", ability ? ability->ActivationCount() : 0},
                                                           {"death reason", "salvaged"}}));
}

}  // namespace tarnex

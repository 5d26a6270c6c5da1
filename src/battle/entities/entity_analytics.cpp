/*
 * Turns events of towers, currency and the match into analytics records and per-player counters.
 * An analyzer subscribes in Setup to its Subject, and in some cases to the match or to other
 * components on the same object. The handlers gather running values in members, then send them
 * through Record, or change counters through Stats. Values kept in members start when Setup runs,
 * so what happened earlier isn't in them.
 */
#include "battle/entities/health.h"
#include "battle/entities/players/entity_spawner.h"
#include "battle/entities/players/player_currency.h"
#include "battle/entities/team.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/map/map_selector.h"
#include "battle/match/stats/stat_effects.h"
#include "battle/match/telemetry/analyzer.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/abilities/portal.h"
#include "battle/towers/abilities/shield_ability.h"
#include "battle/towers/abilities/spawn_ability.h"
#include "battle/towers/missiles/status_reactions.h"
#include "platform/analytics.h"
#include "startup/hosting/server_settings.h"
#include "utilities/component_filters.h"

// The server's statistics about towers, energy and the outcome. Only content names these classes.

namespace tarnex {
namespace {

void Record(std::string event, const std::string& player, std::initializer_list<Json::Member> details) {
    // Without server settings the event still goes out, with a default Json as its session id.
    const auto& settings = PlayFabServerSettings::Instance;
    Json all = Json::Object({{"session id", settings ? Json(settings->LobbyId) : Json()}, {"player", player}});
    for (const auto& [key, value] : details) all.Set(key, value);
    Analytics::CustomEvent(std::move(event), std::move(all));
}

GameLifeCycle& Match() { return *Singletons::MainInstance().Get<GameLifeCycle>(); }

}  // namespace

/// Records how a tower ended: destroyed, or still standing at the end of the match.
class HealthAnalytics : public Analyzer<Health> {
    using Filters = ComponentFilters<AnalyticsTag>;
    void Setup() override {
        birth = Time::Now();
        // Kept from setup, so the record doesn't depend on what the object is called when it dies.
        nameCache = ObjectName();
        Match().OnMatchEnd.Add(this, [this] { RecordDeath("match end"); });
        Subject->OnDeath.Add(this, [this] { RecordDeath("no hp"); });
    }

    void RecordDeath(const char* reason) {
        // Both events can reach the same tower, and only the first counts. exchange returns the
        // old value: false on the first call, which goes on, and true on later ones. A tower
        // destroyed in mid-match is recorded with "no hp", and the later "match end" is dropped.
        if (std::exchange(died, true)) return;
        // Both components are optional: a tower without them is recorded as not buffed and with 0
        // shots fired. A tower born at 12.5 that dies at 40 gets an age of 27.5.
        const auto zoneUser = GetComponent<BuffZoneUser>();
        const auto ability = GetComponent<AbilityManager>();
        Stats->Increment(PlayerID, "Towers Died");
        Record("Tower Died", PlayerID,
               {{"name", nameCache},
                {"age", Time::Now() - birth},
                {"buffed", zoneUser && zoneUser->Buffed()},
                {"shots fired", ability ? ability->ActivationCount() : 0},
                {"death reason", reason}});
    }

    float birth = 0;
    std::string nameCache;
    bool died = false;
};

/// Records how much a healing tower healed in its life.
class HealingAnalytics : public Analyzer<SpawnAbility> {
    // Listens in two stages: each spawned shot gets its own listener, which adds that shot's
    // healing to the shared total. The shots must therefore carry a HealReaction. The total is
    // sent on death only, not at the match's end.
    void Setup() override {
        Subject->OnSpawn.Add(this, [this](const Ref<Object>& shot) {
            shot->GetComponent<HealReaction>()->OnHealEvt.Add(this, [this](float amount) { total += amount; });
        });
        GetComponent<Health>()->OnDeath.Add(this,
                                            [this] { Record("Healer Death", PlayerID, {{"total healing", total}}); });
    }

    float total = 0;
};

// Records how much damage a shield had blocked when it died. The ability is looked up once at
// setup, but its damage is read at death, so the figure is the final one. The object must have a
// ShieldAbility beside its Health.
class ShieldAnalytics : public Analyzer<Health> {
    void Setup() override {
        Subject->OnDeath.Add(this, [this, ability = GetComponent<ShieldAbility>()] {
            Record("Shield Death", PlayerID, {{"total damage blocked", ability->ShieldDamageTaken()}});
        });
    }
};

// Counts teleports, not distinct objects: one that passes through twice adds 2. The count is sent
// when the portal dies.
class PortalAnalytics : public Analyzer<Portal> {
    void Setup() override {
        Subject->OnTeleport.Add(this, [this](const Ref<Object>&) { ++teleported; });
        GetComponent<Health>()->OnDeath.Add(
            this, [this] { Record("Portal Death", PlayerID, {{"total teleported", teleported}}); });
    }

    int teleported = 0;
};

// Keeps a player's gold counters up to date during the match and records the totals at its end.
class PlayerCurrencyAnalytics : public Analyzer<PlayerCurrency> {
    using Filters = ComponentFilters<AnalyticsTag>;
    void Setup() override {
        Subject->OnCurrencyDelta.Add(this, [this](float change) {
            // The sign picks the counter and the size is added: a change of -30 adds 30 to "Spent
            // Gold".
            Stats->Increment(PlayerID, change > 0 ? "Earned Gold" : "Spent Gold", std::abs(change));
        });
        // Set, not incremented, because the event carries the balance itself.
        Subject->OnCurrencyChange.Add(this, [this](float value) { Stats->Set(PlayerID, "Current Gold", value); });
        Match().OnMatchEnd.Add(this, [this] {
            Record("Match End Currency", PlayerID,
                   {{"earned", Subject->EarnedCurrency()},
                    {"spent", Subject->SpentCurrency()},
                    {"net value", Subject->Currency()}});
        });
    }
};

// Records the result of the match for one player, with the map and the duration.
class PlayerGameEndAnalytics : public Analyzer<PlayerCurrency> {
    void Setup() override {
        // The selector arrives through a callback, and the map's name later still, when the map
        // spawns. Until then mapName is empty.
        Singletons().Depend<MapSelector>(this, [this](Ref<MapSelector> selector) {
            selector->OnMapSpawned.Add(this, [this](const Ref<Object>& map) { mapName = map->Name(); });
        });
        Match().OnMatchStart.Add(this, [this] { startTime = Time::Now(); });
        Match().OnMatchEnd += {this, &PlayerGameEndAnalytics::OnMatchEnd};
    }

    void OnMatchEnd(TeamID winner) {
        // For a draw this is worked out but not used, since TeamID::None is recorded as "Draw".
        const char* outcome = GetComponent<Team>()->TeamMatches(winner) ? "Win" : "Loss";
        Record("Game Over", PlayerID,
               {{"max gold", Subject->RecordCurrency()},
                {"current gold", Subject->Currency()},
                {"winner", winner == TeamID::None ? "Draw" : outcome},
                {"duration", Time::Now() - startTime},
                {"overtime", Match().OnMatchOvertime.Fired()},
                {"map", mapName}});
    }

    std::string mapName;
    float startTime = 0;
};

// Counts the towers a player places and records when. With a match start at 100, a tower placed at
// 112.5 gets a time of 12.5.
class EntityDropperAnalytics : public Analyzer<EntitySpawner> {
    using Filters = ComponentFilters<AnalyticsTag>;
    void Setup() override {
        Match().OnMatchStart.Add(this, [this] { startTime = Time::Now(); });
        Subject->OnEntitySpawned.Add(this, [this](const Ref<Object>& entity) {
            Stats->Increment(PlayerID, "Towers Placed");
            Record("Tower Placed", PlayerID, {{"name", entity->Name()}, {"time", Time::Now() - startTime}});
        });
    }

    float startTime = 0;
};

// Registered down here because the classes are defined in this file and not in a header.
TARNEX_REGISTER(HealthAnalytics);
TARNEX_REGISTER(HealingAnalytics);
TARNEX_REGISTER(ShieldAnalytics);
TARNEX_REGISTER(PortalAnalytics);
TARNEX_REGISTER(PlayerCurrencyAnalytics);
TARNEX_REGISTER(PlayerGameEndAnalytics);
TARNEX_REGISTER(EntityDropperAnalytics);

}  // namespace tarnex

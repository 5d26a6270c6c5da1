/*
 * Prepares a statistics component on the server and calls its `Setup` once the identities it needs
 * have arrived. `OnCreate` finds the subject and the shared statistics, then waits for the owner
 * and the entity data, each of which ends in `DependencyMet`.
 */
#include "battle/match/telemetry/analyzer.h"

#include "battle/entities/entity.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/players/player_id.h"
#include "battle/match/game_mode.h"
#include "battle/match/play_fab_players.h"
#include "engine/net/net_server.h"

namespace tarnex {

AnalyzerException::AnalyzerException(const Component& analyzer, std::string_view reason)
    : Failure(LogFormatter::Format("Analyzer: % On %, %", analyzer.GetType().fullName, analyzer.ObjectName(), reason)) {
}

void AnalyzerBase::OnCreate() {
    const auto sync = Singletons().TryGet<GameModeSync>();
    if (!NetServer::Active() || !sync || !sync->GameMode() || !sync->GameMode()->EnabledAnalytics) return;
    ZBBehaviour::OnCreate();
    if (!FindSubject()) throw AnalyzerException(*this, "Can't find subject!");
    Stats = Singletons().TryGet<InfoStats>();
    if (!Stats) return;

    // Set before the branches below, since a missing component counts down at once.
    dependencies = 2;
    // Qualified because the string member `PlayerID` hides the class of that name here.
    if (const auto owner = GetComponent<tarnex::PlayerID>()) {
        owner->OnPlayerEntrySet.Add(this, [this](const PlayerEntryPtr& entry) {
            PlayerID = entry->PlayFabId();
            DependencyMet();
        });
    } else {
        DependencyMet();
    }
    if (const auto reference = GetComponent<EntityReference>()) {
        reference->OnDataSet.Add(this, [this](const EntityPtr& entity) {
            EntityID = entity->ID();
            DependencyMet();
        });
    } else {
        DependencyMet();
    }
}

void AnalyzerBase::DependencyMet() {
    // Only the step from 1 to 0 runs `Setup`; a call after that goes negative and does nothing.
    if (--dependencies == 0) Setup();
}

}  // namespace tarnex

/*
 * Picks the match's map on the server and hands its name to the MapSelector. RegisterPlayer feeds
 * the choice: it counts participants, keeps the highest "Planet" statistic among them and notes a
 * requested map if ConsiderRequest accepts it. ChooseMap waits until the mode is known and enough
 * participants are in, then uses the request or, without one, draws from the maps that the leagues
 * unlock.
 */
#include "battle/match/map/league_map_selector.h"

#include "base/random.h"
#include "battle/match/app.h"
#include "battle/match/game_mode.h"
#include "battle/match/play_fab_players.h"
#include "metagame/league_definition.h"
#include "metagame_rules/model/player.h"

namespace tarnex {

TARNEX_REGISTER(LeagueMapSelector);

void LeagueMapSelector::Describe(Type<LeagueMapSelector>& type) {
    type.Field<&LeagueMapSelector::metropolisId>("metropolisId").Field<&LeagueMapSelector::leagues>("leagues");
}

void LeagueMapSelector::OnStart() {
    Singletons().Register(this);
    if (!App::IsServer()) return;
    Singletons().Depend<GameModeSync>(this, [this](Ref<GameModeSync> sync) {
        sync->OnGameModeDecided.Add(this, [this](Ref<GameMode> decided) { mode = decided; });
    });
    Singletons().Depend<MapSelector>(this, [this](Ref<MapSelector> selector) { StartSequence(ChooseMap(selector)); });
}

void LeagueMapSelector::OnDestroy() { Singletons().Withdraw(this); }

void LeagueMapSelector::RegisterPlayer(const PlayerEntry& entry, const GameMode& gameMode) {
    if (!gameMode.AllowMapSelection) {
        return LogError(
            "Player registered for game mode that doesn't allow map selection! Planet selection should only be used "
            "on standard 1v1 matches");
    }
    // Counted before the computer's entry returns, because ChooseMap waits for mode->Players
    // registrations and a computer opponent fills one of those places.
    ++registrations;
    if (entry.IsAi) return;
    if (const auto* planet = TarnexMetagame::StatGetter::GetValueByName(entry.Player()->PlayerStatistics, "Planet")) {
        highestLeague = std::max(highestLeague, planet->Value());
    }
    if (entry.JoinMessage && !entry.JoinMessage->SelectedMap.empty()) {
        ConsiderRequest(entry, entry.JoinMessage->SelectedMap);
    }
}

void LeagueMapSelector::ConsiderRequest(const PlayerEntry& entry, const std::string& map) {
    if (!entry.IsDev() && !Engine::Flags().development) {
        return LogError("Non-dev % requested a map.", entry.PlayFabId());
    }
    if (!MapSelector::IsValidMapId(map)) return LogError("% requested a map by a path.", entry.PlayFabId());
    // A later accepted request replaces an earlier one.
    forceMap = map;
    LogInfo("Forcing map %", forceMap);
}

Sequence LeagueMapSelector::ChooseMap(Ref<MapSelector> selector) {
    // The mode is tested first because it stays null until OnGameModeDecided fires, and Players is
    // read through it.
    co_await Until([&] { return mode && registrations >= mode->Players; });
    selector->ServerSetMap(forceMap.empty() ? DrawMap()->Name() : forceMap);
}

Ref<MapID> LeagueMapSelector::DrawMap() const {
    // A map that several leagues list is drawn more often.
    std::vector<Ref<MapID>> candidates;
    // The bound is inclusive: a highest league of 2 draws from leagues 0, 1 and 2. The size test
    // covers a statistic beyond the list, so 9 with five leagues stops after index 4.
    for (int league = 0; league <= highestLeague && league < std::ssize(leagues->Leagues); ++league) {
        const auto& unlocked = leagues->Leagues[league]->UnlockedMaps;
        candidates.insert(candidates.end(), unlocked.begin(), unlocked.end());
    }
    if (!candidates.empty()) return candidates[Random::Range(0, static_cast<int>(candidates.size()))];
    LogError("couldn't pick any viable maps. registrations: %, highest league: %", registrations, highestLeague);
    return metropolisId;
}

}  // namespace tarnex

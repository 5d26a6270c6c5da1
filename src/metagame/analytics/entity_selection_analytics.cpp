/*
 * Sends one event at the start of a match with the deck that this analyzer's player has selected.
 * It waits for GameLifeCycle, subscribes to the match start, and reads the deck only then. The
 * event goes straight to the platform, so the switches of BIManager do not apply to it.
 */
#include "battle/entities/players/player_id.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/player_spawner.h"
#include "battle/match/telemetry/analyzer.h"
#include "metagame_rules/model/player.h"
#include "platform/analytics.h"
#include "startup/hosting/server_settings.h"

namespace tarnex {

namespace {

/// Records the deck that a player takes into the battle.
class EntitySelectionAnalytics : public Analyzer<tarnex::PlayerID> {
    void Setup() override {
        Singletons().Depend<GameLifeCycle>(this, [this](Ref<GameLifeCycle> match) {
            match->OnMatchStart += {this, &EntitySelectionAnalytics::RecordDeck};
        });
    }

    void RecordDeck() {
        const PlayerEntryPtr entry = Singletons().Get<PlayFabPlayers>()->GetPlayer(PlayerID);
        Assert(entry, "% is not one of the match's players.", PlayerID);
        // Missing settings and a missing lobby id both end in the same fallback, so the event is
        // sent either way.
        const auto& settings = PlayFabServerSettings::Instance;
        Json details = Json::Object({{"session id", settings ? settings->LobbyId.value_or("") : ""}});
        const auto& data = entry->Player()->UserReadOnlyData;
        // Raised before use, so a deck of three cards gets the keys "1", "2" and "3" beside
        // "session id".
        int position = 0;
        for (const auto& id : data.Decks.Value.Get(data.SelectedDeck.Value.Value()).All())
            details.Set(std::to_string(++position), id->Value());
        Analytics::CustomEvent("Towers Selected", std::move(details));
    }
};

}  // namespace

TARNEX_REGISTER(EntitySelectionAnalytics);

}  // namespace tarnex

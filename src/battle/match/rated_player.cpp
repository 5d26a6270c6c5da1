/*
 * Works out at the start of a match what each result would do to the players' ratings, and
 * announces the actual change at its end. `PlayerRater` does the reckoning on the server and hands
 * the numbers to the `RatedPlayer` on each player object, which stores them and passes them to the
 * clients. `RatePlayers` has to run before `AnnounceChanges`, which picks from the stored effects
 * instead of calculating again.
 */
#include "battle/match/rated_player.h"

#include <cmath>

#include "battle/entities/players/local_player.h"
#include "battle/entities/team.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/game_mode.h"
#include "battle/match/play_fab_players.h"
#include "battle/match/player_spawner.h"
#include "metagame_rules/actions/match_reward_action.h"

namespace tarnex {
namespace {

/// The lead in rating that makes a win ten times as likely as a loss.
constexpr double kTenfoldLead = 400;

}  // namespace

TARNEX_REGISTER(RatedPlayer);
TARNEX_REGISTER(PlayerRater);

TarnexMetagame::MatchOutcomeStatEffect MatchOutcomeStatEffectUnet::ToMetagame() const { return {Win, Loss, Draw}; }

std::string MatchOutcomeStatEffectUnet::ToString() const {
    return TarnexMetagame::MatchOutcomeStatEffect::Stringy(ToMetagame());
}

void RatedPlayer::Describe(Type<RatedPlayer>& type) {
    Networked(type)
        .Rpc<&RatedPlayer::SetRatingChange>("RpcSetRatingChange", 513019956)
        .Rpc<&RatedPlayer::Set>("RpcSet", 109287143);
}

// Serves as both the server's call and the RPC's handler. The server sends the values on before
// storing them, while a pure client only stores them.
void RatedPlayer::Set(int me, int opponent, const MatchOutcomeStatEffectUnet& skillRating,
                      const MatchOutcomeStatEffectUnet& matchmakingRating) {
    if (NetServer::Active()) Send<&RatedPlayer::Set>(me, opponent, skillRating, matchmakingRating);
    skillRatingEffect = skillRating;
    matchmakingRatingEffect = matchmakingRating;
    rating = me;
    opponentRating = opponent;
    // Fired after all the fields are stored, so a subscriber can read the effects as well as the
    // rating.
    OnRatingSet.Fire(me);
    OnOpponentRatingSet.Fire(opponent);
}

void RatedPlayer::SetRatingChange(int change) {
    if (NetServer::Active()) Send<&RatedPlayer::SetRatingChange>(change);
    ratingChange = change;
    OnRatingChangeSet.Fire(change);
}

void RatedPlayer::EventOf(TeamID id, Callback<int> onSet) {
    Singletons().Depend<LocalPlayer>(this, [this, id, onSet](const Ref<LocalPlayer>& local) {
        // The local player's team may not be known yet, so the choice between the two events is
        // put off until it is. `OnRatingSet` concerns the owner of this component, so the choice
        // fits the local player's own component.
        local->GetComponent<Team>()->OnTeamSet.Add(
            this, [this, id, onSet](TeamID mine) { (id == mine ? OnRatingSet : OnOpponentRatingSet) += onSet; });
    });
}

void RatedPlayer::SendStateTo(const ConnectionPtr& connection) {
    // Before the ratings are set there is nothing to repeat, and `Set` will broadcast them later.
    if (!OnRatingSet.Fired()) return;
    SendTo<&RatedPlayer::Set>(connection, rating, opponentRating, skillRatingEffect, matchmakingRatingEffect);
}

void PlayerRater::Describe(Type<PlayerRater>& type) {
    type.Field<&PlayerRater::kFactor>("kFactor").Field<&PlayerRater::maxLoss>("maxLoss").Field<&PlayerRater::maxGain>(
        "maxGain");
}

// Gives the ratings after each result, not the differences. With a `kFactor` of 32 and wide
// limits, 1000 against 1400 has a chance of 1 / (1 + 10), about 0.09. A win then adds 29 and a
// loss takes 3, which gives 1029, 997 and, for a draw, 1000.
MatchOutcomeStatEffectUnet PlayerRater::EffectOn(int rating, int opponentRating) const {
    const double chance = 1 / (1 + std::pow(10, (static_cast<double>(opponentRating) - rating) / kTenfoldLead));
    // A win brings at least 1 point, however likely it was, and a loss costs at least 1.
    // `std::clamp` needs ordered bounds, so `maxGain` must be 1 or more and `maxLoss` -1 or less.
    const int gain = std::clamp(static_cast<int>(std::lround(kFactor * (1 - chance))), 1, maxGain);
    const int loss = std::clamp(static_cast<int>(std::lround(-kFactor * chance)), maxLoss, -1);
    // A rating can't fall below zero: 5 points with a loss of 16 become 0.
    return {.Win = rating + gain, .Loss = std::max(rating + loss, 0), .Draw = rating};
}

void PlayerRater::OnStart() {
    if (!NetServer::Active()) return;
    Singletons().Get<PlayerSpawner>()->OnAllPlayersSpawned += {this, &PlayerRater::RatePlayers};
    // The server's own subscribers run before the clients are told of the end.
    Singletons().Get<GameLifeCycle>()->OnMatchEnd += {this, &PlayerRater::AnnounceChanges};
}

void PlayerRater::RatePlayers() {
    const Ref<PlayFabPlayers> players = Singletons().Get<PlayFabPlayers>();
    const bool rated = !Singletons().Get<GameModeSync>()->IsTutorial();
    const auto effect = [&](int mine, int theirs) {
        // In a tutorial every result leaves the rating as it was, so the change announced later is
        // 0.
        return rated ? EffectOn(mine, theirs) : MatchOutcomeStatEffectUnet{mine, mine, mine};
    };
    for (const PlayerEntryPtr& me : players->Players) {
        // Entries are told apart by address. A player who is alone is rated against themselves,
        // and among more than two the first other entry is the opponent.
        const PlayerEntryPtr other = players->GetPlayer([&](const PlayerEntry& entry) { return &entry != me.get(); });
        const PlayerEntry& opponent = other ? *other : *me;
        me->PlayerObject()->GetComponent<RatedPlayer>()->Set(me->SkillRating, opponent.SkillRating,
                                                             effect(me->SkillRating, opponent.SkillRating),
                                                             effect(me->MatchmakingRating, opponent.MatchmakingRating));
    }
}

void PlayerRater::AnnounceChanges(TeamID winner) {
    for (const PlayerEntryPtr& entry : Singletons().Get<PlayFabPlayers>()->Players) {
        const Ref<Object>& player = entry->PlayerObject();
        // A participant who was never spawned has no component to tell.
        if (!player) continue;
        const Ref<RatedPlayer> rated = player->GetComponent<RatedPlayer>();
        const MatchOutcomeStatEffectUnet& effect = rated->SkillRatingEffect();
        // The draw stands when no team has won.
        int after = effect.Draw;
        if (winner != TeamID::None)
            after = player->GetComponent<Team>()->TeamMatches(winner) ? effect.Win : effect.Loss;
        // The effects are whole ratings, so the old one is subtracted: 1029 from 1000 is announced
        // as 29. A loss stopped at zero shows only the points really lost, such as -5 from a
        // rating of 5.
        rated->SetRatingChange(after - rated->Rating());
    }
}

}  // namespace tarnex

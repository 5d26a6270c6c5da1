#pragma once

#include "battle/entities/team_id.h"
#include "foundation/zb_network_behaviour.h"

namespace tarnex {

namespace TarnexMetagame {
struct MatchOutcomeStatEffect;
}

/// The value that a rating takes after each outcome.
struct MatchOutcomeStatEffectUnet {
    void Serialize(NetWriter& writer) const { writer.Write(Win, Loss, Draw); }
    void Deserialize(NetReader& reader) { reader.Read(Win, Loss, Draw); }
    [[nodiscard]] TarnexMetagame::MatchOutcomeStatEffect ToMetagame() const;
    [[nodiscard]] std::string ToString() const;
    bool operator==(const MatchOutcomeStatEffectUnet&) const = default;

    int Win = 0;
    int Loss = 0;
    int Draw = 0;
};

/// What the match can do to a participant's ratings. It sits on the player object, which outlasts a reconnection.
class RatedPlayer : public ZBNetworkBehaviour {
public:
    static void Describe(Type<RatedPlayer>& type);

    void Set(int me, int opponent, const MatchOutcomeStatEffectUnet& skillRating,
             const MatchOutcomeStatEffectUnet& matchmakingRating);
    void SetRatingChange(int change);
    /// Client: calls back with a team's rating, once that and the local team are known.
    void EventOf(TeamID id, Callback<int> onSet);
    void SendStateTo(const ConnectionPtr& connection);

    [[nodiscard]] int Rating() const { return rating; }
    [[nodiscard]] int OpponentRating() const { return opponentRating; }
    [[nodiscard]] int RatingChange() const { return ratingChange; }
    [[nodiscard]] const MatchOutcomeStatEffectUnet& SkillRatingEffect() const { return skillRatingEffect; }
    [[nodiscard]] const MatchOutcomeStatEffectUnet& MatchmakingRatingEffect() const { return matchmakingRatingEffect; }

    OneTimeEvent<int> OnRatingSet;
    OneTimeEvent<int> OnOpponentRatingSet;
    OneTimeEvent<int> OnRatingChangeSet;

private:
    MatchOutcomeStatEffectUnet skillRatingEffect;
    MatchOutcomeStatEffectUnet matchmakingRatingEffect;
    int rating = 0;
    int opponentRating = 0;
    int ratingChange = 0;
};

/// Rates the participants on the server: the less likely a win was, the more it brings.
class PlayerRater : public ZBBehaviour {
public:
    static void Describe(Type<PlayerRater>& type);

    /// A draw changes nothing, and no rating falls below 0.
    [[nodiscard]] MatchOutcomeStatEffectUnet EffectOn(int rating, int opponentRating) const;

private:
    void OnStart() override;
    void RatePlayers();
    void AnnounceChanges(TeamID winner);

    int kFactor = 50;
    int maxLoss = -20;
    int maxGain = 25;
};

}  // namespace tarnex

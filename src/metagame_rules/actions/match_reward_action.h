#pragma once

#include "metagame_rules/actions/metagame_action.h"

namespace tarnex::TarnexMetagame {

struct CrateDefinition;

/// The value that a rating takes after each outcome: the new rating, not a change.
struct MatchOutcomeStatEffect {
    static std::string Stringy(const MatchOutcomeStatEffect& effect);

    int Win = 0;
    int Loss = 0;
    int Draw = 0;

    void Fields(auto&& field) { field("Win", Win)("Loss", Loss)("Draw", Draw); }
};

/// Applies a battle's outcome. The game server reports it to the backend; a client only applies it to its own copy.
class MatchRewardAction : public MetagameAction {
public:
    /// An empty `crateType` or `crateVariant` leaves that choice to the crate cycle and to chance.
    MatchRewardAction(bool won, bool lost, int stars, MatchOutcomeStatEffect skillRating,
                      MatchOutcomeStatEffect matchmakingRating, std::string crateType = {},
                      std::string crateVariant = {}, bool unlocked = false);

    /// Reads a game server's report, as written by `ToJson`.
    static std::shared_ptr<MatchRewardAction> FromJson(const Json& json);
    static const std::string& NextCrateType(const Player& player);

    std::string Execute(Player& player) override;
    [[nodiscard]] int GetEffect(const MatchOutcomeStatEffect& effect) const;
    /// The crate that `Execute` put into a slot, or null. It lives in the player's title data.
    [[nodiscard]] const CrateDefinition* CrateRewarded() const { return crateRewarded; }

    int NumStars;
    /// Neither means a draw.
    bool Won;
    bool Lost;
    MatchOutcomeStatEffect SkillRatingEffect;
    MatchOutcomeStatEffect MatchmakingRatingEffect;
    std::string OverrideType;
    std::string OverrideVariant;
    /// The crate can be opened at once.
    bool Unlocked;
    /// Optional; called when the match completes a tournament.
    std::function<void(int)> TournamentGemsBackCallback;
    std::function<void(int)> TournamentPointsEarnedCallback;

private:
    std::vector<Field> Fields() override;
    void UpdateRatings(Player& player) const;
    void AwardCrate(Player& player);
    void WinTournamentBattle(Player& player) const;
    void LoseTournamentBattle(Player& player) const;

    const CrateDefinition* crateRewarded = nullptr;
};

}  // namespace tarnex::TarnexMetagame

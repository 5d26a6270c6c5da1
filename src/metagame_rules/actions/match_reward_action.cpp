/*
 * Applies the result of one battle to a player: match counts, ratings, planet progress, a crate
 * for a win, win streaks and the active tournament. Execute drives the steps in a fixed order, and
 * GetEffect picks the value for the outcome wherever a rating is set. A win goes on to AwardCrate
 * and WinTournamentBattle, a loss to LoseTournamentBattle, and a draw to neither. The planet
 * update comes last. The crate that was put into a slot stays available through crateRewarded.
 */
#include "metagame_rules/actions/match_reward_action.h"

#include "metagame_rules/model/player.h"

namespace tarnex::TarnexMetagame {
namespace {

using std::to_string;

// Serves both as the upper limit that FromJson accepts and as the mark for a "3 Star Victories"
// win.
constexpr int kMaxStars = 3;
/// As an unlock time, this makes a crate ready at once.
constexpr int kLongAgo = 420;

void RaiseRecord(DInt& record, int value) {
    if (record.Value() < value) record.Set(value);
}

}  // namespace

std::string MatchOutcomeStatEffect::Stringy(const MatchOutcomeStatEffect& effect) {
    return "[Win: " + to_string(effect.Win) + " Loss: " + to_string(effect.Loss) + " Draw: " + to_string(effect.Draw) +
           "]";
}

MatchRewardAction::MatchRewardAction(bool won, bool lost, int stars, MatchOutcomeStatEffect skillRating,
                                     MatchOutcomeStatEffect matchmakingRating, std::string crateType,
                                     std::string crateVariant, bool unlocked)
    : MetagameAction("MatchRewardAction"),
      NumStars(stars),
      Won(won),
      Lost(lost),
      SkillRatingEffect(skillRating),
      MatchmakingRatingEffect(matchmakingRating),
      OverrideType(std::move(crateType)),
      OverrideVariant(std::move(crateVariant)),
      Unlocked(unlocked) {}

// The generic MetagameAction::FromJson doesn't accept this type, so reports are read here. The
// arguments are placeholders that ReadFields overwrites, and a field absent from the JSON keeps
// them. The range check matters because NumStars is added straight to the planet progress.
std::shared_ptr<MatchRewardAction> MatchRewardAction::FromJson(const Json& json) {
    auto action =
        std::make_shared<MatchRewardAction>(false, false, 0, MatchOutcomeStatEffect{}, MatchOutcomeStatEffect{});
    action->ReadFields(json);
    Check(action->NumStars >= 0 && action->NumStars <= kMaxStars, "NumStars: out of range");
    return action;
}

std::vector<MetagameAction::Field> MatchRewardAction::Fields() {
    return {{"NumStars", &NumStars},
            {"Won", &Won},
            {"Lost", &Lost},
            {"SkillRatingEffect", &SkillRatingEffect},
            {"MatchmakingRatingEffect", &MatchmakingRatingEffect},
            {"OverrideType", &OverrideType},
            {"OverrideVariant", &OverrideVariant},
            {"Unlocked", &Unlocked}};
}

const std::string& MatchRewardAction::NextCrateType(const Player& player) {
    const auto& cycle = player.TitleData->CrateCycle;
    Check(!cycle.empty(), "The crate cycle is empty");
    // The stored counter keeps growing, and the remainder wraps it: with 3 entries, a counter of 7
    // gives index 1. The check above keeps the divisor from being zero.
    return At(cycle, player.UserReadOnlyData.CrateCycle.Value.Value() % std::ssize(cycle));
}

int MatchRewardAction::GetEffect(const MatchOutcomeStatEffect& effect) const {
    // Won takes precedence if both flags are set, as it does in Execute.
    if (Won) return effect.Win;
    return Lost ? effect.Loss : effect.Draw;
}

std::string MatchRewardAction::Execute(Player& player) {
    const auto describe = [this](const MatchOutcomeStatEffect& effect) {
        return MatchOutcomeStatEffect::Stringy(effect) + " Effect " + to_string(GetEffect(effect));
    };
    Logger::LogInfo("Rewarding player MMR " + describe(MatchmakingRatingEffect) + " Skill " +
                    describe(SkillRatingEffect));

    player.Statistic("Games Played").Add(1);
    // A draw shows up in "Games Played" alone. It also leaves the win streak as it is.
    if (Won || Lost) player.Statistic(Won ? "Wins" : "Losses").Add(1);
    UpdateRatings(player);
    player.UserReadOnlyData.PlanetCrateStatus.Value.PlanetProgress.Add(NumStars);

    if (Won) {
        AwardCrate(player);
        if (NumStars >= kMaxStars) player.Statistic("3 Star Victories").Add(1);
        DInt& streak = player.Statistic("Win Streak");
        streak.Add(1);
        // The streak is raised first, so this win counts towards the record: a streak going from 4
        // to 5 lifts a record of 4 to 5.
        RaiseRecord(player.Statistic("Record Win Streak"), streak.Value());
        WinTournamentBattle(player);
    } else if (Lost) {
        player.Statistic("Win Streak").Set(0);
        LoseTournamentBattle(player);
    }

    const PlanetInfo& leagues = player.TitleData->Config.PlanetInfo;
    // Runs after the ratings are set and the crate is awarded, so whatever it reads from the
    // player is the state after the match.
    PlanetInfo::UpdateCurrentPlanet(player, leagues.PlanetTrophyRequirements, leagues.PlanetDemotionThreshold);
    return {};
}

void MatchRewardAction::UpdateRatings(Player& player) const {
    DInt& skill = player.Statistic("Skill Rating");
    // Kept because Set replaces the rating, while the weekly statistic needs the change. Going
    // from 1200 to 1230 adds 30, and going back adds -30.
    const std::int64_t oldSkill = skill.Value();
    skill.Set(GetEffect(SkillRatingEffect));
    DInt& mmr = Player::GetMMR(player).Value;
    mmr.Set(GetEffect(MatchmakingRatingEffect));
    Logger::LogInfo("Rating set to " + to_string(skill.Value()) + " MMR set to " + to_string(mmr.Value()));

    Player::GetStatistic(player, "Weekly Skill Delta").Value.Add(MathI::Narrow(skill.Value() - oldSkill));
    if (skill.Value() > 0) RaiseRecord(player.Statistic("Skill Record High"), skill.Value());
}

void MatchRewardAction::AwardCrate(Player& player) {
    PlayerCrateSlots& slots = player.UserReadOnlyData.CrateSlots.Value;
    // With no slot available the win brings no crate, and the cycle stays where it is, so the same
    // type comes up next time.
    if (!slots.GetAvailableSlot(player, true)) return;

    const std::string& type = OverrideType.empty() ? NextCrateType(player) : OverrideType;
    if (OverrideVariant.empty()) {
        crateRewarded = &CrateDefinition::PickVariant(player, type);
    } else {
        const auto variants = CrateDefinition::GetVariants(player, type);
        // Searches by each definition's Variant member. What is kept is the pointer to the
        // definition, not the iterator, so it outlives the local list.
        const auto found = std::ranges::find(variants, OverrideVariant, &CrateDefinition::Variant);
        crateRewarded = found == variants.end() ? nullptr : *found;
        if (!crateRewarded) {
            Logger::LogError("Crate selected using override " + OverrideType + ": " + OverrideVariant + " was null! ");
        }
    }
    // Advances for an overridden type too, not just for one taken from the cycle.
    player.UserReadOnlyData.CrateCycle.Value.Add(1);
    Check(crateRewarded, "There is no crate to put into the slot");
    PlayerCrateSlot& slot = slots.FillSlot(player, *crateRewarded);
    // Written after FillSlot, so that it replaces the slot's time. OpenCrateSlotAction then sees a
    // started timer with nothing left to wait for.
    if (Unlocked) slot.UnlockTime.Set(kLongAgo);
}

void MatchRewardAction::WinTournamentBattle(Player& player) const {
    const TournamentDefinition* tournament = player.GetActiveTournament();
    PlayerTournamentState& state = player.UserReadOnlyData.TournamentState.Value;
    // While the streak is broken, wins neither advance it nor bring tournament rewards.
    if (!tournament || state.WinStreakBroken.Value()) return;

    state.WinStreakProgress.Add(1);
    const int progress = state.WinStreakProgress.Value();
    // Tiers is indexed by the number of wins so far, this one included, so entry 0 stands for no
    // wins yet.
    if (const std::string& reward = At(tournament->Tiers, progress).ChestReward; !reward.empty()) {
        const CrateDefinition& crate = CrateDefinition::PickVariant(player, reward);
        player.GrantCrate(crate.Type, crate.Variant, "TournamentWin");
    }
    // Copied out now, because both values are still needed for the event and the refund, and Reset
    // ends the state below.
    const std::string id = state.CurrentTournamentID.Value();
    const int spent = state.WinStreakRecoverySpent.Value();
    Host::PostEvent("TournamentBattleWon", Json::Object({{"Tournament", id},
                                                         {"TournamentName", tournament->DisplayName},
                                                         {"Progress", progress},
                                                         {"Spent", spent}}));
    // The last tier has been reached when progress is the last index: with 4 tiers, the third win
    // gives 3 + 1 == 4 and completes the tournament.
    if (progress + 1 != std::ssize(tournament->Tiers)) return;

    Player::GetStatistic(player, "TournamentPoints").Value.Add(tournament->TournamentPointReward);
    if (TournamentPointsEarnedCallback) TournamentPointsEarnedCallback(tournament->TournamentPointReward);
    // Gives back the gems recorded as spent on recovering the streak in this tournament.
    player.PremiumCurrency().Add(spent, "TournamentSpentRecovery",
                                 Json::Object({{"TournamentID", id}, {"TournamentName", tournament->DisplayName}}));
    if (TournamentGemsBackCallback) TournamentGemsBackCallback(spent);
    state.Reset();
}

void MatchRewardAction::LoseTournamentBattle(Player& player) const {
    const TournamentDefinition* tournament = player.GetActiveTournament();
    PlayerTournamentState& state = player.UserReadOnlyData.TournamentState.Value;
    if (!tournament || state.WinStreakBroken.Value()) return;

    const int progress = state.WinStreakProgress.Value();
    // A tier with no recovery cost forgives the loss: the streak stays unbroken. Progress isn't
    // lowered in either case, and the event is posted for both.
    if (At(tournament->Tiers, progress).CostToRecover > 0) {
        state.WinStreakBroken.Set(true);
        state.WinStreakRecoverTimeout.Set(std::int64_t{TimeStamp} +
                                          player.TitleData->TournamentConfiguration.WinStreakRecoveryTimeout);
    }
    Host::PostEvent("TournamentBattleLost",
                    Json::Object({{"Tournament", state.CurrentTournamentID.Value()}, {"Progress", progress}}));
}

}  // namespace tarnex::TarnexMetagame

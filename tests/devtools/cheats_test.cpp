/*
 * Activates cheats as one team's user and checks which team they change. Each activation calls the
 * server's method directly on a user object, which must have its player set first.
 */
#include "devtools/cheats/cheats.h"

#include "battle/entities/players/player_currency.h"
#include "battle/entities/team.h"
#include "support/battle_test.h"

namespace tarnex {
namespace {

class Cheats : public BattleTest {
protected:
    template <class Cheat>
    void Use(TeamID team) {
        const Ref<Object> user = Instantiate(Templates::Load("Battle/User"));
        user->GetComponent<PlayerReference>()->SetPlayer(PlayerOf(team));
        user->GetComponent<Cheat>()->ActivateCheatServer();
        DestroyNow(user);
    }
    [[nodiscard]] float Energy(TeamID team) const { return PlayerOf(team)->GetComponent<PlayerCurrency>()->Currency(); }
};

TEST_F(Cheats, EnergyGoesToTheSenderAloneAndOnlyOnADevelopmentServer) {
    Start();
    // Both players start from the same low amount, so a refused cheat shows as exactly 1 and a
    // granted one as at least the maximum.
    for (const TeamID team : {kLeft, kRight}) PlayerOf(team)->GetComponent<PlayerCurrency>()->SetCurrency(1);
    Use<AddGoldCheat>(kLeft);
    EXPECT_EQ(Energy(kLeft), 1);

    Engine::Flags().development = true;
    Use<AddGoldCheat>(kLeft);
    EXPECT_GE(Energy(kLeft), PlayerOf(kLeft)->GetComponent<PlayerCurrency>()->MaxGold());
    EXPECT_EQ(Energy(kRight), 1);
}

TEST_F(Cheats, AStatCheatSwitchesTheSendersTowersAndBack) {
    Start();
    Engine::Flags().development = true;
    const Ref<Object> mine = Build(kLeft, "basic-turret-building", -25);
    const Ref<Object> theirs = Build(kRight, "basic-turret-building", 25);
    const Ref<Object> user = Instantiate(Templates::Load("Battle/User"));
    user->GetComponent<PlayerReference>()->SetPlayer(PlayerOf(kLeft));

    const std::tuple<Ref<CheatBase>, const char*, float> cheats[] = {
        {user->GetComponent<BuildTimeCheat>(), "BuildTime", 0.1f},
        {user->GetComponent<CooldownCheat>(), "Cooldown", 0.1f},
        {user->GetComponent<LongArcCheat>(), "ArcLength", 5}};
    // The opponent's tower, of the same kind, supplies the usual value. The loop reads it afresh
    // for each cheat, and the second activation undoes the first, so no factor carries over into
    // the next row. With a factor of 0.1, a usual value of 2 would have to become 0.2 for the
    // sender and stay 2 for the opponent.
    for (const auto& [cheat, stat, factor] : cheats) {
        const float usual = StatOf(theirs, stat);
        cheat->ActivateCheatServer();
        EXPECT_NEAR(StatOf(mine, stat), usual * factor, 0.001f) << stat;
        EXPECT_EQ(StatOf(theirs, stat), usual) << stat;
        cheat->ActivateCheatServer();
        EXPECT_EQ(StatOf(mine, stat), usual) << stat;
    }
    DestroyNow(user);
}

}  // namespace
}  // namespace tarnex

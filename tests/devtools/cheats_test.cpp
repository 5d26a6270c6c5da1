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
    for (const TeamID team : {kLeft, kRight}) PlayerOf(team)->GetComponent<PlayerCurrency>()->SetCurrency(1);
    Use<AddGoldCheat>(kLeft);
    EXPECT_EQ(Energy(kLeft), 1);

    Engine::Flags().development = true;
    Use<AddGoldCheat>(kLeft);
    EXPECT_GE(Energy(kLeft), PlayerOf(kLeft)->GetComponent<PlayerCurrency>()->MaxGold());
    EXPECT_EQ(Energy(kRight), 1);
}

}  // namespace
}  // namespace tarnex

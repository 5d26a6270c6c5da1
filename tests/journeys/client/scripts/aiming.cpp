#include "battle/entities/input/user_menu_input.h"
#include "battle/entities/players/local_player.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/missiles/missile_collision.h"
#include "journeys/client/battle_steps.h"

// What a player sees of a tower's aim.

namespace tarnex::journey {
namespace {

const std::vector<std::string> kNoComputer{"ai_wait=3600", "server_options=clock_speed=2"};

/// Whether a world point lies on the local player's half.
bool OnMyHalf(Vec2 point) { return point.x * OnMySide(1, 0).x > 0; }

// A Mender that the player never aimed, fired from its menu, sends its seed along the aim it was built with: onto the
// player's own half, where its friends stand, not at the enemy.
JOURNEY(AMendersMenuShotComesDownOnItsOwnSide) {
    co_await StartInMenu({.backendOptions = kNoComputer, .map = "Verdance"});
    StartCompanion("StandBy");
    SetSpeed(2);
    co_await EnterBattle();
    co_await LandShip(OnMySide(43, -6));
    co_await DrawCard("heal-building");
    co_await BuildTower("heal-building", OnMySide(28, -4));
    const Ref<Object> mender = FindEntity("heal-building");
    co_await WaitFor("the Mender to be ready", [&] { return mender->GetComponent<AbilityManager>()->Ready(); });
    co_await Tap(ScreenPointOf(*mender));
    const Ref<UserMenuInput> menu = Service<LocalUser>()->GetComponent<UserMenuInput>();
    co_await WaitFor("the Mender's menu", [&] { return menu->CurrentSelected() == mender; });
    co_await Screenshot("mender-menu", 0.5f);
    const int shots = mender->GetComponent<AbilityManager>()->ActivationCount();
    co_await Press("TowerMenu/Refire");
    co_await WaitFor("the seed", [&] { return !Scenes::FindAll<MissileCollision>().empty(); });
    co_await Screenshot("mender-seed-flying", 0.4f);
    // Where the seed was last seen before it came down.
    Vec2 last;
    co_await WaitFor("the seed to come down", [&] {
        const auto seeds = Scenes::FindAll<MissileCollision>();
        for (const Ref<MissileCollision>& seed : seeds) {
            if (seed->GetObject().ActiveInHierarchy()) last = seed->GetObject().Position().XY();
        }
        return seeds.empty() || std::ranges::none_of(seeds, [](const Ref<MissileCollision>& seed) {
                   return seed->GetObject().ActiveInHierarchy();
               });
    });
    co_await Screenshot("mender-seed-landed", 0.2f);
    Expect(mender->GetComponent<AbilityManager>()->ActivationCount() > shots, "the menu's button to fire the Mender");
    Expect(OnMyHalf(last), "the seed down on the own half, not at " + LogFormatter::Format("%", last));
}

}  // namespace
}  // namespace tarnex::journey

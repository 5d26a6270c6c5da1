#include "battle/entities/input/entity_ghost.h"
#include "battle/entities/input/user_aim_input.h"
#include "battle/entities/input/user_input_state.h"
#include "battle/entities/input/user_menu_input.h"
#include "battle/entities/players/local_player.h"
#include "battle/presentation/local_side.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/missiles/missile_collision.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/input/input.h"
#include "journeys/client/battle_steps.h"

// What a player sees of a tower's aim: the shot that its menu fires, and the handle of a steep pull.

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

// On Cinder a lob over the floating rock in the middle is steep, and from the low ground of the zone a full pull of it
// takes the pointer down over the hand of cards. The handle stays in the window, drawn over the cards, and letting go
// there fires the tower and picks up no card.
JOURNEY(ASteepFullPullOverTheCardsFiresWithItsHandleInSight) {
    co_await StartInMenu({.backendOptions = kNoComputer, .map = "Cinder"});
    StartCompanion("StandBy");
    SetSpeed(2);
    co_await EnterBattle();
    co_await LandShip(OnMySide(43, -6));
    // A lantern at the edge of the zone opens the pit under the rock, as far down as the ground goes there.
    co_await WaitFor("the lantern", [] { return FindCard("lantern-building") != nullptr; });
    co_await BuildTower("lantern-building", OnMySide(17, -2));
    co_await DrawCard("grenade-launcher-building");
    co_await DropCardExactlyOn("grenade-launcher-building", OnMySide(11, -8));
    co_await WaitFor("the launcher", [] { return FindEntity("grenade-launcher-building") != nullptr; });
    const Ref<Object> gun = FindEntity("grenade-launcher-building");
    Expect(gun->Position().y < -6,
           "the launcher down in the pit, not at " + LogFormatter::Format("%", gun->Position()));
    const Ref<AbilityManager> ability = gun->GetComponent<AbilityManager>();
    co_await WaitFor("the launcher to be ready", [&] { return ability->Ready(); });
    const Ref<Aimer> aimer = gun->GetComponent<Aimer>();
    const Ref<Object> handle = Service<LocalUser>()->GetObject().FindChild("Sling/Handle");
    const Rect cards = ScreenBox("BottomBar/Tray");
    const Rect window({}, Screen::Size());
    // Steeper and steeper lobs towards the enemy, each pulled to full power and a little past it.
    for (const float degrees : {60.0f, 70.0f, 80.0f, 88.0f}) {
        const Vec2 lob = Vec2::FromAngle(OnMySide(1, 0).x > 0 ? 180 - degrees : degrees);
        co_await HoldAim(gun, lob);
        const std::string what = std::to_string(static_cast<int>(degrees)) + " degrees";
        co_await Screenshot("steep-pull-" + what, 0.2f);
        Expect(Service<LocalUser>()->GetComponent<UserInputState>()->State() == UserInputState::Mode::Aiming,
               "still aiming at " + what);
        const float power = aimer->InputPower() / aimer->VelocityWhenStartedAiming();
        Expect(power > 0.999f, "full power at " + what + ", not " + LogFormatter::Format("%", power));
        const Vec2 held = ScreenPointOf(*handle);
        Expect(window.Contains(held),
               "the handle at " + what + " in the window, at " + LogFormatter::Format("%", held));
        if (degrees < 88) {
            // Back into the tower, where letting go fires nothing.
            co_await MovePointerTo(gun->Position().XY());
            co_await LetGo();
            continue;
        }
        // A window narrower than 16:9 shows more of the field below, and the cards take less of it.
        Expect(Screen::Aspect() < 1.7f || cards.Contains(held),
               "the steepest pull over the cards, at " + LogFormatter::Format("%", held));
        const int shots = ability->ActivationCount();
        co_await LetGo();
        co_await WaitFor("the launcher to fire", [&] { return ability->ActivationCount() > shots; });
        Expect(!Service<EntityGhost>()->CurrentEntity, "no card picked up by letting go over the cards");
        co_await Screenshot("steep-shot", 0.5f);
    }
}

}  // namespace
}  // namespace tarnex::journey

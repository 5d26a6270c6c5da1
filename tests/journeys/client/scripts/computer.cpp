#include "battle/entities/entity.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/health.h"
#include "battle/entities/players/player_currency.h"
#include "battle/entities/team.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/presentation/hotbar.h"
#include "battle/presentation/local_side.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/building/build_timer.h"
#include "engine/text/world_text.h"
#include "journeys/client/battle_steps.h"
#include "localization/localization_manager.h"

// A match against the computer at its easiest, as a newcomer plays it.

namespace tarnex::journey {
namespace {

bool Over() { return Service<GameLifeCycle>()->OnMatchEnd.Fired(); }

// A newcomer drops a card on the opponent's half: the ghost shows the refusal while over it, and the reason is
// written where the card was let go.
JOURNEY(ADropOnTheOpponentsHalfIsRefusedInSight) {
    co_await StartInMenu({.backendOptions = {"ai_wait=0.5"}});
    co_await EnterBattle();
    co_await LandShip(OnMySide(43, -6));
    std::string tower;
    for (const Ref<HotbarEntry>& entry : Service<HotbarManager>()->Entries()) {
        if (entry->Data() && entry->Data()->ID().ends_with("-building") && entry->Data()->ID() != "lantern-building") {
            tower = entry->Data()->ID();
            break;
        }
    }
    Expect(!tower.empty(), "a tower in the first hand");
    co_await HoldCard(tower, OnMySide(24, -4));
    co_await Screenshot("holding-over-my-half");
    Expect(!IsShown("Ghost/Refusal"), "no refusal over a marked spot");
    co_await MovePointerTo(OnMySide(-30, 2));
    co_await Screenshot("holding-over-the-opponents-half");
    Expect(IsShown("Ghost/Refusal"), "the refusal marker over the opponent's half");
    co_await LetGo();
    const auto texts = Singletons::MainInstance().Get<LocalizationManager>();
    const std::string reason = texts->GetLocalizedTextString(texts->GetContentId("DropPlaceOnWrench"));
    const auto told = [&] {
        return std::ranges::any_of(Scenes::FindAll<WorldText>(), [&](const Ref<WorldText>& text) {
            return text->GetObject().ActiveInHierarchy() && text->Text() == reason;
        });
    };
    co_await WaitFor("the reason at the drop", told);
    co_await Screenshot("refused");
    Expect(FindCard(tower) != nullptr, "the card back in the hand");
}

// Escape in a battle asks whether to leave it, and a second Escape takes the question back.
JOURNEY(EscapeInABattleAsksWhetherToLeave) {
    co_await StartInMenu({.backendOptions = {"ai_wait=0.5"}});
    co_await EnterBattle();
    co_await LandShip(OnMySide(43, -6));
    co_await PressKey(KeyCode::Escape);
    co_await WaitFor("the question", [] { return ShowsText("Leave Tarnex?"); });
    co_await Skip(0.5f);
    co_await Screenshot("escape-in-a-battle", 0);
    co_await PressKey(KeyCode::Escape);
    co_await WaitFor("the question gone", [] { return !ShowsText("Leave Tarnex?"); });
    Expect(!Over(), "the battle going on");
}

// Builds whatever gun it can afford, up to three, and fires each at the enemy ship whenever it is ready.
JOURNEY(ABeginnerBeatsTheEasiestComputer) {
    co_await StartInMenu({.backendOptions = {"ai_wait=0.5", "server_options=clock_speed=2"}});
    SetSpeed(2);
    co_await EnterBattle();
    co_await LandShip(OnMySide(43, -6));
    std::vector<Ref<Object>> mine;
    while (!Over()) {
        co_await PlayARound(mine);
        // A newcomer takes a moment between shots.
        co_await Skip(0.5f);
    }
    co_await WaitForEndScreen(300);
    co_await Screenshot("end");
    Expect(ShowsText("Victory!"), "a win");
}

}  // namespace
}  // namespace tarnex::journey

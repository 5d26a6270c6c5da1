#include "battle/entities/entity.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/health.h"
#include "battle/entities/input/entity_ghost.h"
#include "battle/entities/input/user_aim_input.h"
#include "battle/entities/players/local_player.h"
#include "battle/entities/players/player_currency.h"
#include "battle/entities/team.h"
#include "battle/match/game_life_cycle.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/presentation/hotbar.h"
#include "battle/presentation/local_side.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/building/build_timer.h"
#include "engine/animation/tween.h"
#include "engine/graphics/camera.h"
#include "engine/input/input.h"
#include "engine/text/world_text.h"
#include "journeys/client/battle_steps.h"
#include "localization/localization_manager.h"
#include "metagame_rules/model/player.h"

// A match against the computer at its easiest, as a newcomer plays it.

namespace tarnex::journey {
namespace {

bool Over() { return Service<GameLifeCycle>()->OnMatchEnd.Fired(); }

Vec2 GhostAt() { return Service<EntityGhost>()->GetObject().Position().XY(); }

/// Where the ghost stood at the last let-go.
Vec2 lastShown;

/// Holds the card over a point until its ghost rests, and lets go.
Sequence DropWhereTheGhostRests(std::string card, Vec2 point) {
    co_await HoldCard(card, point);
    co_await MovePointerTo(point);
    Vec2 shown = GhostAt();
    for (int frame = 0; frame < 2 || (frame < 600 && Distance(shown, GhostAt()) > 0); ++frame) {
        shown = GhostAt();
        co_await NextFrame();
    }
    Expect(!IsShown("Ghost/Refusal"), card + " allowed at " + LogFormatter::Format("%", point));
    lastShown = GhostAt();
    co_await Screenshot("let-go-" + card, 0);
    co_await LetGo();
}

// The ghost glides to the spot that a drop would take: the ship and each tower stand where it was at the let-go, on
// whichever side of the pointer that spot lies.
JOURNEY(EachCardStandsWhereItsGhostWasLetGo) {
    // Its spots are on Verdance's ground.
    co_await StartInMenu({.backendOptions = {"ai_wait=3600", "server_options=clock_speed=2"}, .map = "Verdance"});
    // An opponent who only lands, so that nothing but the drops moves the ground.
    StartCompanion("StandBy");
    SetSpeed(2);
    co_await EnterBattle();
    co_await DropWhereTheGhostRests("ship-building", OnMySide(40, -6));
    const Vec2 shipShown = lastShown;
    co_await WaitFor("the first hand", [] { return Service<HotbarManager>()->Entries().size() > 1; });
    const auto standsThere = [](const std::string& card, Vec2 shown) {
        const Ref<Object> entity = FindEntity(card);
        Expect(entity != nullptr, card + " standing");
        const Vec2 stands = entity->Position().XY();
        Expect(Distance(stands, shown) < 0.3f, card + " let go at " + LogFormatter::Format("%", shown) + " stands at " +
                                                   LogFormatter::Format("%", stands));
    };
    standsThere("ship-building", shipShown);
    std::vector<std::string> towers;
    for (const Ref<HotbarEntry>& entry : Service<HotbarManager>()->Entries()) {
        const std::string& id = entry->Data()->ID();
        if (id.ends_with("-building") && id != "lantern-building") towers.push_back(id);
    }
    Expect(towers.size() >= 2, "two towers in the first hand");
    // Left of, right of and onto a spot, the pointer well away from the ground.
    const std::array<Vec2, 2> points{OnMySide(31, -1), OnMySide(21.5f, -8)};
    for (std::size_t turn = 0; turn < points.size(); ++turn) {
        co_await DropWhereTheGhostRests(towers[turn], points[turn]);
        const Vec2 shown = lastShown;
        co_await WaitFor(towers[turn] + " to be built", [&] {
            const Ref<Object> tower = FindEntity(towers[turn]);
            return tower && tower->GetComponent<BuildTimer>()->OnBuiltBothOneTime.Fired();
        });
        co_await Screenshot("standing-" + towers[turn], 1);
        standsThere(towers[turn], shown);
    }

    // Between the ship and the first tower neither leaves a tower's width: the refusal says whose room it is.
    const auto texts = Singletons::MainInstance().Get<LocalizationManager>();
    const std::string reason = texts->GetLocalizedTextString(texts->GetContentId("DropTooNearShip"));
    std::string third;
    co_await WaitFor("another tower", [&] {
        for (const Ref<HotbarEntry>& entry : Service<HotbarManager>()->Entries()) {
            const std::string& id = entry->Data()->ID();
            if (id.ends_with("-building") && id != "lantern-building" && FindCard(id)) third = id;
        }
        return !third.empty();
    });
    co_await HoldCard(third, OnMySide(36.5f, -1));
    co_await MovePointerTo(OnMySide(36.5f, -1));
    Expect(IsShown("Ghost/Refusal"), "the refusal marker between the ship and a tower");
    co_await LetGo();
    co_await WaitFor("the reason at the drop", [&] {
        return std::ranges::any_of(Scenes::FindAll<WorldText>(), [&](const Ref<WorldText>& text) {
            return text->GetObject().ActiveInHierarchy() && text->Text() == reason;
        });
    });
    co_await Screenshot("refused-too-close", 0.5f);
    co_await WaitForEndScreen(300);
    co_await LeaveBattle();
}

// The ship at the front of the high ground, guns behind it and one down in the valley before it, and a card let go on
// the slope between, too near the ship, under the ship's bar and name: the reason comes up at the drop from the first
// moments on, over the ground where the ghost stood, and stays there while it rises.
JOURNEY(ADropRefusedOnTheSlopeBeforeTheShipSaysWhyAtTheDrop) {
    co_await StartInMenu({.backendOptions = {"ai_wait=3600", "server_options=clock_speed=2"}, .map = "Verdance"});
    StartCompanion("StandBy");
    SetSpeed(2);
    co_await EnterBattle();
    co_await LandShip(OnMySide(23, -3));
    const auto aGun = [] {
        for (const Ref<HotbarEntry>& entry : Service<HotbarManager>()->Entries()) {
            const std::string& id = entry->Data()->ID();
            if (id.ends_with("-building") && id != "lantern-building" && FindCard(id)) return id;
        }
        return std::string();
    };
    for (const Vec2 spot : {OnMySide(33.5f, -1), OnMySide(41, -1), OnMySide(48, -1), OnMySide(1.5f, -9)}) {
        std::string gun;
        co_await WaitFor("a gun in the hand", [&] { return !(gun = aGun()).empty(); });
        co_await BuildTower(gun, spot);
    }
    std::string card;
    co_await WaitFor("a card to drop", [&] { return !(card = aGun()).empty(); });
    // The nearest spot to the ship's front, on the slope, where the ghost says no.
    Vec2 drop = OnMySide(15, -6.6f);
    co_await HoldCard(card, drop);
    for (float x = 15; x < 22; x += 0.5f) {
        drop = OnMySide(x, -6.6f);
        co_await MovePointerTo(drop);
        if (IsShown("Ghost/Refusal")) break;
    }
    Expect(IsShown("Ghost/Refusal"), "the refusal marker on the slope before the ship");
    co_await Screenshot("slope-held", 0);
    SetSpeed(1);
    Input::FeedPointerUp(Input::PointerPosition());
    co_await NextFrame();
    const float released = Time::Now();
    const auto texts = Singletons::MainInstance().Get<LocalizationManager>();
    const std::string reason = texts->GetLocalizedTextString(texts->GetContentId("DropTooNearShip"));
    // About 50 px at 1280 by 720, from the drop to the nearest edge of the text as drawn.
    constexpr float kAtTheDrop = 5;
    for (const float moment : {0.05f, 0.2f, 0.5f, 1.0f, 3.0f}) {
        while (Time::Now() - released < moment) co_await NextFrame();
        const std::string when = LogFormatter::Format("%", moment);
        const std::vector<FieldText> up = FieldTexts();
        const auto text = std::ranges::find_if(up, [&](const FieldText& each) { return each.text == reason; });
        Expect(text != up.end(), "the reason up " + when + " s after the let-go");
        const Rect drawn = Rect::FromCenter(text->at, text->object->GetComponent<WorldText>()->PreferredSize());
        const float gap = std::max(
            {drawn.XMin() - drop.x, drop.x - drawn.XMax(), drawn.YMin() - drop.y, drop.y - drawn.YMax(), 0.0f});
        Expect(gap <= kAtTheDrop, "the reason at the drop " + when + " s after the let-go, not " +
                                      LogFormatter::Format("%", gap) + " from it");
        co_await Screenshot("slope-refused-" + when, 0);
    }
    co_await WaitForEndScreen(300);
    co_await LeaveBattle();
}

// A gun at the back of the zone stands nearer the window's edge than a full-power pull; pulled out to the edge, as far
// as a mouse goes in a full-screen window, it fires at full power.
JOURNEY(AGunAtTheWindowsEdgeFiresAtFullPowerByAPullToTheEdge) {
    co_await StartInMenu({.backendOptions = {"ai_wait=3600", "server_options=clock_speed=2"}, .map = "Verdance"});
    StartCompanion("StandBy");
    SetSpeed(2);
    co_await EnterBattle();
    co_await LandShip(OnMySide(40, -6));
    // A cannon or a machine gun; until one is dealt, the other cards go to the front, so that none stands at the back.
    const auto dealt = [] {
        for (const char* gun : {"basic-turret-building", "machine-gun-building"}) {
            if (FindCard(gun)) return std::string(gun);
        }
        return std::string();
    };
    for (float x = 26; dealt().empty(); x -= 6) {
        const Ref<HotbarEntry> slot = Service<HotbarManager>()->Entries().back();
        co_await PlayCard(slot->Data()->ID(), OnMySide(x, -9));
        co_await WaitFor("the next card", [&] { return slot->Interactable(); });
    }
    const std::string gun = dealt();
    co_await BuildTower(gun, OnMySide(52, -3));
    const Ref<Object> tower = FindEntity(gun);
    const auto ready = [&] { return tower->GetComponent<AbilityManager>()->Ready(); };
    co_await WaitFor(gun + " to be ready", ready);
    // Its preview marks the enemy ship that it would hit.
    co_await HoldAim(tower, AimAt(*tower, FindEntity("ship-building", false)->Position().XY()));
    co_await Screenshot("preview-on-the-enemy-ship", 0.3f);
    co_await LetGo();
    co_await WaitFor(gun + " to be ready again", ready);

    // Back and down, away from the field, to the last pixel of the window.
    const Vec2 from = ScreenPointOf(*tower);
    const Vec2 way = ScreenPointOf(Vec3(tower->Position().XY() + OnMySide(0.8f, -0.6f), 0)) - from;
    float toEdge = std::numeric_limits<float>::infinity();
    for (const int axis : {0, 1}) {
        if (way[axis] < 0) toEdge = std::min(toEdge, (0.5f - from[axis]) / way[axis]);
        if (way[axis] > 0) toEdge = std::min(toEdge, (Screen::Size()[axis] - 0.5f - from[axis]) / way[axis]);
    }
    const Ref<UserAimInput> aim = Service<LocalUser>()->GetComponent<UserAimInput>();
    Expect(toEdge < aim->MaxPowerDistance(), gun + " nearer the window's edge than a full-power pull");
    Input::FeedPointerDown(from);
    co_await NextFrame();
    for (int step = 1; step <= 12; ++step) {
        Input::FeedPointerMove(from + way * (toEdge * step / 12));
        co_await NextFrame();
    }
    co_await Screenshot("full-pull-at-the-edge", 0.3f);
    const Ref<Aimer> aimer = tower->GetComponent<Aimer>();
    const float power = aimer->InputPower() / aimer->VelocityWhenStartedAiming();
    Expect(power > 0.999f, "full power at the window's edge, not " + LogFormatter::Format("%", power));
    co_await LetGo();
    co_await Screenshot("the-full-power-shot", 1.5f);
}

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

// A card is pressed wherever it is drawn, also on its cost, whose badge stands out over the card's top left corner: it
// is picked up, and let go on the opponent's half it says why it can't go there. A press that took nothing would leave
// the player's drop silent.
JOURNEY(ACardPressedAnywhereOnItIsPickedUpAndItsDropSaysWhyNot) {
    co_await StartInMenu({.backendOptions = {"ai_wait=0.5"}});
    if (!Draws()) Screen::Set(1280, 720);
    co_await EnterBattle();
    co_await LandShip(OnMySide(43, -6));
    const auto texts = Singletons::MainInstance().Get<LocalizationManager>();
    const std::string reason = texts->GetLocalizedTextString(texts->GetContentId("DropPlaceOnWrench"));
    const struct {
        const char* where;
        Vec2 along;  ///< From the middle of the cost badge, in halves of its size.
    } presses[] = {
        {"on the middle of the card", {}},
        {"on the top of its cost", {0, 0.7f}},
        {"on the left of its cost", {-0.7f, 0}},
    };
    const std::vector<Ref<HotbarEntry>> cards = Service<HotbarManager>()->Entries();
    for (const Ref<HotbarEntry>& card : cards) {
        const std::string id = card->Data()->ID();
        for (const auto& press : presses) {
            const std::string what = id + " pressed " + press.where;
            co_await WaitFor(what + ": the card in the hand",
                             [&] { return FindCard(id) != nullptr && !Tweens::IsTweening(card->GetObject()); });
            const Rect cost = ScreenBox(*card->GetObject().FindChild("Cost"));
            const Vec2 at = press.along == Vec2() ? ScreenPointOf(card->GetObject())
                                                  : cost.Center() + press.along * cost.Size() / 2;
            Input::FeedPointerDown(at);
            co_await NextFrame();
            co_await NextFrame();
            const Ref<EntityGhost> ghost = Service<EntityGhost>();
            Expect(ghost->CurrentEntity && ghost->CurrentEntity->ID() == id, what + " picked up");
            co_await MovePointerTo(OnMySide(-30, 2));
            std::vector<FieldText> shown = FieldTexts();
            co_await LetGo();
            co_await WaitFor(what + " and let go on their half: the reason", [&] {
                const std::vector<FieldText> now = FieldTexts();
                const std::vector<std::string> come = NewFieldTexts(shown, now);
                shown = now;
                return std::ranges::find(come, reason) != come.end();
            });
        }
    }
    co_await Screenshot("pressed-on-the-cost-and-refused", 0.2f);
}

int StoredMatches() {
    const Json stored = CallAsPlayer("ExecuteCloudScript", Json::Object({{"FunctionName", "getPlayerData"}}));
    return TarnexMetagame::Player::FromWire(stored["FunctionResult"])->Statistic("Games Played").Value();
}

/// Escape in a battle asks whether to leave it, and says what leaving does.
Sequence AskToLeave(const std::string& consequence, const std::string& shot) {
    co_await PressKey(KeyCode::Escape);
    co_await WaitFor("the question", [] { return ShowsText("Leave the battle?"); });
    Expect(ShowsText(consequence), "what leaving does: " + consequence);
    co_await Skip(0.5f);
    co_await Screenshot(shot, 0);
}

// A second Escape takes the question back; a yes leaves for the menu, and the battle counts as lost.
JOURNEY(EscapeInABattleLeavesItForTheMenuAsALoss) {
    co_await StartInMenu({.backendOptions = {"ai_wait=0.5"}});
    const int played = StoredMatches();
    co_await EnterBattle();
    co_await LandShip(OnMySide(43, -6));
    co_await AskToLeave("You go back to the menu and lose this battle.", "escape-in-a-battle");
    co_await PressKey(KeyCode::Escape);
    co_await WaitFor("the question gone", [] { return !ShowsText("Leave the battle?"); });
    Expect(!Over(), "the battle going on");
    co_await AskToLeave("You go back to the menu and lose this battle.", "escape-in-a-battle");
    co_await PressText("Yes");
    co_await WaitForMenu();
    co_await Screenshot("left-the-battle");
    // The server gives a player who has gone its usual time to come back before it rules the loss.
    co_await WaitFor("the loss on the backend", [=] { return StoredMatches() == played + 1; }, 3 * kPatienceSeconds);
}

// A training battle that is left starts again from the beginning, and is not counted.
JOURNEY(EscapeInATrainingBattleLeavesItToBeFoughtAgain) {
    co_await StartInMenu({.campaignLevel = 1});
    co_await Press("Content/BattleButton");
    co_await WaitFor("the ship's card", [] { return FindCard("ship-building") != nullptr; });
    co_await AskToLeave("You go back to the menu. This training starts again from the beginning next time.",
                        "escape-in-a-training-battle");
    co_await PressText("Yes");
    co_await WaitForMenu();
    co_await WaitUntilShown("Foreground/Training");
    Expect(TextAt("Foreground/Training/Label") == "TRAINING: 1 OF 4 WON", "the same training next");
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

#include "battle/entities/entity.h"
#include "battle/entities/health.h"
#include "battle/match/game_life_cycle.h"
#include "battle/presentation/hotbar.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/abilities/shield_ability.h"
#include "engine/animation/tween.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "engine/graphics/camera.h"
#include "journeys/client/battle_steps.h"
#include "metagame/client_player_loader.h"
#include "metagame_rules/model/player.h"
#include "tutorial/battle/tutorial_base.h"
#include "tutorial/battle/tutorial_dialog.h"
#include "tutorial/scene/pointer_manager.h"
#include "tutorial/scene/tutorial_character.h"
#include "tutorial/scene/tutorial_manager.h"

// The campaign's scripted battles, played by someone who does only what the pointing hand shows.

namespace tarnex::journey {
namespace {

bool Ended() { return Service<GameLifeCycle>() && Service<GameLifeCycle>()->OnMatchEnd.Fired(); }

Vec2 WorldPointOf(const PointerTarget& target) {
    if (const auto* point = std::get_if<Vec2>(&target)) return *point;
    const Ref<Object>& object = std::get<Ref<Object>>(target);
    return object ? object->Position().XY() : Vec2();
}

/// A drag from a tower pulls it the way the hand goes, as far as the hand goes; `shot` names the look at the pull.
Sequence PullLikeTheHand(Ref<Object> tower, Vec2 to, std::string shot = {}) {
    co_await WaitFor("the tower to be ready",
                     [&] { return Ended() || !tower || tower->GetComponent<AbilityManager>()->Ready(); });
    if (Ended() || !tower) co_return;
    const Vec2 pull = to - tower->Position().XY();
    co_await HoldAim(tower, -pull, std::min(pull.Length() / FullPull(*tower, pull), 1.0f));
    if (!shot.empty()) co_await ExpectTheAimInView(tower, shot);
    co_await LetGo();
}

/// Does once what the hand shows now; `restShot` names the looks at a hand that drags from a card before it moves off.
Sequence Follow(std::vector<PointerTarget> shown, PointerType type, Ref<Object>& lastTower, Vec2& lastPull,
                std::string aimShot, std::string restShot) {
    if (type == PointerType::Tap) {
        co_await Tap(ScreenPointOf(Vec3(WorldPointOf(shown.front()), 0)));
        co_return;
    }
    const Ref<Object> from = std::get<Ref<Object>>(shown.front());
    const Vec2 to = WorldPointOf(shown.back());
    // Dropped where the hand shows, not on the node nearest it: a player drops on what the guide marks.
    if (const Ref<HotbarEntry> card = from ? from->GetComponent<HotbarEntry>(Reach::Children) : nullptr) {
        const std::string cardId = card->Data()->ID();
        co_await ExpectTheHandToPointAtTheCard(cardId, restShot);
        ExpectTheDropInView(to, "the drop of " + cardId + " that the hand shows");
        co_await DropCardExactlyOn(cardId, to);
        co_return;
    }
    lastTower = from;
    lastPull = to - from->Position().XY();
    co_await PullLikeTheHand(from, to, aimShot);
}

/// Every line of the guide that the player can't tap away, with how long it stood and how long a slow reader needs.
struct LinesRead {
    std::vector<std::string> tooShort;
    /// Each part of the dialog, its panel or its picture, that lay over a name and stars.
    std::vector<std::string> overNames;
    bool stop = false;
};

/// The dialog's panel and picture, once it stands, leave both names and their stars in view.
void ExpectTheDialogClearOfTheNames(LinesRead& read) {
    const auto text = [](Rect box) {
        return LogFormatter::Format("(%, %)-(%, %)", box.XMin(), box.YMin(), box.XMax(), box.YMax());
    };
    for (const auto& [part, box] : GuideOnScreen()) {
        for (const char* plate : {"LeftPlate/Panel", "RightPlate/Panel"}) {
            const Rect name = ScreenBox(plate);
            if (box.Overlaps(name))
                read.overNames.push_back(part + " at " + text(box) + " over " + plate + " at " + text(name));
        }
    }
}

Sequence WatchTheGuidesLines(std::shared_ptr<LinesRead> read) {
    int shown = -1;
    bool tappable = true;
    std::string text;
    double seconds = 0;
    while (!read->stop && !Ended()) {
        const Ref<TutorialDialog> box = TutorialDialog::Instance;
        int now = -1;
        if (box && box->ShowingDialog() && box->CurrentIndex() < static_cast<int>(box->CurrentMappings().size())) {
            now = box->CurrentMappings()[box->CurrentIndex()].Id;
        }
        if (now != shown) {
            if (shown != -1 && !tappable && seconds + 0.05 < TutorialDialog::ReadingSeconds(text)) {
                read->tooShort.push_back(LogFormatter::Format("\"%\" for % s", text, seconds));
            }
            shown = now;
            seconds = 0;
            tappable = now == -1 || box->CurrentMappings()[box->CurrentIndex()].PlayerCanSkip;
        }
        if (shown != -1) {
            text = box->GetObject().FindChild("Box/Panel/Line")->GetComponent<UiText>()->Text();
            // Once the box has slid into its place.
            if (seconds < 1 && seconds + Time::Delta() >= 1) ExpectTheDialogClearOfTheNames(*read);
            seconds += Time::Delta();
        }
        co_await NextFrame();
    }
}

/// Once a campaign battle has been asked for, does whatever the hand shows until it is won, then goes back to the menu.
Sequence WinByTheHand(std::string shots, std::function<void()> atVictory = {}) {
    co_await WaitFor("the tutorial",
                     [] { return !Scenes::FindAll<TutorialBase>().empty() && TutorialDialog::Instance; });

    const auto read = std::make_shared<LinesRead>();
    StartUnhosted(WatchTheGuidesLines(read));
    bool dialogShot = false;
    bool ringShot = false;
    Ref<Object> lastTower;
    Vec2 lastPull;
    std::vector<PointerTarget> done;
    int aims = 0;
    int shows = 0;
    while (!Ended()) {
        const Ref<PointerManager> hand = Service<PointerManager>();
        const Ref<TutorialBase> tutorial = Scenes::FindAll<TutorialBase>().at(0);
        if (!dialogShot && TutorialDialog::Instance->ShowingDialog() && hand && hand->IsShowing()) {
            co_await Screenshot(shots + "-dialog", 0.6f);
            dialogShot = true;
        }
        if (!ringShot && (!tutorial->ShowingTargets().empty() || !tutorial->ActiveArrows().empty())) {
            co_await Screenshot(shots + "-arrow-or-ring", 0.6f);
            ringShot = true;
        }
        // A new show of the hand is a new instruction, even at the same place as the last.
        if (hand && !hand->IsShowing()) done.clear();
        if (hand && hand->IsShowing() && hand->Targets() != done) {
            done = hand->Targets();
            co_await Follow(done, hand->CurrentPointerType(), lastTower, lastPull,
                            shots + "-aim-" + std::to_string(++aims), shots + "-hand-" + std::to_string(++shows));
            const auto movedOn = [&] { return Ended() || !hand->IsShowing() || hand->Targets() != done; };
            // A hand that stays where it was asks again.
            for (int frame = 0; frame < 600 && !movedOn(); ++frame) co_await NextFrame();
            if (!movedOn()) done.clear();
        } else if (!(hand && hand->IsShowing()) && lastTower && !TutorialDialog::Instance->ShowingDialog()) {
            // A lost tower is gone: the hand shows what comes next.
            // The hand has shown how to hit the ship; now keep at it.
            co_await PullLikeTheHand(lastTower, lastTower->Position().XY() + lastPull);
        } else {
            co_await NextFrame();
        }
    }
    read->stop = true;
    Expect(read->tooShort.empty(), "every line of the guide up long enough to read, not " +
                                       (read->tooShort.empty() ? std::string() : read->tooShort.front()));
    Expect(read->overNames.empty(), "the guide's dialog clear of both names, not its " +
                                        (read->overNames.empty() ? std::string() : read->overNames.front()));
    co_await WaitForText("Victory!");
    if (atVictory) atVictory();
    co_await Screenshot(shots + "-victory");
    co_await WaitForEndScreen();
    co_await Screenshot(shots + "-end");
    co_await LeaveBattle();
}

int StoredCampaignLevel() {
    const Json answer = CallAsPlayer("ExecuteCloudScript", Json::Object({{"FunctionName", "getPlayerData"}}));
    return TarnexMetagame::Player::FromWire(answer["FunctionResult"])->UserReadOnlyData.CampaignLevel.Value.Value();
}

const std::vector<std::string> kFastServer = {"server_options=clock_speed=2"};

JOURNEY(ANewPlayerWhoFollowsTheHandWinsTheFirstCampaignBattle) {
    co_await StartInMenu({.backendOptions = kFastServer, .campaignLevel = 0, .menuTutorialDone = false});
    SetSpeed(2);
    co_await PressText("Let's go!");
    co_await WinByTheHand("placement");
    Expect(StoredCampaignLevel() == 1, "the next campaign level on the backend");
    RelaunchInto("TheMenuTutorialAfterTheFirstBattle");
}

/// The battle tab's training bar, which stands in the league button's place while campaign battles are left.
Sequence ExpectTheTrainingBarAt(int won) {
    co_await WaitUntilShown("Foreground/Training");
    Expect(!IsShown("Foreground/League"), "no league button beside the training bar");
    const std::string label = TextAt("Foreground/Training/Label");
    Expect(label == "TRAINING: " + std::to_string(won) + " OF 4 WON", "the battles won over the bar, not " + label);
    const float fill = Find("Foreground/Training/Bar/Fill")->GetComponent<UiImage>()->FillAmount();
    Expect(std::abs(fill - won / 4.0f) < 1e-4f, "the bar filled to " + std::to_string(fill));
}

/// From an account that has won `level` campaign battles, wins the next by the hand alone.
Sequence WinTheNextByTheHand(int level, std::string shots, std::function<void()> inBattle = {}) {
    co_await StartInMenu({.backendOptions = kFastServer, .campaignLevel = level});
    co_await ExpectTheTrainingBarAt(level);
    co_await Screenshot(shots + "-training-bar");
    // The backend hears of the win from the server, so the client's own copy is brought level without a stir.
    auto& won = ClientPlayerLoader::Player()->UserReadOnlyData.CampaignLevel.Value;
    const auto changes = std::make_shared<int>(0);
    const TarnexMetagame::Lifetime listening;
    won.OnChangedValue.ClientEvt.Add([changes](int) { ++*changes; }, listening);
    SetSpeed(2);
    co_await Press("Content/BattleButton");
    if (inBattle) inBattle();
    co_await WinByTheHand(shots, [&] {
        Expect(won.Value() == level + 1 && *changes == 0, "the win counted quietly, not " +
                                                              std::to_string(won.Value()) + " after " +
                                                              std::to_string(*changes) + " change events");
    });
    co_await ExpectTheTrainingBarAt(level + 1);
    Expect(StoredCampaignLevel() == level + 1, "the next campaign level on the backend");
}

/// Whether a shield of the player's has ever taken a hit, as its barrier's health shows on this client.
Sequence WatchTheShield(std::shared_ptr<bool> blocked) {
    while (!*blocked && !Ended()) {
        if (const Ref<Object> shield = FindEntity("shield-building")) {
            const Ref<Object>& barrier = shield->GetComponent<ShieldAbility>()->LastSpawnedShield();
            const Ref<Health> health = barrier ? barrier->GetComponent<Health>() : nullptr;
            if (health && health->CurrentHealth() < health->MaxHealth()) {
                *blocked = true;
                co_await Screenshot("shield-blocked");
            }
        }
        co_await NextFrame();
    }
}

// The lesson is that a shield turns the enemy's laser away: the one that the hand builds and turns must take its beam.
JOURNEY(FollowingTheHandThroughTheShieldBattleWinsItToo) {
    const auto blocked = std::make_shared<bool>(false);
    co_await WinTheNextByTheHand(1, "shield", [blocked] { StartUnhosted(WatchTheShield(blocked)); });
    Expect(*blocked, "the shield that the hand showed took the enemy's laser");
}

bool ComputerPlayed() {
    return std::ranges::any_of(std::array{"lantern-building", "basic-turret-building", "machine-gun-building"},
                               [](const char* card) { return FindEntity(card, false) != nullptr; });
}

// A ship may land anywhere on its half, though the hand shows a spot at the back. Landed near the middle, the zone's
// edge nearest the lantern's spot lies high up, under the guide's bubble: the lesson's mark moves to where it can be
// seen, and a lantern dropped on it is taken.
JOURNEY(TheLanternsMarkStaysClearOfTheGuideWhereverTheShipLanded) {
    co_await StartInMenu({.backendOptions = kFastServer, .campaignLevel = 2});
    if (!Draws()) Screen::Set(1280, 720);
    SetSpeed(2);
    co_await Press("Content/BattleButton");
    co_await WaitFor("the ship's card", [] { return FindCard("ship-building") != nullptr; });
    co_await LandShip(OnMySide(14, -6));
    co_await WaitFor("the hand on the lantern's card, and the guide's bubble at its full size", [] {
        const Ref<PointerManager> hand = Service<PointerManager>();
        const auto guide = Service<TutorialCharacterManager>();
        const Ref<Object> bubble = Find("Guide/Bubble");
        return hand && hand->IsShowing() && guide && guide->BubbleShown() && FindCard("lantern-building") && bubble &&
               bubble->LocalScale().x >= 1 && !Tweens::IsTweening(bubble);
    });
    const PointerTarget to = Service<PointerManager>()->Targets().back();
    const Vec2 spot =
        std::holds_alternative<Vec2>(to) ? std::get<Vec2>(to) : std::get<Ref<Object>>(to)->Position().XY();
    co_await Screenshot("lantern-mark-with-the-ship-forward", 0.5f);
    // The mark is drawn some 30 pixels wide and 40 high round the spot.
    const Vec2 pixel = ScreenPointOf(Vec3(spot, 0));
    const Rect mark = Rect::FromMinMax(pixel - Vec2(15, 20), pixel + Vec2(15, 20));
    for (const auto& [part, box] : GuideOnScreen()) {
        Expect(!box.Overlaps(mark), "the lantern's mark at " + LogFormatter::Format("(%, %)", pixel.x, pixel.y) +
                                        " clear of the guide's " + part);
    }
    co_await DropCardExactlyOn("lantern-building", spot);
}

// Against a computer that plays for itself, the hand shows only where the ship and the first lantern go.
JOURNEY(TheOpponentBattleHoldsTheComputerBackUntilTheFirstLantern) {
    co_await StartInMenu({.backendOptions = kFastServer, .campaignLevel = 2});
    SetSpeed(2);
    co_await Press("Content/BattleButton");
    Ref<Object> lastTower;
    Vec2 lastPull;
    for (const char* card : {"ship-building", "lantern-building"}) {
        const auto pointsFromTheCard = [card] {
            const Ref<PointerManager> hand = Service<PointerManager>();
            if (!hand || !hand->IsShowing() || hand->CurrentPointerType() != PointerType::Drag) return false;
            const Ref<Object>& from = std::get<Ref<Object>>(hand->Targets().front());
            const Ref<HotbarEntry> entry = from ? from->GetComponent<HotbarEntry>(Reach::Children) : nullptr;
            return entry && entry->Data()->ID() == card;
        };
        co_await WaitFor(std::string("the hand on the card ") + card, pointsFromTheCard);
        co_await Screenshot(std::string("opponent-") + card, 0.3f);
        co_await Follow(Service<PointerManager>()->Targets(), PointerType::Drag, lastTower, lastPull, {},
                        std::string("opponent-hand-") + card);
        Expect(!ComputerPlayed(), "the computer waits for the player");
        if (std::string_view(card) == "ship-building") {
            // The guide asks for a lantern only once there is one in the hand to drag.
            co_await WaitFor("the guide to speak after the landing", [] {
                const auto guide = Service<TutorialCharacterManager>();
                return guide && guide->BubbleShown();
            });
            Expect(FindCard("lantern-building") != nullptr, "the lantern's card dealt when the guide asks for it");
        }
    }
    co_await WaitFor("the computer's first card", ComputerPlayed);
    Expect(!Service<PointerManager>()->IsShowing(), "the hand shows nothing more");
    // The guide goes on to ask for a gun.
    constexpr int kGunLesson = 3;
    co_await WaitFor("the guide to ask for a gun", [] {
        const auto guide = Service<TutorialCharacterManager>();
        const auto lessons = Service<TutorialManager>();
        return guide && guide->BubbleShown() && lessons && lessons->CurrentTutorial() &&
               lessons->CurrentState() == kGunLesson;
    });
}

}  // namespace
}  // namespace tarnex::journey

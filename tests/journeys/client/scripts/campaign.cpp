#include "battle/entities/entity.h"
#include "battle/entities/entity_reference.h"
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

/// Where a player strays from what the hand shows.
struct Astray {
    /// Where the ship's card is let go instead.
    std::optional<Vec2> shipAt;
    /// The first pull of the player's laser goes up into the sky.
    bool missesWithTheLaser = false;
};

/// Does once what the hand shows now; `restShot` names the looks at a hand that drags from a card before it moves off.
Sequence Follow(std::vector<PointerTarget> shown, PointerType type, Ref<Object>& lastTower, Vec2& lastPull,
                std::string aimShot, std::string restShot, Astray* astray = nullptr) {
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
        co_await DropCardExactlyOn(cardId,
                                   cardId == "ship-building" && astray && astray->shipAt ? *astray->shipAt : to);
        co_return;
    }
    lastTower = from;
    lastPull = to - from->Position().XY();
    const Ref<EntityReference> kind = from->GetComponent<EntityReference>();
    if (astray && astray->missesWithTheLaser && kind && kind->UnityID()->Id() == "laser-building") {
        astray->missesWithTheLaser = false;
        co_await PullLikeTheHand(from, from->Position().XY() + Vec2{0, -5});
        co_return;
    }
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

/// The guide shows a line that waits for the player's click.
[[nodiscard]] bool WaitsForAClick() {
    const Ref<TutorialDialog>& box = TutorialDialog::Instance;
    if (!box || !box->ShowingDialog()) return false;
    const auto& lines = box->CurrentMappings();
    return box->CurrentIndex() < static_cast<int>(lines.size()) && lines[box->CurrentIndex()].PlayerCanSkip;
}

/// Once a campaign battle has been asked for, does whatever the hand shows until it is won, then goes back to the menu.
Sequence WinByTheHand(std::string shots, std::function<void()> atVictory = {}, Astray astray = {}) {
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
                            shots + "-aim-" + std::to_string(++aims), shots + "-hand-" + std::to_string(++shows),
                            &astray);
            const auto movedOn = [&] { return Ended() || !hand->IsShowing() || hand->Targets() != done; };
            // A hand that stays where it was asks again.
            for (int frame = 0; frame < 600 && !movedOn(); ++frame) co_await NextFrame();
            if (!movedOn()) done.clear();
        } else if (!(hand && hand->IsShowing()) && lastTower && !WaitsForAClick()) {
            // A lost tower is gone: the hand shows what comes next.
            // The hand has shown how to hit its target; now keep at it, also while a line says to.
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

/// From an account that has won `level` campaign battles, wins the next by the hand alone, but for the ship's card
/// where `astray` says.
Sequence WinTheNextByTheHand(int level, std::string shots, std::function<void()> inBattle = {}, Astray astray = {}) {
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
    co_await WinByTheHand(
        shots,
        [&] {
            Expect(won.Value() == level + 1 && *changes == 0, "the win counted quietly, not " +
                                                                  std::to_string(won.Value()) + " after " +
                                                                  std::to_string(*changes) + " change events");
        },
        astray);
    co_await ExpectTheTrainingBarAt(level + 1);
    Expect(StoredCampaignLevel() == level + 1, "the next campaign level on the backend");
}

/// What the shield battle showed the player, watched from its first frame to its end.
struct ShieldLesson {
    /// A shield of the player's took a hit.
    bool blocked = false;
    /// The longest stretch, in the game's seconds, with every card locked and neither the hand nor a line shown.
    double longestUnsaid = 0;
    /// The same from the first shot of the player's laser until the opponent's has fallen, which may take more shots.
    double unsaidInTheDuel = 0;
    /// The ship's health lost while a shield of the player's stood and the opponent's laser was still there.
    float lostUnderTheShield = 0;
    /// Every line that the guide wrote out, in the order shown.
    std::vector<std::string> lines;
    std::vector<std::string> faults;
    bool stop = false;
};

[[nodiscard]] bool EveryCardLocked() {
    const Ref<HotbarManager> hotbar = Service<HotbarManager>();
    if (!hotbar) return false;
    int cards = 0;
    for (const Ref<HotbarEntry>& card : hotbar->Entries()) {
        if (!card || card->Index() < 0) continue;
        ++cards;
        if (!card->Locked()) return false;
    }
    return cards > 0;
}

Sequence WatchTheShieldLesson(std::shared_ptr<ShieldLesson> seen) {
    double unsaid = 0;
    bool ownLaserReady = false;
    bool ownLaserFired = false;
    bool broken = false;
    bool lanternSeen = false;
    bool faded = false;
    float shipBefore = -1;
    // On past the end of the match, which the closing line comes with.
    while (!seen->stop) {
        const Ref<TutorialDialog> box = TutorialDialog::Instance;
        const bool speaking = box && box->ShowingDialog();
        std::string line;
        if (speaking) {
            line = box->GetObject().FindChild("Box/Panel/Line")->GetComponent<UiText>()->Text();
            if (seen->lines.empty() || !line.starts_with(seen->lines.back())) seen->lines.push_back(line);
            seen->lines.back() = line;
        }
        const Ref<PointerManager> hand = Service<PointerManager>();
        unsaid =
            !Ended() && EveryCardLocked() && !speaking && !(hand && hand->IsShowing()) ? unsaid + Time::Delta() : 0;
        seen->longestUnsaid = std::max(seen->longestUnsaid, unsaid);
        if (const Ref<Object> own = FindEntity("laser-building")) {
            const bool ready = own->GetComponent<AbilityManager>()->Ready();
            ownLaserFired = ownLaserFired || (ownLaserReady && !ready);
            ownLaserReady = ready;
        }
        if (ownLaserFired && FindEntity("laser-building", false) && unsaid > 0) {
            seen->unsaidInTheDuel += Time::Delta();
        }

        const Ref<Object> ship = FindEntity("ship-building");
        const float health = ship ? ship->GetComponent<Health>()->CurrentHealth() : 0;
        const Ref<Object> theirs = FindEntity("laser-building", false);
        const Ref<Object> shield = FindEntity("shield-building");
        const Ref<Object> barrier = shield ? shield->GetComponent<ShieldAbility>()->LastSpawnedShield() : nullptr;
        const Ref<Health> barrierHealth = barrier ? barrier->GetComponent<Health>() : nullptr;
        if (barrierHealth && barrierHealth->CurrentHealth() < barrierHealth->MaxHealth() && !seen->blocked) {
            seen->blocked = true;
            co_await Screenshot("shield-blocked");
        }
        // While a shield stands and the opponent's laser is there to fire.
        const bool standing = barrierHealth && barrierHealth->CurrentHealth() > 0 && theirs;
        if (standing && shipBefore >= 0) seen->lostUnderTheShield += std::max(0.0f, shipBefore - health);
        shipBefore = standing ? health : -1;
        if (barrierHealth && barrierHealth->CurrentHealth() <= 0 && !broken) {
            broken = true;
            const bool told = std::ranges::any_of(
                seen->lines, [](const std::string& said) { return said.find("break") != std::string::npos; });
            if (!told) seen->faults.push_back("the shield broke, and no line had said that hits break it");
        }
        // A lantern's light runs down by itself: the guide says so before the first goes out.
        const Ref<Object> lantern = FindEntity("lantern-building");
        lanternSeen = lanternSeen || lantern;
        if (lanternSeen && !lantern && !Ended() && !faded) {
            faded = true;
            const bool told = std::ranges::any_of(
                seen->lines, [](const std::string& said) { return said.find("fades") != std::string::npos; });
            if (!told) seen->faults.push_back("the lantern went out, and no line had said that its light fades");
        }
        if (speaking && line.find("Perfect") != std::string::npos && ship &&
            health < ship->GetComponent<Health>()->MaxHealth()) {
            seen->faults.push_back(LogFormatter::Format("\"%\" with the ship at % of %", line, health,
                                                        ship->GetComponent<Health>()->MaxHealth()));
            seen->stop = true;
        }
        co_await NextFrame();
    }
}

/// The lesson is that a shield turns the enemy's laser away: the one that the hand builds and turns must take its
/// beam, and the ship lose nothing while it stands and their laser fires. Every card stays locked until the last
/// lesson, so the guide always says what comes while the hand shows nothing: at most a few seconds pass between
/// the lines, as their laser fires and before the next is written out, and none while the player's laser duels
/// theirs, which may take more than one shot; the shield's end is said before it comes, and the closing line claims
/// nothing that the battle belies.
Sequence WinTheShieldBattleByTheHand(std::string shots, Astray astray = {}) {
    const auto seen = std::make_shared<ShieldLesson>();
    co_await WinTheNextByTheHand(1, shots, [seen] { StartUnhosted(WatchTheShieldLesson(seen)); }, astray);
    seen->stop = true;
    Expect(seen->blocked, "the shield that the hand showed took the enemy's laser");
    Expect(seen->lostUnderTheShield == 0, "the ship untouched while the shield stood against their laser, not " +
                                              std::to_string(seen->lostUnderTheShield) + " lost");
    Expect(seen->unsaidInTheDuel < 0.5, "a line up while their laser stands after the first shot at it, not " +
                                            std::to_string(seen->unsaidInTheDuel) + " s without");
    Expect(seen->longestUnsaid < 5,
           "at most 5 s with every card locked and nothing said or shown, not " + std::to_string(seen->longestUnsaid));
    Expect(seen->faults.empty(), seen->faults.empty() ? "" : seen->faults.front());
}

JOURNEY(FollowingTheHandThroughTheShieldBattleWinsItToo) { co_await WinTheShieldBattleByTheHand("shield"); }

// Told that the nearer the middle the further its guns reach, a newcomer lets the ship go at the front of its ground,
// ahead of where the hand shows: the ship lands where the lesson still holds.
// A first shot that misses their laser leaves the player to fire again: the line says so until their laser falls.
JOURNEY(AShieldBattleLaserThatMissesAtFirstIsToldToFireUntilTheirsFalls) {
    co_await WinTheShieldBattleByTheHand("shield-miss", {.missesWithTheLaser = true});
}

JOURNEY(AShipLetGoAtTheFrontOfItsGroundStillGetsTheShieldLesson) {
    co_await WinTheShieldBattleByTheHand("shield-front", {.shipAt = Vec2{-26, -9}});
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

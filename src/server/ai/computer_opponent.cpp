/*
 * Runs a computer participant as several sequences side by side. `Live` sets up the match and the
 * cards, waits for the ship and the start, then starts `PlayCards` and looks twice a second for
 * new towers of its own side, each of which gets an `Operate` sequence that aims and fires until
 * the tower is gone. `Watch` notes when enemy towers stand finished, and `Spared` turns those
 * times into the enemies that a shot must leave alone. Towers can vanish and the match can end
 * during a wait, so both are checked again afterwards.
 */
#include "server/ai/computer_opponent.h"

#include "base/random.h"
#include "battle/entities/players/ai_definitions.h"
#include "battle/entities/players/player_currency.h"
#include "battle/entities/players/player_ship.h"
#include "battle/entities/team.h"
#include "battle/match/game_life_cycle.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/aiming/aimer.h"
#include "battle/towers/building/build_timer.h"
#include "server/ai/gunnery.h"

namespace tarnex {

namespace {

/// The other player sees the head turn before the shot leaves.
constexpr float kSecondsOfAiming = 0.4f;
constexpr float kSecondsBetweenLooks = 0.5f;
/// After finding nothing to shoot at.
constexpr float kSecondsOfRest = 2;
/// An error of aim that would put out a lantern that is left alone for now is drawn again, so many times, and then
/// the shot waits.
constexpr int kDrawsToSpareALantern = 3;

/// How long a new enemy tower is left alone by a computer of no skill; none by one of `kSkillThatSparesNone`.
constexpr float kSecondsOfGrace = 20;
constexpr float kSkillThatSparesNone = 0.8f;

// Spread by 40 percent either way: `About(2)` waits from 1.2 to 2.8 seconds.
TimedWait About(float seconds) { return Seconds(seconds * Random::Range(0.6f, 1.4f)); }

}  // namespace

TARNEX_REGISTER(ComputerOpponent);

void ComputerOpponent::Wake(Object& user, const LerpedAIDifficulty& difficulty) {
    const Ref<ScriptedAi> script = user.GetComponent<ScriptedAi>();
    if (!script->Behaviour) return;
    // `Live` dereferences `script` and hands `difficulty` to the card play, so both are filled in
    // here.
    user.AddComponent<ComputerOpponent>([&](ComputerOpponent& opponent) {
        opponent.difficulty = difficulty;
        opponent.script = script;
    });
}

TeamID ComputerOpponent::Side() const { return GetComponent<Team>()->TeamIdentifier(); }

bool ComputerOpponent::MayAct() const { return !script->DisabledAfterShipPlaced && !match->OnMatchEnd.Fired(); }

Sequence ComputerOpponent::Live() {
    match = Singletons().Get<GameLifeCycle>();
    cards.emplace(GetObject(), dynamic_cast<AiPathTester*>(script->Behaviour.Get()), difficulty);
    const Ref<PlayerShip> ship = script->Player()->GetComponent<PlayerShip>();

    co_await Until([&] { return match->OnAllowPlacingShips.Fired(); });
    co_await About(1);
    if (!ship->Ship()) cards->PlaceShip();
    co_await Until([&] { return match->OnMatchStart.Fired() && match->OnMatchEntranceEnd.Fired(); });
    // The paths are chosen from where the ship stands, so without one no card is played and no
    // tower operated.
    if (!ship->Ship()) co_return;

    cards->FindPaths(ship->Ship()->Position().XY());
    script->Player()->GetComponent<SyncCurrency>()->Register(difficulty.CheatMoneyPerSecond);
    StartSequence(PlayCards());
    while (!match->OnMatchEnd.Fired()) {
        TakeOverNewTowers();
        Watch();
        co_await Seconds(kSecondsBetweenLooks);
    }
}

float ComputerOpponent::Grace() const {
    // A skill of 0.4 gives 20 * (1 - 0.5) = 10 seconds. From 0.8 up the clamp holds this at 0, and
    // `Spared` returns nobody.
    return kSecondsOfGrace * (1 - Clamp01(difficulty.DecisionMakingSkill / kSkillThatSparesNone));
}

void ComputerOpponent::Watch() {
    std::erase_if(sighted, [](const Sighting& sighting) { return !sighting.enemy; });
    for (const Piece& piece : Battlefield(Side()).enemy) {
        const Ref<BuildTimer> building = piece.object->GetComponent<BuildTimer>();
        // A tower that is still building is passed over, so its grace counts from when it is first
        // seen finished. One already listed keeps its first time; adding it again would not
        // restart the clock but would grow the list with every look.
        if (piece.IsShip() || (building && !building->FinishedBuilding()) ||
            std::ranges::any_of(sighted, [&](const Sighting& seen) { return seen.enemy == piece.object; })) {
            continue;
        }
        sighted.push_back({piece.object, Time::Now()});
    }
}

std::vector<Ref<Object>> ComputerOpponent::Spared(const Battlefield& field) const {
    std::vector<Ref<Object>> spared;
    if (Grace() <= 0) return spared;
    for (const Piece& piece : field.enemy) {
        if (piece.IsShip()) continue;
        const auto seen = std::ranges::find(sighted, piece.object, &Sighting::enemy);
        // Not seen built yet, or built a moment ago.
        if (seen == sighted.end() || Time::Now() - seen->since < Grace()) spared.push_back(piece.object);
    }
    return spared;
}

Sequence ComputerOpponent::PlayCards() {
    while (!match->OnMatchEnd.Fired()) {
        co_await About(difficulty.DecisionMakingSlowness);
        // A map hint remembers its answer for a frame, whichever side asked: each side keeps to frames of its own.
        co_await Until([&] {
            // Side one plays on even frames and the other on odd ones.
            return !cards->IsWaitingForDrone() && (Time::FrameCount() % 2 == 0) == (Side() == TeamID::TeamOne);
        });
        if (MayAct()) cards->Play();
        // However short the waits above turn out, this keeps a side to one play per frame.
        co_await NextFrame();
    }
}

void ComputerOpponent::TakeOverNewTowers() {
    std::erase_if(operated, [](const Ref<Object>& tower) { return !tower; });
    for (const Piece& piece : Battlefield(Side()).own) {
        const Ref<Object>& tower = piece.object;
        // Being listed in `operated` keeps a tower from getting a second sequence, which would
        // fire it in competition with the first.
        if (!tower->GetComponent<AbilityManager>() || std::ranges::find(operated, tower) != operated.end()) continue;
        operated.push_back(tower);
        StartSequence(Operate(tower));
    }
}

// The tower is taken by value, since a reference could dangle once this sequence has been
// suspended.
Sequence ComputerOpponent::Operate(Ref<Object> tower) {
    const Ref<AbilityManager> ability = tower->GetComponent<AbilityManager>();
    while (tower) {
        co_await Until([&] { return !tower || (ability->Ready() && MayAct()); });
        if (const Ref<ArcDrawer> arc = tower ? tower->GetComponent<ArcDrawer>() : nullptr) arc->OnShowArc(true);
        co_await About(difficulty.TurretShootingSlowness);
        if (!tower) break;

        std::optional<Aim> aim;
        if (const Ref<SimpleAiShooting> settings = tower->GetComponent<SimpleAiShooting>()) {
            // A fresh look, because `Spared` also holds back a tower that has not been sighted,
            // and the last look may be half a second old.
            Watch();
            const Battlefield field(Side());
            ShotSearch search(tower, field, difficulty.DecisionMakingSkill, Spared(field));
            while (tower && search.TryNext()) co_await NextFrame();
            aim = search.Best();
            if (aim && tower && settings->doAccuracyErrors) {
                const Aim best = *aim;
                aim.reset();
                // Each draw errs from the best aim anew, not from the previous error. If all three
                // would endanger a spared lantern, `aim` stays empty and the tower rests.
                for (int draw = 0; draw < kDrawsToSpareALantern && !aim && tower; ++draw) {
                    if (const Aim fumbled = Fumble(best, difficulty.Accuracy); search.SparesTheLanterns(fumbled)) {
                        aim = fumbled;
                    }
                }
            }
        } else {
            aim = AimDefence(*tower, Battlefield(Side()));
        }
        if (aim && tower) {
            co_await Fire(tower, *aim);
        } else {
            co_await About(kSecondsOfRest);
        }
    }
}

Sequence ComputerOpponent::Fire(Ref<Object> tower, Aim aim) {
    if (!MayAct()) co_return;
    const Ref<Aimer> aimer = tower->GetComponent<Aimer>();
    aimer->UpdateAim(aim.direction, aimer->InputFor(aim.power), true, false, false, Channel::Reliable);
    co_await Seconds(kSecondsOfAiming);
    // The head has been turning for 0.4 seconds, in which the tower may have been destroyed or the
    // match may have ended.
    if (tower && MayAct() && aimer->Ready()) tower->GetComponent<AbilityManager>()->TryActivate();
}

}  // namespace tarnex

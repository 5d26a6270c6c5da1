/*
 * The server draws one number between two stats and scales a list of other stats by it, then fires
 * a signal. The display listens for that signal, passes it to the clients by RPC, and each peer
 * that gets it runs the reel animation for itself, from its own reading of the damage stat. The
 * signal therefore has to come after the stats have changed.
 */
#include "battle/towers/missiles/random_stat_modifier.h"

#include "base/random.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/towers/displays/spine_player.h"
#include "engine/net/net_manager.h"
#include "engine/text/world_text.h"
#include "services/animation/spine_animation_state.h"
#include "utilities/game_math.h"

namespace tarnex {

TARNEX_REGISTER(RandomStatModifier);
TARNEX_REGISTER(GamblerBombDisplay);

void StatModEntry::Describe(Type<StatModEntry>& type) {
    type.Field<&StatModEntry::Stat>("Stat").Field<&StatModEntry::DoRelativeModification>("DoRelativeModification");
}

void RandomStatModifier::Describe(Type<RandomStatModifier>& type) {
    type.Field<&RandomStatModifier::minimum>("minimum")
        .Field<&RandomStatModifier::maximum>("maximum")
        .Field<&RandomStatModifier::statsToModify>("statsToModify")
        .ComponentRef<&RandomStatModifier::statLoader>("statLoader");
}

// One roll serves the whole list. With a range of 1 to 3 and a roll of 3, a plain entry gets the
// factor 3 and a relative one 3 / 2 = 1.5. AddModification takes the change rather than the
// factor, so these go in as 2 and 0.5, and a factor of 1 adds nothing.
void RandomStatModifier::OnStart() {
    if (!NetServer::Active()) return;
    const float min = statLoader->GetValue(minimum);
    const float max = statLoader->GetValue(maximum);
    const float roll = Random::Range(min, max);
    for (const StatModEntry& entry : statsToModify) {
        const StatValuePtr value = statLoader->Get(entry.Stat);
        if (!value) throw StatNotFoundException(entry.Stat, ToString());
        const float factor = entry.DoRelativeModification ? roll / ((min + max) * 0.5f) : roll;
        value->AddModification(factor - 1);
    }
    OnDone.Fire();
}

void GamblerBombDisplay::Describe(Type<GamblerBombDisplay>& type) {
    type.Field<&GamblerBombDisplay::delayBetweenNumbers>("delayBetweenNumbers")
        .Field<&GamblerBombDisplay::uiRoot>("uiRoot")
        .Field<&GamblerBombDisplay::pulseScale>("pulseScale")
        .Field<&GamblerBombDisplay::hologramStartState>("hologramStartState")
        .Field<&GamblerBombDisplay::hologramStopState>("hologramStopState")
        .Field<&GamblerBombDisplay::slotStartState>("slotStartState")
        .Field<&GamblerBombDisplay::slotStopState>("slotStopState")
        .Field<&GamblerBombDisplay::hologramSpinePlayer>("hologramSpinePlayer")
        .Field<&GamblerBombDisplay::hundredsSpinePlayer>("hundredsSpinePlayer")
        .Field<&GamblerBombDisplay::tensSpinePlayer>("tensSpinePlayer")
        .Field<&GamblerBombDisplay::onesSpinePlayer>("onesSpinePlayer")
        .Field<&GamblerBombDisplay::hundredsText>("hundredsText")
        .Field<&GamblerBombDisplay::tensText>("tensText")
        .Field<&GamblerBombDisplay::onesText>("onesText")
        .Field<&GamblerBombDisplay::damageStat>("damageStat")
        .ComponentRef<&GamblerBombDisplay::modify>("modify")
        .ComponentRef<&GamblerBombDisplay::statLoader>("statLoader");
    Networked(type).Rpc<&GamblerBombDisplay::RpcOnDone>("RpcOnDone");
}

void GamblerBombDisplay::OnEnable() { modify->OnDone += {this, &GamblerBombDisplay::OnDone}; }

void GamblerBombDisplay::OnDisable() { modify->OnDone -= {this, &GamblerBombDisplay::OnDone}; }

// Sets the up direction again each frame, so that a turn picked up from a parent doesn't tilt the
// digits.
void GamblerBombDisplay::OnLateFrame() { uiRoot->SetUp(Vec3::Up()); }

// Runs from the signal on the server and from the RPC on a client, where the server check keeps
// the message from being sent on.
void GamblerBombDisplay::OnDone() {
    if (NetServer::Active()) Send<&GamblerBombDisplay::RpcOnDone>();
    StartSequence(Display());
}

Sequence GamblerBombDisplay::Display() {
    const int damage = ZBMath::Round(statLoader->GetValue(damageStat));
    // Hidden until now, or the aiming preview's copy would show it.
    uiRoot->SetActive(true);
    hologramSpinePlayer->SetAnimation(hologramStartState);
    // 67 reads as an amount; 067 as a code or a count.
    const auto digit = [damage](int value, int place) {
        // A damage of 67 gives an empty text, 6 and 7, while 105 keeps its inner zero. The test
        // for place 1 lets a damage of 0 show as 0. From 1000 on the hundreds take more than one
        // digit: 1234 gives 12, 3 and 4.
        return damage >= place || place == 1 ? std::to_string(value) : std::string();
    };
    StartSequence(Slot(onesSpinePlayer, onesText, digit(damage % 10, 1), delayBetweenNumbers));
    StartSequence(Slot(tensSpinePlayer, tensText, digit(damage % 100 / 10, 10), 2 * delayBetweenNumbers));
    co_await Slot(hundredsSpinePlayer, hundredsText, digit(damage / 100, 100), 3 * delayBetweenNumbers);
    hologramSpinePlayer->SetAnimation(hologramStopState);
}

// The parameters are taken by value because the coroutine goes on after the caller's temporaries
// are gone, and a reference to the digits would dangle after the first wait.
Sequence GamblerBombDisplay::Slot(Ref<SpinePlayer> player, Ref<WorldText> text, std::string digits, float delay) {
    player->SetAnimation(slotStartState);
    co_await Seconds(delay);
    player->SetAnimation(slotStopState);
    text->SetText(digits);
    for (float scale = pulseScale; scale > 1; scale -= Time::Delta()) {
        text->GetObject().SetLocalScale({scale, scale, 1});
        co_await NextFrame();
    }
    // The loop's last scale is still a little above 1, so the exact size is set here.
    text->GetObject().SetLocalScale(Vec3::One());
}

}  // namespace tarnex

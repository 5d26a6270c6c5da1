#pragma once

#include <vector>

#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class SpineAnimationState;
class SpinePlayer;
class Stat;
class StatLoader;
class WorldText;

struct StatModEntry {
    static void Describe(Type<StatModEntry>& type);

    Ref<tarnex::Stat> Stat;
    /// The factor is the roll over the middle of its range, instead of the roll itself.
    bool DoRelativeModification = false;
};

/// On the server, multiplies some of a missile's stats by one roll of the dice.
class RandomStatModifier : public ZBBehaviour {
public:
    static void Describe(Type<RandomStatModifier>& type);

    Signal<> OnDone;

private:
    void OnStart() override;

    Ref<Stat> minimum;
    Ref<Stat> maximum;
    std::vector<StatModEntry> statsToModify;
    Ref<StatLoader> statLoader;
};

/// Shows the rolled damage over the missile, digit by digit like a slot machine.
class GamblerBombDisplay : public ZBNetworkBehaviour {
public:
    static void Describe(Type<GamblerBombDisplay>& type);

    void OnDone();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnLateFrame() override;
    void RpcOnDone() { OnDone(); }
    Sequence Display();
    /// A reel that stops on `digits`: one digit, or none for a leading zero.
    Sequence Slot(Ref<SpinePlayer> player, Ref<WorldText> text, std::string digits, float delay);

    float delayBetweenNumbers = 0.33f;
    Ref<Object> uiRoot;
    float pulseScale = 1.5f;
    Ref<SpineAnimationState> hologramStartState;
    Ref<SpineAnimationState> hologramStopState;
    Ref<SpineAnimationState> slotStartState;
    Ref<SpineAnimationState> slotStopState;
    Ref<SpinePlayer> hologramSpinePlayer;
    Ref<SpinePlayer> hundredsSpinePlayer;
    Ref<SpinePlayer> tensSpinePlayer;
    Ref<SpinePlayer> onesSpinePlayer;
    Ref<WorldText> hundredsText;
    Ref<WorldText> tensText;
    Ref<WorldText> onesText;
    Ref<Stat> damageStat;
    Ref<RandomStatModifier> modify;
    Ref<StatLoader> statLoader;
};

}  // namespace tarnex

#pragma once

#include "battle/match/stats/stat_value.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class LocalPlayer;
class LocalizedTextSetter;
class PlaceholderId;
class PlayerCurrency;
class Stat;
class StatLoader;
class Team;
class UiRect;

/// The local player's energy: a number, a smooth fill, and over that a fill in whole units.
class EnergyBar : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<EnergyBar>& type);

    Ref<UiRect> TutorialEnergyPointerPosition;

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    void Bind(const Ref<LocalPlayer>& player);

    Ref<PlaceholderId> inGameCurrentPlayerGold;
    Ref<PlaceholderId> maxIngameGoldId;
    Ref<LocalizedTextSetter> currentGoldText;
    Ref<LocalizedTextSetter> maxGoldText;
    Ref<UiRect> barFill;
    Ref<UiRect> floatBarFill;
    Ref<PlayerCurrency> currency;
    /// The number shown, which follows the energy by one a frame.
    int currentGoldLerp = 0;
    int lastCurrencyInt = 0;
};

/// Floats an amount of energy up from where it was paid or earned. On a tower it shows its owner the cost.
class CostPopUp : public ZBBehaviour {
public:
    static void Describe(Type<CostPopUp>& type);

    /// The pop-up removes itself.
    static void ShowEnergyPopup(const Ref<Object>& prefab, Vec2 position, int amount);

private:
    void OnStart() override;
    void ShowCost(const StatValuePtr& cost);

    Ref<Stat> costStat;
    Ref<Object> costVisual;
    Ref<Team> team;
    Ref<StatLoader> statLoader;
};

}  // namespace tarnex

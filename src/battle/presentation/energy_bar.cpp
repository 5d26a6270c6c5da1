/*
 * Shows the local player's energy, and pops up amounts paid or earned. EnergyBar waits for the
 * LocalPlayer, then reads its PlayerCurrency each frame and drives a number and two fills from it,
 * each at its own pace. CostPopUp waits for ownership and then for the cost stat before it shows a
 * tower's cost.
 */
#include "battle/presentation/energy_bar.h"

#include "battle/entities/players/local_player.h"
#include "battle/entities/players/player_currency.h"
#include "battle/entities/team.h"
#include "battle/entities/team_id.h"
#include "battle/match/stats/stat.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/match/stats/stat_value.h"
#include "engine/animation/tween.h"
#include "engine/canvas/ui_rect.h"
#include "engine/text/world_text.h"
#include "localization/localization_ids.h"
#include "localization/localized_text_setter.h"

namespace tarnex {
namespace {

constexpr float kUnitsInBar = 10;
constexpr float kStepSeconds = 0.35f;
constexpr float kStepOvershoot = 3;

}  // namespace

TARNEX_REGISTER(EnergyBar);

void EnergyBar::Describe(Type<EnergyBar>& type) {
    type.Field<&EnergyBar::TutorialEnergyPointerPosition>("TutorialEnergyPointerPosition")
        .Field<&EnergyBar::inGameCurrentPlayerGold>("inGameCurrentPlayerGold")
        .Field<&EnergyBar::maxIngameGoldId>("maxIngameGoldId")
        .Field<&EnergyBar::currentGoldText>("currentGoldText")
        .Field<&EnergyBar::maxGoldText>("maxGoldText")
        .Field<&EnergyBar::barFill>("barFill")
        .Field<&EnergyBar::floatBarFill>("floatBarFill");
}

void EnergyBar::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Depend<LocalPlayer>(this, &EnergyBar::Bind);
    Singletons().Register(this);
    // The texts take callbacks and not values, so each update reads the current state. Until Bind
    // sets the currency, the maximum reads 0.
    currentGoldText->AddReplacementAndUpdate(inGameCurrentPlayerGold, {this, [this] { return currentGoldLerp; }});
    maxGoldText->AddReplacementAndUpdate(maxIngameGoldId,
                                         {this, [this] { return currency ? currency->MaxGold() : 0; }});
}

void EnergyBar::Bind(const Ref<LocalPlayer>& player) {
    currency = player->GetComponent<PlayerCurrency>();
    // The maximum can load after the text was first written, so the text is redrawn then.
    currency->OnMaxGoldLoaded += {maxGoldText, &LocalizedTextSetter::DoUpdateLocalization};
}

void EnergyBar::OnFrame() {
    if (!currency) return;
    const int units = currency->CurrencyInt();
    if (units != currentGoldLerp) {
        currentGoldLerp += units > currentGoldLerp ? 1 : -1;
        currentGoldText->DoUpdateLocalization();
    }
    // DivideOrZero keeps the fill at 0 while the maximum is still 0.
    floatBarFill->SetAnchorMax(
        floatBarFill->AnchorMax().WithX(DivideOrZero(currency->Currency(), static_cast<float>(currency->MaxGold()))));

    // Goes on only when the whole number has changed; otherwise the tween would restart each frame
    // and never finish.
    if (std::exchange(lastCurrencyInt, units) == units) return;
    // Stops a step that is still running, so that two tweens do not pull at the same anchor. With
    // 7 units the new one aims for 7 / 10 = 0.7.
    Tweens::Kill(barFill);
    const Tween step = Tweens::AnchorMax(barFill, barFill->AnchorMax().WithX(units / kUnitsInBar), kStepSeconds);
    // OutBack runs past its target before settling, so a full bar, whose target is 1, does without
    // it.
    if (units < kUnitsInBar) step.SetEase(Ease::OutBack, kStepOvershoot);
}

TARNEX_REGISTER(CostPopUp);

void CostPopUp::Describe(Type<CostPopUp>& type) {
    type.Field<&CostPopUp::costStat>("costStat")
        .Field<&CostPopUp::costVisual>("costVisual")
        .ComponentRef<&CostPopUp::team>("team")
        .ComponentRef<&CostPopUp::statLoader>("statLoader");
}

void CostPopUp::OnStart() {
    team->OnOwnershipSet.Add(this, [this](Ownership owner) {
        if (owner == Ownership::Mine) statLoader->Depend(costStat, {this, &CostPopUp::ShowCost});
    });
}

// The cost is negated because it is a payment: a cost of 3 shows as a red -3.
void CostPopUp::ShowCost(const StatValuePtr& cost) {
    ShowEnergyPopup(costVisual, GetObject().Position().XY(), -cost->IntValue());
}

void CostPopUp::ShowEnergyPopup(const Ref<Object>& prefab, Vec2 position, int amount) {
    if (amount == 0) return;
    const auto label = Instantiate(prefab, position)->GetComponent<LocalizedTextSetter>(Reach::Children);
    label->GetComponent<WorldText>()->SetColor(amount < 0 ? Color::Red() : Color::Green());
    // to_string writes the minus itself, so only gains need a sign added.
    label->SetValue(PlaceholderId::Dynamic, (amount < 0 ? "" : "+") + std::to_string(amount));
}

}  // namespace tarnex

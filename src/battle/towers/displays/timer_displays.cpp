/*
 * Draws a countdown as a dial with a turning hand and a number of whole seconds. SetMax must begin
 * each run, because it sets the total that SetCurrentValue measures progress against.
 * BuildTimerDisplay and AbilityCooldownDisplay hold no timing of their own: they connect the start
 * and update signals of their entity straight to those two methods. At zero, Finish leaves the
 * dial up for a moment before hiding it.
 */
#include "battle/towers/displays/timer_displays.h"

#include "battle/entities/team.h"
#include "battle/towers/abilities/ability_manager.h"
#include "battle/towers/building/build_timer.h"
#include "engine/animation/animator.h"
#include "engine/graphics/sprite_renderer.h"
#include "localization/localized_text_setter.h"

namespace tarnex {

TARNEX_REGISTER(TimerUIDisplay);
TARNEX_REGISTER(BuildTimerDisplay);
TARNEX_REGISTER(AbilityCooldownDisplay);

void TimerUIDisplay::Describe(Type<TimerUIDisplay>& type) {
    using Self = TimerUIDisplay;
    type.Field<&Self::alphaCurve>("alphaCurve")
        .Field<&Self::normalSpeedColor>("normalSpeedColor")
        .Field<&Self::fastSpeedColor>("fastSpeedColor")
        .Field<&Self::slowSpeedColor>("slowSpeedColor")
        .Field<&Self::visual>("visual")
        .Field<&Self::radialFillVisual>("radialFillVisual")
        .Field<&Self::timerHand>("timerHand")
        .Field<&Self::dynamicValueId>("dynamicValueId")
        .Field<&Self::timer>("timer")
        .Field<&Self::finishTimeToDisable>("finishTimeToDisable")
        .ComponentRef<&Self::anim>("anim")
        .Field<&Self::onStart>("onStart")
        .Field<&Self::onSecondChange>("onSecondChange")
        .Field<&Self::onFinish>("onFinish")
        .Field<&Self::locked>("locked");
}

void TimerUIDisplay::OnCreate() {
    Display::OnCreate();
    anim->Play("Inactive");
    timer->AddReplacementAndUpdate(
        dynamicValueId,
        {this, [this] { return previousSecond < 0 ? PlaceholderValue("x") : PlaceholderValue(previousSecond); }});
    visual->SetActive(false);
}

void TimerUIDisplay::SetMax(float max) {
    // A Finish still waiting from the last run would otherwise hide the dial in the middle of the
    // new one.
    StopAllSequences();
    visual->SetActive(true);
    SetEnabled(true);
    onStart.Invoke();
    totalTime = max;
    // Seconds are clamped to 0 or more, so -1 differs from any of them and the first value always
    // refreshes the text.
    previousSecond = -1;
    // A full dial, or the first frame would show how the last run ended. The seconds read "x" until the first value.
    ShowProgress(max, 1);
    timer->DoUpdateLocalization();
}

void TimerUIDisplay::SetCurrentValue(float value, float speed) {
    ShowProgress(value, speed);
    if (value <= 0 && IsActiveAndEnabled()) StartSequence(Finish());

    // The text and the event follow whole seconds only: 2.9 and 2.1 both read 2, and values below
    // zero read 0.
    if (const int second = std::max(FloorToInt(value), 0); second != previousSecond) {
        previousSecond = second;
        timer->DoUpdateLocalization();
        onSecondChange.Invoke();
    }
}

void TimerUIDisplay::ShowProgress(float value, float speed) {
    constexpr float kEmptyCutoff = 0.85f;
    static const PropertyId cutoff("_Cutoff");
    // With a total of 10, a value of 4 gives a progress of 0.6. A total of 0 counts as finished,
    // with a progress of 1.
    const float progress = 1 - DivideOrZero(value, totalTime);
    const Ref<Material> fill = radialFillVisual->OwnMaterial();
    fill->SetFloat(cutoff, kEmptyCutoff * alphaCurve.Evaluate(progress));
    // Speed 1 gives the normal colour from either side. Speed 0.5 is fully slow, 0.75 lies halfway
    // to normal, and 1.5 lies halfway between normal and fast.
    fill->SetMainColor(speed < 1 ? Lerp(slowSpeedColor, normalSpeedColor, 2 * speed - 1)
                                 : Lerp(normalSpeedColor, fastSpeedColor, speed - 1));
    // One clockwise turn per run, the other way round on a mirrored display.
    timerHand->SetLocalEulerAngles({0, 0, GetObject().LocalScale().x * progress * -360});
}

Sequence TimerUIDisplay::Finish() {
    onFinish.Invoke();
    co_await Seconds(finishTimeToDisable);
    // The lock is read after the wait, so setting it during that time still keeps the dial up.
    if (!locked) visual->SetActive(false);
}

void BuildTimerDisplay::Describe(Type<BuildTimerDisplay>& type) {
    type.Field<&BuildTimerDisplay::hideOnBuilt>("hideOnBuilt").ComponentRef<&BuildTimerDisplay::timer>("timer");
}

void BuildTimerDisplay::OnStart() {
    Display::OnStart();
    // The timer is connected only once the tower proves to be the player's own, so for others the
    // dial stays hidden as OnCreate left it.
    Root->GetComponent<Team>()->OnOwnershipSet.Add(this, [this](Ownership owner) {
        if (owner == Ownership::Mine) Connect();
    });
}

void BuildTimerDisplay::Connect() {
    const auto build = Root->GetComponent<BuildTimer>();
    build->OnBuildStart += {timer, &TimerUIDisplay::SetMax};
    build->OnBuildTimeUpdate += {timer, &TimerUIDisplay::SetCurrentValue};
    // This switches off the display's whole object, where Finish hides only the visual.
    if (hideOnBuilt) build->OnBuiltBothOneTime.Add(this, [this] { GetObject().SetActive(false); });
}

void AbilityCooldownDisplay::Describe(Type<AbilityCooldownDisplay>& type) {
    type.ComponentRef<&AbilityCooldownDisplay::timer>("timer");
}

void AbilityCooldownDisplay::OnStart() {
    Display::OnStart();
    // An enemy's tower never raises these.
    if (const auto manager = Root->GetComponent<AbilityManager>()) {
        manager->OnCooldownStart += {timer, &TimerUIDisplay::SetMax};
        manager->OnCooldownUpdate += {timer, &TimerUIDisplay::SetCurrentValue};
    }
}

}  // namespace tarnex

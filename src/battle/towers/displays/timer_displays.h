#pragma once

#include "base/curve.h"
#include "battle/presentation/display.h"
#include "events/serializable_event.h"
#include "utilities/component_filters.h"

namespace tarnex {

class Animator;
class LocalizedTextSetter;
class PlaceholderId;
class SpriteRenderer;

/// A dial that counts seconds down. It is hidden between runs.
class TimerUIDisplay : public Display {
    using Filters = ComponentFilters<AbilityTag>;

public:
    static void Describe(Type<TimerUIDisplay>& type);

    /// Begins a run.
    void SetMax(float max);
    /// `speed` chooses the colour; 1 is normal.
    void SetCurrentValue(float value, float speed);

private:
    void OnCreate() override;
    void ShowProgress(float value, float speed);
    Sequence Finish();

    /// From the progress of a run to how much of the dial is empty.
    Curve alphaCurve;
    Color normalSpeedColor = Color::White();
    Color fastSpeedColor = Color::White();
    Color slowSpeedColor = Color::White();
    Ref<Object> visual;
    Ref<SpriteRenderer> radialFillVisual;
    Ref<Object> timerHand;
    Ref<PlaceholderId> dynamicValueId;
    Ref<LocalizedTextSetter> timer;
    float finishTimeToDisable = 0;
    Ref<Animator> anim;
    EmptyEvent onStart;
    EmptyEvent onSecondChange;
    EmptyEvent onFinish;
    /// Keeps the dial showing after a run.
    bool locked = false;
    float totalTime = 0;
    int previousSecond = -1;
};

/// Runs a dial for the building of the player's own entity.
class BuildTimerDisplay : public Display {
public:
    static void Describe(Type<BuildTimerDisplay>& type);

private:
    void OnStart() override;
    void Connect();

    bool hideOnBuilt = false;
    Ref<TimerUIDisplay> timer;
};

/// Runs a dial for each cooldown of the player's own tower.
class AbilityCooldownDisplay : public Display {
public:
    static void Describe(Type<AbilityCooldownDisplay>& type);

private:
    void OnStart() override;

    Ref<TimerUIDisplay> timer;
};

}  // namespace tarnex

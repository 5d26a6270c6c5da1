#pragma once

#include "battle/entities/team_id.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class Animator;
class ContentId;
class LocalizedTextSetter;
class SceneElementReference;

/// Slows the battle to a crawl when it has been decided, shows the result, and opens the end screen.
class CinematicEnding : public ZBBehaviour {
public:
    static void Describe(Type<CinematicEnding>& type);

    /// `None` is a draw. It leaves the time scale low.
    Sequence MatchEndCinema(TeamID winner);

private:
    void OnStart() override;
    void OnDestroy() override;
    Sequence SlowDown();

    float cutsceneTime = 5;
    float immediateTimeScaleOnStart = 0.75f;
    float timeDeceleration = 0.5f;
    float timeToShowOutcome = 2;
    Ref<SceneElementReference> uiBlockerRef;
};

/// The banner that says victory, defeat or draw.
class OutcomeMessage : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<OutcomeMessage>& type);

    void ShowOutcome(TeamID winner);
    void HideOutcome();

    /// With the flag "show", and the clips "ShowOutcome" and "HideOutcome".
    Ref<Animator> outComeAnimator;

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }

    Color victoryColor;
    Color defeatColor;
    Ref<LocalizedTextSetter> textSetter;
    Ref<ContentId> winContentId;
    Ref<ContentId> lossContentId;
    Ref<ContentId> drawContentId;
};

/// Tints the sprites below it for as long as the overtime lasts.
class OvertimeVignette : public ZBBehaviour {
public:
    static void Describe(Type<OvertimeVignette>& type);

    void OnOvertime() { Tint(overtimeColor); }
    void OnMatchEnd() { Tint(defaultColor); }

private:
    void OnStart() override;
    void Tint(Color color);

    Color overtimeColor = Color::Red();
    Color defaultColor = Color::Black();
};

}  // namespace tarnex

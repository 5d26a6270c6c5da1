#pragma once

#include "battle/entities/team_id.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class Animator;
class Sprite;
class StarManager;
class UiImage;
class UiRect;

/// The HUD's two rows of three stars. A new star spins up in the middle of the field and flies to its place.
class StarCountDisplay : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<StarCountDisplay>& type);

    /// A count that hasn't risen changes nothing.
    void UpdateStarCount(TeamID teamToUpdate, int count);
    void ShowUI() { SlideUI(true, false); }
    void HideUI(bool immediate) { SlideUI(false, immediate); }
    [[nodiscard]] int GetVisibleStars(TeamID team) { return VisibleStars(team); }
    int AddVisibleStar(TeamID team) { return ++VisibleStars(team); }

    static inline Ref<StarCountDisplay> Instance;

    /// The players' names with their stars, at the top of the screen.
    [[nodiscard]] std::vector<Ref<UiRect>> Plates() const;

private:
    struct Slideable {
        static void Describe(Type<Slideable>& type);

        Ref<UiRect> Tf;
        Vec2 HiddenPivot;
        Vec2 VisiblePivot;
    };

    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    void SlideUI(bool show, bool immediate);
    int& VisibleStars(TeamID team);
    Sequence ShowSingleStar(Ref<Object> star, Vec2 startPosition, float tweenSpeed);

    std::vector<Slideable> slideables;
    float multiStarDistance = 0;
    /// By side of the screen.
    std::vector<Ref<UiImage>> teamOneStars;
    std::vector<Ref<UiImage>> teamTwoStars;
    /// By team.
    int teamOneVisibleStars = 0;
    int teamTwoVisibleStars = 0;
};

/// One side's stars on the end screen.
class EndScreenStars : public ZBBehaviour {
public:
    static void Describe(Type<EndScreenStars>& type);

    Sequence StartStarAnimationSequnece();
    void ZeroOutStars();
    [[nodiscard]] int GetNumberOfStars() const;

private:
    void OnStart() override { ZeroOutStars(); }

    std::vector<Ref<UiImage>> stars;
    /// The side of the screen, as the team that is there in an unmirrored view.
    TeamID myTeam = TeamID::TeamOne;
    Ref<Sprite> filledStar;
    Ref<Sprite> unfilledStar;
    float starScaleUpScale = 1.1f;
    float starTimeToReachScaleUpScale = 0.25f;
    float starTimeToReachNormalScale = 0.2f;
    float timeInbetweenStars = 0.1f;
    float timeBeforeAwardingBurst = 0.25f;
    Ref<StarManager> starManager;
};

/// Tells its animator, by the flag "teamOne" or "teamTwo", which side of the screen a star is for. The HUD tells a
/// star that carries one when the star is won.
class AnimatedStar : public ZBBehaviour {
public:
    static void Describe(Type<AnimatedStar>& type);

    void Init(TeamID teamToUpdate);

private:
    Ref<Animator> anim;
};

}  // namespace tarnex

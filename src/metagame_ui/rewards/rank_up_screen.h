#pragma once

#include "engine/animation/tween.h"
#include "foundation/zb_behaviour.h"

namespace tarnex {

class LeagueScroller;
class LocalizedTextSetter;
class UiImage;
class UiRect;
class UiText;

/// Celebrates a promotion: the planet lifts out of the battle tab and spins into the new one.
class RankUpScreen : public ZBBehaviour {
public:
    static void Describe(Type<RankUpScreen>& type);

    void DoRankUpAnimation(int leagueIdx, Callback<> onDone);

    bool IsDoingAnimation = false;

private:
    Sequence Run(Ref<LeagueScroller> scroller, int leagueIdx, Callback<> onDone);
    void SetUp(const LeagueScroller& scroller, int leagueIdx);
    void CatchPresses(bool catches) const;
    Tween Flip();
    Tween Dismiss();

    Ref<UiRect> root;
    Ref<LocalizedTextSetter> rankUpText;
    Ref<LocalizedTextSetter> newLeagueText;
    Ref<LocalizedTextSetter> tapToContinueText;
    Ref<UiImage> background;
    float backgroundAlpha = 0.75f;
    Ref<UiImage> starburstImage;
    Ref<UiImage> prevLeagueImage;
    Ref<UiImage> newLeagueImage;

    /// On the battle tab.
    Ref<UiImage> carouselImage;
    Ref<UiText> leagueNameText;
    float restingScale = 1;
};

}  // namespace tarnex

/*
 * Runs a horizontal strip of planets, one for each league, that can be dragged and comes to rest
 * on a planet. Views are created first; Initialize then lays them out and stores for each the
 * strip position that centres it. From then on scrolling compares the strip's position with those
 * stored ones, which decides both the size of each planet and which is nearest. Letting go snaps
 * to that nearest planet, while deactivating returns to the player's own.
 */
#include "metagame_ui/leagues/league_scroller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/animation/easing.h"
#include "engine/animation/tween.h"
#include "engine/canvas/layout.h"
#include "engine/canvas/layout_groups.h"
#include "engine/canvas/scroll_view.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_rect.h"
#include "metagame/league_definition.h"
#include "metagame/player_league.h"

namespace tarnex {

namespace {

constexpr float kFadeDuration = 0.25f;
constexpr float kSnapDuration = 0.25f;

}  // namespace

TARNEX_REGISTER(LeagueView);

void LeagueView::Describe(Type<LeagueView>& type) { type.Field<&LeagueView::leagueImage>("leagueImage"); }

void LeagueView::Initialize(const LeagueUserData& league) {
    Assert(league.Definition->LeagueSprite, "League % has no planet.", league.Index);
    leagueImage->SetSprite(league.Definition->LeagueSprite);
}

// An earlier fade is killed first, so that quick toggling doesn't leave two fades pulling the same
// image in opposite directions.
void LeagueView::SetActive(bool active, bool primary, float delay) {
    if (primary) return;
    Tweens::Kill(leagueImage);
    Tweens::Fade(leagueImage, active ? 1 : 0, kFadeDuration).SetDelay(delay);
}

TARNEX_REGISTER(LeagueScroller);

void LeagueScroller::Describe(Type<LeagueScroller>& type) {
    type.Field<&LeagueScroller::maxLeagueScale>("maxLeagueScale")
        .Field<&LeagueScroller::minLeagueScale>("minLeagueScale")
        .Field<&LeagueScroller::minLeagueSpacing>("minLeagueSpacing")
        .Field<&LeagueScroller::leftLeagueDelay>("leftLeagueDelay")
        .Field<&LeagueScroller::rightLeagueDelay>("rightLeagueDelay")
        .Field<&LeagueScroller::leaguePrefab>("leaguePrefab")
        .Field<&LeagueScroller::contentContainer>("contentContainer");
}

// The views are keyed by the address of the league, so the object must outlive the scroller, and
// Initialize must get that same object, not a copy.
void LeagueScroller::CreatePlanet(const LeagueUserData& league) {
    const Ref<LeagueView> view = Instantiate(leaguePrefab, &contentContainer->GetObject());
    view->GetObject().SetActive(true);
    view->Initialize(league);
    leagueViews.Add(&league, view);
}

void LeagueScroller::Initialize(const LeagueUserData& startingLeague) {
    playerLeague = &startingLeague;
    // Half the width, but no less than the minimum: with the default 1550, a width of 2000 gives
    // 1550 and a width of 4000 gives 2000. UpdatePlanets divides by this value, so it must not be
    // zero.
    planetSpacing = std::max(minLeagueSpacing, GetRect().Width() / 2);
    contentContainer->GetComponent<HorizontalLayout>()->SetSpacing(planetSpacing);
    // The positions read below come from the layout, so it has to be rebuilt with the new spacing
    // first.
    Layout::RebuildNow(contentContainer->GetObject());
    for (const auto& [league, view] : leagueViews) {
        // The strip moves against the planet's offset: one at x 1550 is centred when the strip
        // stands at -1550.
        view->CorrespondingContainerPosition = -view->GetObject().LocalPosition().x;
        view->SetActive(false, league == playerLeague, 0);
    }
    contentContainer->SetAnchoredPosition({leagueViews.At(playerLeague)->CorrespondingContainerPosition, 0});
    Singletons().Register(this);
}

// A centred planet has the full scale, one a whole spacing away the smallest. By default, 775 of
// 1550 is halfway and gives 0.925.
void LeagueScroller::UpdatePlanets() {
    League nearest = nullptr;
    float least = kInfinity;
    for (const auto& [league, view] : leagueViews) {
        const float distance = std::abs(view->CorrespondingContainerPosition - contentContainer->AnchoredPosition().x);
        view->GetObject().SetLocalScale(Lerp(maxLeagueScale, minLeagueScale, distance / planetSpacing));
        // On a tie the planet met first stays the nearest.
        if (distance >= least) continue;
        least = distance;
        nearest = league;
    }
    const League before = std::exchange(nearestLeague, nearest);
    // The first pass only records the nearest planet, so listeners hear of changes, not of the
    // starting one.
    if (before && before != nearest) OnLeagueChanged.Fire(*nearest);
}

void LeagueScroller::OnBeginDrag(const PointerInfo& pointer) {
    // Stops a snap still under way, which would otherwise pull the strip against the finger.
    Tweens::Kill(contentContainer);
    OnDragBegin.Fire();
}

void LeagueScroller::OnEndDrag(const PointerInfo& pointer) {
    // Refreshes the nearest planet for the strip's present position before it is used as the
    // target.
    UpdatePlanets();
    SnapTo(nearestLeague);
    OnDragEnd.Fire(*nearestLeague);
}

void LeagueScroller::SnapTo(League league) {
    Tweens::AnchoredX(contentContainer, leagueViews.At(league)->CorrespondingContainerPosition, kSnapDuration)
        .SetEase(Ease::OutBack);
}

// Searches by league index, counted from the player's league and not from the one in view. With
// the player at 3, a step of 1 looks for 4.
LeagueScroller::League LeagueScroller::Neighbour(int step) const {
    for (const auto& [league, view] : leagueViews) {
        if (league->Index == playerLeague->Index + step) return league;
    }
    return nullptr;
}

void LeagueScroller::SetActive(bool active) {
    if (!active) SnapTo(playerLeague);
    // The delay builds up along the strip and restarts at the player's planet and its neighbours.
    // With five leagues, the player in the third and the default delays, the others start at 0.25,
    // 0.6, 0.7 and 0.95 seconds. This relies on the views being in league order.
    float delay = 0;
    for (const auto& [league, view] : leagueViews) {
        if (league == playerLeague) delay = 0;
        if (league == PreviousLeague()) delay = leftLeagueDelay;
        if (league == NextLeague()) delay = rightLeagueDelay;
        delay += kFadeDuration;
        view->SetActive(active, league == playerLeague, delay);
    }
}

}  // namespace tarnex

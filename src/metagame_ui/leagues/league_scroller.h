#pragma once

#include "base/ordered_map.h"
#include "engine/canvas/event_system.h"
#include "foundation/zb_behaviour.h"
#include "ui/pointer/pointer_handlers.h"

namespace tarnex {

struct LeagueUserData;
class UiImage;
class UiRect;

/// One planet of the carousel.
class LeagueView : public ZBBehaviour {
public:
    static void Describe(Type<LeagueView>& type);

    void Initialize(const LeagueUserData& league);
    /// Fades the planet in or out. The `primary` one, the player's, always stays.
    void SetActive(bool active, bool primary, float delay);
    [[nodiscard]] const Ref<UiImage>& LeagueImage() const { return leagueImage; }

    /// Where the strip stands when this planet is in the middle.
    float CorrespondingContainerPosition = 0;

private:
    Ref<UiImage> leagueImage;
};

/// The strip of planets, which snaps to the nearest when it is let go. It is a service once initialised.
class LeagueScroller : public ScrollHandler, public DragListener, public Singleton {
public:
    using League = const LeagueUserData*;

    static void Describe(Type<LeagueScroller>& type);

    /// In league order, before `Initialize`.
    void CreatePlanet(const LeagueUserData& league);
    void Initialize(const LeagueUserData& startingLeague);
    /// Shows the other planets, or hides them and returns to the player's.
    void SetActive(bool active);

    [[nodiscard]] const OrderedMap<League, Ref<LeagueView>>& LeagueViews() const { return leagueViews; }
    /// The neighbours of the player's league; null at the ends.
    [[nodiscard]] League PreviousLeague() const { return Neighbour(-1); }
    [[nodiscard]] League NextLeague() const { return Neighbour(1); }

    void OnBeginDrag(const PointerInfo& pointer) override;
    void OnDrag(const PointerInfo& pointer) override {}
    void OnEndDrag(const PointerInfo& pointer) override;

    /// Another planet is now the nearest to the middle.
    Signal<const LeagueUserData&> OnLeagueChanged;
    Signal<> OnDragBegin;
    /// With the planet that the strip is about to snap to.
    Signal<const LeagueUserData&> OnDragEnd;

private:
    void OnDestroy() override { Singletons().Withdraw(this); }
    void OnScroll(Vec2 normalizedPosition) override { UpdatePlanets(); }
    void UpdatePlanets();
    void SnapTo(League league);
    [[nodiscard]] League Neighbour(int step) const;

    Vec3 maxLeagueScale{1, 1, 1};
    Vec3 minLeagueScale{0.85f, 0.85f, 0.85f};
    float minLeagueSpacing = 1550;
    float leftLeagueDelay = 0.35f;
    float rightLeagueDelay = 0.45f;
    /// Without a width of its own, so that the layout's spacing is the distance between the planets.
    Ref<LeagueView> leaguePrefab;
    Ref<UiRect> contentContainer;
    OrderedMap<League, Ref<LeagueView>> leagueViews;
    League playerLeague = nullptr;
    League nearestLeague = nullptr;
    float planetSpacing = 0;
};

}  // namespace tarnex

/*
 * Decides whether a team may place a card at a point, and shades the enemy's territory to show the
 * limit. The card's selector names the rule, and the restrictor tests it with point queries
 * against the colliders of territories or areas of influence. Both the restrictor and the
 * visualizer get the territories from the map by team, so the map must have arrived before either
 * uses them.
 */
#include "battle/entities/input/placement_rules.h"

#include "battle/entities/team.h"
#include "battle/match/map/map_data.h"
#include "engine/graphics/renderer.h"
#include "engine/physics/physics.h"

namespace tarnex {

TARNEX_REGISTER(PlacableLocationSelector);
TARNEX_REGISTER(PlacementLocations);
TARNEX_REGISTER(PlacementLocationRestrictor);
TARNEX_REGISTER(PlacementRestrictorVisualizer);

namespace {

// "Mine" and "theirs" are relative to the team passed in, so callers needn't know which half of
// the map is whose.
PlacementLocations& SidesOf(const TeamProxy& team, const Ref<MapData>& map) {
    return *map->GetPlacementLocations(team.Origin()->TeamIdentifier());
}

}  // namespace

void PlacableLocationSelector::Describe(Type<PlacableLocationSelector>& type) {
    type.Field<&PlacableLocationSelector::location>("location");
}

void PlacementLocations::Describe(Type<PlacementLocations>& type) {
    type.Field<&PlacementLocations::mine>("mine").Field<&PlacementLocations::theirs>("theirs");
}

Ref<Renderer> PlacementLocations::MyRenderer() {
    // Looked up at the first use and then kept.
    if (!myRenderer) myRenderer = mine->GetComponent<Renderer>();
    return myRenderer;
}

Ref<Renderer> PlacementLocations::TheirRenderer() {
    if (!theirRenderer) theirRenderer = theirs->GetComponent<Renderer>();
    return theirRenderer;
}

void PlacementLocationRestrictor::Describe(Type<PlacementLocationRestrictor>& type) {
    type.Field<&PlacementLocationRestrictor::aoeLayer>("aoeLayer")
        .Field<&PlacementLocationRestrictor::territoryLayer>("territoryLayer")
        .ComponentRef<&PlacementLocationRestrictor::team>("team");
}

void PlacementLocationRestrictor::OnStart() {
    Singletons().Depend<MapData>(this, [this](Ref<MapData> map) {
        // Stored before OnSetup fires, so that its listeners can call CanPlace() at once.
        mapData = map;
        OnSetup.Fire();
    });
}

bool PlacementLocationRestrictor::CanPlace(const PlacableLocationSelector& subject, Vec2 location) {
    const PlaceLocation rule = subject.Location();
    // This rule and the next return before the map is touched. The rest need a territory under the
    // point.
    if (rule == PlaceLocation::Anywhere) return true;
    if (rule == PlaceLocation::AreaOfInfluence) return IsWithinInfluence(location);

    if (Physics::OverlapPoint(location, territoryLayer, results) == 0) return false;
    const Object* territory = &results[0]->GetObject();
    const PlacementLocations& sides = SidesOf(*team, mapData);
    // OwnersSide can only pass the first half and EnemysSide only the second, while AnywhereOnMap
    // passes either.
    return (rule != PlaceLocation::EnemysSide && territory == sides.Mine().Get()) ||
           (rule != PlaceLocation::OwnersSide && territory == sides.Theirs().Get());
}

bool PlacementLocationRestrictor::IsWithinInfluence(Vec2 location) {
    const int count = Physics::OverlapPoint(location, aoeLayer, results);
    // Only the first `count` entries belong to this query; those behind them may be left from an
    // earlier one.
    for (const Ref<Collider>& area : std::span(results).first(count)) {
        const auto owner = area->GetComponent<Team>(Reach::Parents);
        if (!owner) Fail("Unable to find team on AreaOfInfluence: " + area->GetObject().Path());
        // One enemy area is enough to refuse, however many of the team's own overlap there.
        if (owner->TeamIdentifier() != team->Origin()->TeamIdentifier()) return false;
    }
    // No area at all also means no.
    return count > 0;
}

void PlacementRestrictorVisualizer::Describe(Type<PlacementRestrictorVisualizer>& type) {
    type.ComponentRef<&PlacementRestrictorVisualizer::team>("team");
    type.SingletonRef<&PlacementRestrictorVisualizer::mapData>("mapData");
}

void PlacementRestrictorVisualizer::VisualizeRestriction(const Ref<PlacableLocationSelector>& selector) {
    Assert(selector, "VisualRestriction() was given a null selector");
    // Both rules shade the same half, the enemy's. Other rules shade nothing.
    if (selector->Location() == PlaceLocation::OwnersSide || selector->Location() == PlaceLocation::EnemysSide) {
        SidesOf(*team, mapData).TheirRenderer()->SetEnabled(true);
    }
}

void PlacementRestrictorVisualizer::HideVisual() {
    PlacementLocations& sides = SidesOf(*team, mapData);
    sides.MyRenderer()->SetEnabled(false);
    sides.TheirRenderer()->SetEnabled(false);
}

}  // namespace tarnex

/*
 * Adjusts the weight of a position by the hints that cover it. Each MapHint registers itself with
 * the MapHintManager, which multiplies a weight by the factor of every hint whose region and tags
 * match. A hint has two ratings, and enemies standing in its watched regions decide which one
 * counts.
 */
#include "battle/match/map/map_hints.h"

#include "battle/entities/entity_manager.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/entity_tags.h"

namespace tarnex {

TARNEX_REGISTER(MapRegion);

// The object's transform is the region: its position is the centre and its scale sets the extent.
// Rotation is ignored.
Rect MapRegion::Bounds() const { return Rect::FromCenter(GetObject().Position().XY(), GetObject().LocalScale().XY()); }

void EnemyDetection::Describe(Type<EnemyDetection>& type) {
    type.Field<&EnemyDetection::Ignore>("Ignore")
        .Field<&EnemyDetection::ModiferIfEnemies>("ModiferIfEnemies")
        .Field<&EnemyDetection::Regions>("Regions");
}

bool EnemyDetection::Ignores(const Ref<EntityId>& id) const {
    return std::ranges::any_of(Ignore, [&](const Ref<EntityId>& kind) { return EntityId::AreEqual(kind, id); });
}

TARNEX_REGISTER(MapHint);

void MapHint::Describe(Type<MapHint>& type) {
    type.Field<&MapHint::modifier>("modifier")
        .Field<&MapHint::MatchingTags>("MatchingTags")
        .Field<&MapHint::ExclusionTags>("ExclusionTags")
        .Field<&MapHint::EnemyDetection>("EnemyDetection")
        .ComponentRef<&MapHint::region>("region")
        .SingletonRef<&MapHint::entities>("entities");
}

void MapHint::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Depend<MapHintManager>(this, [this](Ref<MapHintManager> hints) { hints->RegisterMapHint(this); });
}

float MapHint::ModifierFromEnum(HintModifier mod) {
    switch (mod) {
        case HintModifier::Great: return 1.1f;
        case HintModifier::Good: return 1.05f;
        case HintModifier::Neutral: return 1;
        case HintModifier::Bad: return 0.9f;
        case HintModifier::Terrible: return 0.8f;
    }
    Fail("Argument out of range: mod");
}

// One shared tag is enough to match, and one excluded tag is enough to veto. A hint without
// MatchingTags never applies, while empty ExclusionTags rule nothing out.
bool MapHint::AppliesTo(Vec2 position, const EntityTags& tags) const {
    return region->Bounds().Contains(position) && !MatchingTags.empty() && tags.HasAny(MatchingTags) &&
           (ExclusionTags.empty() || !tags.HasAny(ExclusionTags));
}

float MapHint::EvaluateModifier(TeamID myTeam) {
    // The search walks the entity list, so its result is kept for the rest of the frame and shared
    // by all positions weighed in it.
    if (enemiesInRegionCacheFrame != Time::FrameCount()) {
        enemiesInRegionCacheFrame = Time::FrameCount();
        enemiesInRegionCache = FindEnemies(myTeam);
    }
    // The enemy rating replaces the normal one; the two are not multiplied.
    return ModifierFromEnum(enemiesInRegionCache ? EnemyDetection.ModiferIfEnemies : modifier);
}

// An entity without a Reference can't be matched against the ignore list, so it counts. With no
// watched regions the result is false.
bool MapHint::FindEnemies(TeamID myTeam) const {
    return std::ranges::any_of(entities->AllEntities, [&](const Ref<EntityComponents>& entity) {
        const Vec2 position = entity->GetObject().Position().XY();
        const auto holdsIt = [&](const Ref<MapRegion>& watched) { return watched->Bounds().Contains(position); };
        return std::ranges::any_of(EnemyDetection.Regions, holdsIt) &&
               !(entity->Reference && EnemyDetection.Ignores(entity->Reference->UnityID())) &&
               entity->Team->TeamIdentifier() != myTeam;
    });
}

TARNEX_REGISTER(MapHintManager);

void MapHintManager::Describe(Type<MapHintManager>& type) {
    type.Field<&MapHintManager::lanternSpotsParent>("lanternSpotsParent");
}

void MapHintManager::OnCreate() {
    ZBBehaviour::OnCreate();
    // Filled before Register, so that whoever gets the manager through Singletons finds the spots
    // in place.
    if (lanternSpotsParent) lanternSpots = lanternSpotsParent->CopyOfChildren();
    Singletons().Register(this);
}

void MapHintManager::OnDestroy() { Singletons().Withdraw(this); }

// Ids come from a counter that removal doesn't turn back, so a removed hint's id isn't handed out
// again.
int MapHintManager::RegisterMapHint(const Ref<MapHint>& entry) {
    mapHints.push_back(entry);
    return entry->id = currentHint++;
}

void MapHintManager::RemoveMapHint(int id) {
    std::erase_if(mapHints, [id](const Ref<MapHint>& hint) { return hint && hint->Id() == id; });
}

// Overlapping hints compound: a weight of 100 under a Great and a Bad hint becomes 110, then 99.
// With no matching hint the weight comes back unchanged.
float MapHintManager::GetModifiedWeightForPosition(TeamID myTeam, float currentWeight, Vec2 position,
                                                   const EntityTags& tags) const {
    for (const Ref<MapHint>& hint : mapHints) {
        if (hint && hint->AppliesTo(position, tags)) currentWeight *= hint->EvaluateModifier(myTeam);
    }
    return currentWeight;
}

}  // namespace tarnex

/*
 * Chooses and makes a computer player's moves in a battle. `Play` takes a new `Battlefield`,
 * weighs attacking against lighting a lantern on each path, and keeps the winner's path in
 * `currentPath`, from which the sites for lanterns and towers are then judged. A chosen lantern is
 * tried first; otherwise the cards in the hand compete, and the best is dropped or saved for.
 * `Misjudgement` blurs the weights, so a low skill more often takes a lesser option. `FindPaths`
 * sets the starting points that the paths of later turns grow from.
 */
#include "server/ai/card_play.h"

#include "base/random.h"
#include "battle/entities/entity.h"
#include "battle/entities/entity_tags.h"
#include "battle/entities/input/placement_rules.h"
#include "battle/entities/players/ai_definitions.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/entities/players/player_currency.h"
#include "battle/entities/players/player_ship.h"
#include "battle/entities/team.h"
#include "battle/match/map/game_grid.h"
#include "battle/match/map/map_hints.h"
#include "battle/match/stats/stat_value.h"
#include "battle/towers/building/build_timer.h"
#include "battle/towers/spells/active_spell.h"
#include "server/ai/tower_sites.h"

namespace tarnex {

namespace {

/// A spell that would do less than this stays in the hand.
constexpr float kLeastSpellWeight = 0.55f;
/// How far beyond its front a new lantern is sent.
constexpr float kLanternStride = 22;
// Taken off the distance in `TryLantern`: a node 9 units from the goal but at a free hinted spot
// counts as 5, and beats a plain node at 6.
constexpr float kLanternSpotBonus = 4;

template <class T>
Ref<T> Service() {
    return Singletons::MainInstance().Get<T>();
}

float CountNear(const Pieces& pieces, Vec2 centre, float radius, auto fits) {
    return static_cast<float>(std::ranges::count_if(
        pieces, [&](const Piece& piece) { return fits(piece) && Distance(piece.position, centre) < radius; }));
}

float Count(const Pieces& pieces, auto fits) { return static_cast<float>(std::ranges::count_if(pieces, fits)); }

/// The point of the path that lies `distance` further on than the one nearest to `from`.
Vec2 Along(const PathInfo& path, Vec2 from, float distance) {
    // Points about one unit apart, so that a distance becomes a number of steps. A segment 3.4
    // long gives the points at 0, 1 and 2 from its start; its end follows as the start of the next
    // segment.
    std::vector<Vec2> steps;
    for (std::size_t i = 0; i + 1 < path.Points().size(); ++i) {
        const Vec2 start = path.Points()[i]->Position();
        const Vec2 way = path.Points()[i + 1]->Position() - start;
        for (int unit = 0; unit < RoundToInt(way.Length()); ++unit) {
            steps.push_back(start + way.Normalized() * static_cast<float>(unit));
        }
    }
    // The last point starts no segment, so it is added by itself. The path must have at least one
    // point.
    steps.push_back(path.Points().back()->Position());
    const auto nearest = std::ranges::min_element(steps, {}, [&](Vec2 step) { return Distance(step, from); });
    // Stops at the end of the path: 22 steps on from step 30 of a path whose last step is 40 gives
    // step 40.
    return *std::ranges::next(nearest, RoundToInt(distance), std::prev(steps.end()));
}

}  // namespace

// The other components are looked up through `player`, so the class has to declare it before them.
CardPlay::CardPlay(const Ref<Object>& user, const Ref<AiPathTester>& tastes, const LerpedAIDifficulty& difficulty)
    : player(user->GetComponent<ScriptedAi>()->Player()),
      tastes(tastes),
      difficulty(difficulty),
      paths(user->GetComponent<AiPathsUser>()),
      hand(player->GetComponent<EntityHandManager>()),
      currency(player->GetComponent<PlayerCurrency>()),
      team(player->GetComponent<Team>()->TeamIdentifier()) {}

// Tries the locations in random order until the hand accepts a drop. If none is accepted, or there
// are none, `AutoPlaceShip` does it.
void CardPlay::PlaceShip() {
    auto locations = Scenes::FindAll<AiShipPlacementLocation>();
    Random::Shuffle(locations);
    const int slot = hand->GetHandIndex(tastes->castleId);
    // Those of the other half are refused like any drop there.
    for (const Ref<AiShipPlacementLocation>& location : locations) {
        const Vec2 position = location->GetObject().Position().XY();
        if (hand->TrySpawnEntity(slot, position, GameGrid::DraggingNodeDistance, tastes->castleId)) return;
    }
    player->GetComponent<AutoPlaceShip>()->PlaceShip();
}

void CardPlay::FindPaths(Vec2 ship) {
    const auto locations = Scenes::FindAll<AiShipPlacementLocation>();
    const auto nearest = std::ranges::min_element(
        locations, {}, [&](const auto& location) { return Distance(location->GetObject().Position().XY(), ship); });
    // Without a former path, no path gets the loyalty bonus in the next `ChooseAction`.
    currentPath = nullptr;
    if (nearest != locations.end()) paths->SetStartingPoints((*nearest)->StartPoints);
}

// `Drop` overwrites `lastDropped` on every attempt, so after a refused drop there is nothing to
// wait for.
bool CardPlay::IsWaitingForDrone() const { return lastDropped && !lastDropped->GetComponent<BuildTimer>()->Placed(); }

TryPlaceResult CardPlay::Play() {
    const Battlefield field(team);
    paths->UpdatePaths();
    const PathActionEntry action = ChooseAction(field);
    // Has to follow `ChooseAction`, which compares with the former path, and precede the tries
    // below, which measure their front from the new one.
    currentPath = action.Path;

    if (action.Action == PathAction::Lantern && TryLantern(field) == TryPlaceResult::DidPlace) {
        return TryPlaceResult::DidPlace;
    }
    const TryPlaceResult result = TryCards(field);
    // When towers find no place, a lantern is tried even if attacking was chosen.
    return result == TryPlaceResult::NoNodes ? TryLantern(field) : result;
}

// Walks the occupants in their listed order and stops at the first enemy that `field` knows; the
// last own one before it is the front. With own pieces at 0.2 and 0.5, then an enemy, then an own
// piece at 0.9, progress is 0.5. Hidden enemies are passed over, so they don't give themselves
// away.
CardPlay::Front CardPlay::FrontOn(const PathInfo* path, const Battlefield& field) {
    const Piece* ownShip = Nearest(field.own, {}, std::mem_fn(&Piece::IsShip));
    const Piece* enemyShip = Nearest(field.enemy, {}, std::mem_fn(&Piece::IsShip));
    Front front{.own = ownShip ? ownShip->position : Vec2()};
    // An unseen enemy ship is assumed at the mirrored place: with the own ship at (-30, 2), that
    // is (30, 2).
    front.enemy = enemyShip ? enemyShip->position : front.own.WithX(-front.own.x);
    if (!path) return front;

    for (const PathOccupant& occupant : path->Occupants) {
        const Vec2 position = occupant.Occupant->Position().XY();
        if (occupant.Mine) {
            front.own = position;
            front.progress = Clamp01(occupant.RatioFromShip);
        } else if (std::ranges::find(field.enemy, occupant.Occupant, &Piece::object) != field.enemy.end()) {
            front.enemy = position;
            break;
        }
    }
    // Fronts 20 apart on a path 80 long give a gap of 0.25.
    front.gap = Clamp01(DivideOrZero(Distance(front.own, front.enemy), path->Distance()));
    return front;
}

PathActionEntry CardPlay::ChooseAction(const Battlefield& field) const {
    PathActionEntry best;
    const auto consider = [&](const PathInfo* path) {
        const Front front = FrontOn(path, field);
        const float base = path ? tastes->pathPriority * path->Priority : 0;
        // Goes to the lantern entry alone, so it favours further lanterns on the path chosen last.
        const float loyalty = path == currentPath ? tastes->lanterningCurrentPathPriority : 0;
        const float lantern = WeighLantern(front, field);
        for (PathActionEntry entry : {PathActionEntry{path, PathAction::PlaceEntity, base + WeighAttack(front, field)},
                                      PathActionEntry{path, PathAction::Lantern, base + loyalty + lantern}}) {
            entry.Weight *= Misjudgement(difficulty.DecisionMakingSkill);
            // A lantern weight of 0 means that lighting one is ruled out; without this check,
            // `base` and `loyalty` could still make it win.
            if (entry.Weight > best.Weight && (entry.Action != PathAction::Lantern || lantern > 0)) best = entry;
        }
    };
    // Without any path, the straight line between the ships is judged instead.
    if (paths->Paths().empty()) consider(nullptr);
    for (const PathInfo& path : paths->Paths()) consider(&path);
    return best;
}

float CardPlay::WeighAttack(const Front& front, const Battlefield& field) const {
    const auto atFront = [&](const Pieces& pieces, Vec2 centre, auto fits) {
        return CountNear(pieces, centre, AiPathsUser::FrontlineMaxDistance, std::mem_fn(fits));
    };
    const float advantage = AiPathTester::FriendlyTurretAdvantage * atFront(field.own, front.own, &Piece::IsGun) -
                            AiPathTester::EnemyTurretAdvantage * atFront(field.enemy, front.enemy, &Piece::IsGun) -
                            AiPathTester::EnemyLanternAdvantage * atFront(field.enemy, front.enemy, &Piece::IsLantern);
    // The advantage is subtracted, so with a positive priority an outgunned front calls for towers
    // more than one that is already ahead. The clamp keeps a crowded front from drowning the other
    // terms.
    const float wish = 0.6f +
                       tastes->attackingDistancePriority * tastes->attackingDistanceWeightCurve.Evaluate(front.gap) -
                       tastes->attackingAdvantagePriority * Clamp(advantage, -3, 3) +
                       tastes->attackingCloseToEnemyShipPriority * front.progress;
    return tastes->attackingPriority * wish;
}

// A lantern burns out, so one is only worth lighting with guns to cover it, room ahead and a tower to follow.
float CardPlay::WeighLantern(const Front& front, const Battlefield& field) const {
    // Two guns allow a second lantern but not a third, and without guns there is none.
    const bool covered =
        Count(field.own, std::mem_fn(&Piece::IsLantern)) < Count(field.own, std::mem_fn(&Piece::IsGun));
    const bool hasRoom = Distance(front.own, front.enemy) > AiPathsUser::FrontlineMaxDistance + AiPathsUser::NearBuffer;
    if (!covered || !hasRoom || IsAtTurretLimit(field)) return 0;
    // With positive priorities, the 0.2 keeps a permitted lantern above 0 even where the gap is 0,
    // so `ChooseAction` doesn't take it for a forbidden one.
    return tastes->lanterningPriority * (0.2f + tastes->lanterningDistancePriority * front.gap);
}

bool CardPlay::IsAtTurretLimit(const Battlefield& field) const {
    return std::ranges::count_if(field.own, [](const Piece& piece) { return piece.IsTurret(); }) >=
           difficulty.MaxActiveTurrets;
}

std::vector<Vec2> CardPlay::NodesFor(const EntityPtr& card) const {
    const Ref<Object> prefab = card->LoadPrefabIntoMemory();
    const bool inAir = static_cast<bool>(prefab->GetComponent<TagPlaceableInAir>());
    const auto selector = prefab->GetComponent<PlacableLocationSelector>();
    const auto restrictor = player->GetComponent<PlacementLocationRestrictor>();
    // The grid is shared and generated for one card at a time, so this must come just before its
    // nodes are read. The result holds copies, which the next card's grid doesn't touch.
    Service<GameGrid>()->Generate(card);

    std::vector<Vec2> nodes;
    for (const GameGrid::GridNode& node : Service<GameGrid>()->Nodes()) {
        if (GameGrid::CanPlace(node, inAir, selector, restrictor)) nodes.push_back(node.Position);
    }
    return nodes;
}

TryPlaceResult CardPlay::TryLantern(const Battlefield& field) {
    const int slot = hand->GetHandIndex(tastes->lanternId);
    // A hand without a lantern gives the same answer as too little currency. The slot is checked
    // first because it indexes the hand.
    if (slot < 0 || !currency->CanAfford(*hand->CurrentHand()[slot])) return TryPlaceResult::CantAffordAnything;
    const std::vector<Vec2> nodes = NodesFor(hand->CurrentHand()[slot]);
    if (nodes.empty()) return TryPlaceResult::NoNodes;

    const Front front = FrontOn(currentPath, field);
    const Vec2 goal = currentPath ? Along(*currentPath, front.own, kLanternStride)
                                  : front.own + (front.enemy - front.own).Normalized() * kLanternStride;
    const auto isFreeSpot = [&](Vec2 node) {
        // Buildings are looked for around the hinted spot, not around the node.
        return std::ranges::any_of(Service<MapHintManager>()->LanternSpots(), [&](const Ref<Object>& spot) {
            const Vec2 place = spot->Position().XY();
            return Distance(place, node) <= AiPathTester::LanternSpotDistance &&
                   !Physics::AnyInCircle(place, AiPathTester::BuildingCheckDistanceForLanternSpot,
                                         tastes->buildingMask);
        });
    };
    // A little above the path, where it is out of the way of towers and their shots.
    const auto detour = [&](Vec2 node) {
        return Distance(node, goal + Vec2(0, 4)) - (isFreeSpot(node) ? kLanternSpotBonus : 0);
    };
    return Drop(slot, std::ranges::min(nodes, {}, detour));
}

TryPlaceResult CardPlay::TryCards(const Battlefield& field) {
    const EntityHandManager::Cards& cards = hand->CurrentHand();
    const auto affordable = [&](const EntityPtr& card) {
        return card->UnityID() != tastes->lanternId && currency->CanAfford(*card);
    };
    // Saving up for a dearer card is thus considered only while some other card could be played
    // now.
    if (std::ranges::none_of(cards, affordable)) return TryPlaceResult::CantAffordAnything;

    std::optional<AiPlacementWeight> best;
    bool lacksRoom = false;
    for (int slot = 0; slot < std::ssize(cards); ++slot) {
        const EntityPtr& card = cards[slot];
        const int shortfall = card->BattleStats()->Get(tastes->costStat)->IntValue() - currency->CurrencyInt();
        const bool isSpell = static_cast<bool>(card->LoadPrefabIntoMemory()->GetComponent<AoeSpellData>());
        // With 5 in hand, a card that costs 7 has a shortfall of 2 and stays in the running if the
        // buffer is at least 2.
        if (card->UnityID() == tastes->lanternId || shortfall > tastes->cantAffordBuffer) continue;
        // Skipped before `lacksRoom` is touched, so reaching the limit isn't reported as `NoNodes`
        // and doesn't make `Play` try a lantern.
        if (!isSpell && IsAtTurretLimit(field)) continue;

        std::optional<AiPlacementWeight> option = isSpell ? WeighSpell(card, field) : WeighTower(card, field);
        lacksRoom |= !isSpell && !option;
        if (!option) continue;
        option->HandIndex = slot;
        option->CanAffordRightNow = currency->CanAfford(*card);
        option->Weight *= Misjudgement(difficulty.DecisionMakingSkill);
        // Taken off after the blur, so a card that has to be saved for must lead an affordable one
        // by this full margin.
        if (!option->CanAffordRightNow) option->Weight -= AiPathTester::ReallyWantToPlaceBuffer;
        if (!best || option->Weight > best->Weight) best = option;
    }
    if (!best) return lacksRoom ? TryPlaceResult::NoNodes : TryPlaceResult::NoGoodPlaces;
    // Saving up ends the turn without a drop, even though a lesser card could be paid for.
    return best->CanAffordRightNow ? Drop(best->HandIndex, best->Position) : TryPlaceResult::SavingUp;
}

TryPlaceResult CardPlay::Drop(int slot, Vec2 position) {
    const Ref<EntityId> kind = hand->CurrentHand()[slot]->UnityID();
    lastDropped = hand->TrySpawnEntity(slot, position, GameGrid::DraggingNodeDistance, kind);
    // A refused drop counts as a lack of nodes, so after a refused card `Play` still tries a
    // lantern.
    return lastDropped ? TryPlaceResult::DidPlace : TryPlaceResult::NoNodes;
}

std::optional<AiPlacementWeight> CardPlay::WeighTower(const EntityPtr& card, const Battlefield& field) const {
    const TowerSites sites(card, field, FrontOn(currentPath, field).own, difficulty.DecisionMakingSkill);
    const Ref<MapHintManager> hints = Service<MapHintManager>();
    const Ref<EntityTags> tags = card->Prefab()->GetComponent<EntityTags>();

    std::optional<AiPlacementWeight> best;
    for (const Vec2 node : NodesFor(card)) {
        if (!sites.Allows(node)) continue;
        // The map's hints influence which node wins, but not the weight that is returned for the
        // card.
        const float weight = hints->GetModifiedWeightForPosition(team, sites.Rate(node), node, *tags);
        // The best of many blurred weights is a worse site, and must not pass for a better card.
        const float blurred = weight * Lerp(1, Misjudgement(difficulty.DecisionMakingSkill), 0.4f);
        // Only 0.4 of the misjudgement applies here: a factor of 1.5 becomes 1.2.
        if (!best || blurred > best->Weight) best = {.Position = node, .Weight = blurred, .Prefab = card->Prefab()};
    }
    if (best) best->Weight = sites.Rate(best->Position) * sites.Need();
    return best;
}

std::optional<AiPlacementWeight> CardPlay::WeighSpell(const EntityPtr& card, const Battlefield& field) const {
    const float radius = card->BattleStats()->Get(card->Prefab()->GetComponent<AoeSpellData>()->RadiusStat())->Value();
    const bool harmful = card->UnityID()->Classification() == EntityClassification::Offensive;
    const Pieces& pieces = harmful ? field.enemy : field.own;
    const auto gain = [&](const Piece& piece) {
        // A helpful spell gains up to 0.7 for a piece, reached at 130 lost health; 65 lost gives
        // 0.35.
        if (!harmful) return piece.IsLantern() ? 0 : 0.7f * Clamp01(piece.Wounds() / 130);
        // An unhurt turret gives 0.45, too little by itself, but with a lantern's 0.15 in reach
        // the spell is worth casting. A half-destroyed turret gives 0.65 and suffices alone.
        return piece.IsTurret() ? 0.45f + 0.4f * piece.Wounds() / piece.maxHealth : piece.IsShip() ? 0.35f : 0.15f;
    };

    AiPlacementWeight best{.Prefab = card->Prefab()};
    for (const Piece& first : pieces) {
        for (const Piece& second : pieces) {
            // Pairing a piece with itself puts the centre right on it, so single targets are
            // covered along with the midpoints.
            const Vec2 centre = (first.position + second.position) / 2;
            float weight = 0;
            for (const Piece& piece : pieces) weight += Distance(piece.position, centre) < radius ? gain(piece) : 0;
            if (weight > best.Weight) best = {.Position = centre, .Weight = weight, .Prefab = best.Prefab};
        }
    }
    // Energy that would spill over costs nothing.
    if (best.Weight > 0 && currency->CurrencyInt() >= currency->MaxGold()) best.Weight += kLeastSpellWeight;
    // With full currency, a lone lantern's 0.15 has become 0.70 and passes, and that raised weight
    // also competes in `TryCards`.
    return best.Weight >= kLeastSpellWeight ? std::optional(best) : std::nullopt;
}

}  // namespace tarnex

#include "server/ai/tower_sites.h"

#include "battle/entities/entity.h"
#include "battle/match/map/ai_paths.h"
#include "battle/match/map/ai_settings.h"
#include "battle/match/stats/stat_value.h"
#include "battle/towers/aiming/aimer.h"

namespace tarnex {

namespace {

/// What each enemy that the card counters, or is countered by, changes.
constexpr float kCounterWeight = 0.15f;
/// Each tower of the same kind that already stands leaves this much of the need.
constexpr float kDuplicateShare = 0.85f;
/// Nearer than this, one blast or one crater gets both towers.
constexpr float kElbowRoom = 5;
constexpr float kBlindShare = 0.45f;
/// Below this skill, that of the first band, the computer builds no tower just in front of its own ship, where it
/// would take the shots that a newcomer sends at the ship: with nowhere else, it lights a lantern or waits.
constexpr float kSkillThatScreensItsShip = 0.35f;
/// From the ship's middle. A cannon's flat lob across the field comes down at about 23 degrees; aimed at the ship's
/// bow, 6.8 from its middle, it passes over the head of a tower whose middle stands further out than this.
constexpr float kScreenDepth = 18;
/// A tower's head is 2.4 above its middle: lower than this, it is under the shots at the ship's middle.
constexpr float kScreenBelow = 2.5f;

/// 1 on top of the piece, and 0 from `range` on or without one.
float Closeness(const Piece* piece, Vec2 site, float range = 2 * AiPathsUser::NearBuffer) {
    return piece ? 1 - Clamp01(Distance(piece->position, site) / range) : 0;
}

float CountOf(const Pieces& pieces, EntityClassification role) {
    return static_cast<float>(std::ranges::count_if(pieces, [&](const Piece& piece) { return piece.IsTurret(role); }));
}

}  // namespace

TowerSites::TowerSites(const EntityPtr& card, const Battlefield& field, Vec2 front, float skill)
    : card(card),
      field(field),
      front(front),
      skill(skill),
      tastes(card->Prefab()->GetComponent<SimpleAiTurretPlacement>()),
      shooting(card->Prefab()->GetComponent<SimpleAiShooting>()) {
    if (!shooting) return;
    const auto valueOf = [&](const Ref<Stat>& stat) { return card->BattleStats()->Get(stat)->Value(); };
    if (shooting->reachStat) {
        reach = valueOf(shooting->reachStat) + 3;
    } else if (shooting->doParabolaChecks) {
        const float speed = valueOf(card->Prefab()->GetComponent<Aimer>()->VelocityStat());
        reach = speed * speed / valueOf(shooting->projGravityStat);
    }
}

float TowerSites::Need() const {
    float need = NeedForRole();
    for (const Piece& piece : field.own) need *= piece.kind == card->UnityID() ? kDuplicateShare : 1;
    for (const CounterEntry& counter : tastes->counters) {
        if (counter.Rating == CounterRating::Neutral) continue;
        const auto count = static_cast<float>(
            std::min<std::ptrdiff_t>(std::ranges::count(field.enemy, counter.Entity, &Piece::kind), 2));
        need += count * (counter.Rating == CounterRating::GoodAgainst ? kCounterWeight : -kCounterWeight);
    }
    return need;
}

float TowerSites::NeedForRole() const {
    using enum EntityClassification;
    const float guns = CountOf(field.own, Offensive);
    switch (card->UnityID()->Classification()) {
        case Offensive: return guns < 2 ? 1.3f : 1;
        case Defensive:
            return Clamp(0.45f + 0.2f * CountOf(field.enemy, Offensive) - 0.35f * CountOf(field.own, Defensive), 0.2f,
                         1.1f);
        case Supportive: break;
    }
    return Clamp(0.45f + 0.2f * guns - 0.35f * CountOf(field.own, Supportive), 0.2f, 1.1f);
}

float TowerSites::Rate(Vec2 site) const {
    const auto nearest = [&](const Pieces& pieces, const Ref<EntityId>& kind) {
        return Nearest(pieces, site, [&](const Piece& piece) { return piece.kind == kind; });
    };
    const auto isTurret = [](const Piece& piece) { return piece.IsTurret(); };
    const Piece* neighbour = Nearest(field.own, site, isTurret);
    const float behind = neighbour ? Sign((neighbour->position.x - site.x) * field.Forward()) : 0;
    const float advance = (site.x - front.x) * field.Forward() / AiPathsUser::FrontlineMaxDistance;

    float rating = 1 + tastes->nearMyOwnShip * Closeness(nearest(field.own, tastes->shipId), site) +
                   tastes->nearMyShield * Closeness(nearest(field.own, tastes->shieldId), site) +
                   tastes->nearFrontLine * Clamp(advance, -1, 1) +
                   tastes->nearEnemyTurret * Closeness(Nearest(field.enemy, site, isTurret), site, 60) +
                   (tastes->nearFriendlyTurret + tastes->behindFriendlyTurret * behind) * Closeness(neighbour, site);

    // A tower that is built on a lantern puts it out.
    if (Closeness(nearest(field.own, tastes->lanternId), site, kElbowRoom) > 0) rating *= 0.6f;
    if (Closeness(neighbour, site, kElbowRoom) > 0) rating *= 0.85f;
    if (!Battlefield::IsClear(site, site + Vec2(field.Forward() * 7, 7))) rating *= 0.6f;
    return rating * RateFieldOfFire(site);
}

bool TowerSites::Allows(Vec2 site) const { return skill >= kSkillThatScreensItsShip || !ScreensTheShip(site); }

bool TowerSites::ScreensTheShip(Vec2 site) const {
    const Piece* ship = Nearest(field.own, site, std::mem_fn(&Piece::IsShip));
    if (!ship) return false;
    const float ahead = (site.x - ship->position.x) * field.Forward();
    return ahead > 0 && ahead < kScreenDepth && site.y > ship->position.y - kScreenBelow;
}

float TowerSites::RateFieldOfFire(Vec2 site) const {
    if (!shooting || shooting->targetFriendlies) return 1;
    float rating = kBlindShare;
    for (const Piece& piece : field.enemy) {
        if (piece.IsLantern() || !CouldHit(site, piece.position)) continue;
        if (piece.IsShip()) return 1;
        rating = 0.9f;
    }
    return rating;
}

bool TowerSites::CouldHit(Vec2 site, Vec2 target) const {
    if (Distance(site, target) > reach + 4) return false;
    return shooting->doParabolaChecks || shooting->reachStat || Battlefield::IsClear(site, target + Vec2(0, 1.5f));
}

}  // namespace tarnex

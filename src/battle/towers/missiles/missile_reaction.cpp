/*
 * Holds the shared base behaviour of missile parts: subscribing to the object's physics relay,
 * checking a hit before reacting to it, and filtering targets by tags and team. A reaction is
 * entered through TryReact, which asks the virtual IsValid and then calls React with the preview
 * state.
 */
#include "battle/towers/missiles/missile_reaction.h"

#include "battle/entities/entity_tags.h"
#include "battle/entities/movement.h"
#include "battle/entities/team.h"
#include "battle/presentation/imgui.h"
#include "battle/towers/missiles/missile_drawer.h"

namespace tarnex {

TARNEX_REGISTER(MissileComponent);
TARNEX_REGISTER(MissileReaction);
TARNEX_REGISTER(CollisionReaction);

CastHit HitAt(const Object& object) { return {.point = object.Position().XY()}; }

void MissileComponent::Describe(Type<MissileComponent>& type) { type.OptionalRef<&MissileComponent::Drawer>("Drawer"); }

bool MissileComponent::IsSimulating() const { return Drawer && Drawer->Simulating; }

template <class Base>
void Stepped<Base>::OnEnable() {
    this->template GetComponent<LocalPhysicsStep>()->OnPhysicsStep += {this, &Stepped::OnPhysicsStep};
}

template <class Base>
void Stepped<Base>::OnDisable() {
    this->template GetComponent<LocalPhysicsStep>()->OnPhysicsStep -= {this, &Stepped::OnPhysicsStep};
}

// The template bodies live in this source file, so each base used with Stepped needs a line here,
// or its users won't link.
template class Stepped<ZBBehaviour>;
template class Stepped<ZBNetworkBehaviour>;
template class Stepped<MissileComponent>;
template class Stepped<CollisionReaction>;

void MissileReaction::Describe(Type<MissileReaction>& type) {
    type.Field<&MissileReaction::skipValidityChecks>("skipValidityChecks");
}

void MissileReaction::TryReact(const CastHit& hit, bool isAoe) {
    if (skipValidityChecks || IsValid(hit)) React(hit, IsSimulating(), isAoe);
}

// The marker sits at the hit object's position, not at the hit point, so the hit must have a
// collider.
void MissileReaction::DrawMarker(const Ref<Sprite>& sprite, const CastHit& hit, Vec2 scale) {
    IMGUI::DrawSprite(sprite, hit.collider->GetObject().Position().XY(), {}, scale, Color::White(),
                      {"UI", IMGUISpriteOrder::ReactionMarker}, true);
}

void CollisionReaction::Describe(Type<CollisionReaction>& type) {
    type.Field<&CollisionReaction::teamFilter>("teamFilter")
        .Field<&CollisionReaction::inclusionTags>("inclusionTags")
        .Field<&CollisionReaction::exclusionTags>("exclusionTags")
        .ComponentRef<&CollisionReaction::team>("team");
}

bool CollisionReaction::IsValid(const CastHit& hit) {
    if (!hit.collider) return false;
    Object& target = hit.collider->GetObject();
    // Repeated hits on one object reuse the last verdict, so a change to its tags or team goes
    // unnoticed until another tagged object has been judged.
    if (lastJudged == &target) return lastResult;

    const Ref<EntityTags> tags = target.GetComponent<EntityTags>();
    if (!tags) return false;
    const Ref<TeamProxy> side = target.GetComponent<TeamProxy>();
    const auto carried = [&](const Ref<Tag>& tag) { return tags->Has(tag); };

    lastJudged = target;
    // One inclusion tag is enough and one exclusion tag rejects. An empty inclusion list therefore
    // matches nothing, while an empty exclusion list rejects nothing. With the Enemy filter, a
    // target of the missile's own team fails, as false == true.
    lastResult =
        std::ranges::any_of(inclusionTags, carried) && std::ranges::none_of(exclusionTags, carried) &&
        (!side || PassesFilter(teamFilter, team->Origin()->TeamIdentifier(), side->Origin()->TeamIdentifier()));
    return lastResult;
}

}  // namespace tarnex

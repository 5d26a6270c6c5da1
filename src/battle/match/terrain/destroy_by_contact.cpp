/*
 * At intervals on the server, looks for colliders in a box and gets rid of the objects they sit
 * on, by killing, by a networked destroy or by a local one. The box is fixed once at start, so
 * moving or scaling the object later doesn't change it.
 */
#include "battle/match/terrain/destroy_by_contact.h"

#include "battle/entities/health.h"
#include "engine/net/net_manager.h"
#include "engine/physics/physics.h"

namespace tarnex {

TARNEX_REGISTER(DestroyByContact);

void DestroyByContact::Describe(Type<DestroyByContact>& type) {
    type.Field<&DestroyByContact::checkCooldown>("checkCooldown")
        .Field<&DestroyByContact::collidableMasks>("collidableMasks");
}

void DestroyByContact::OnStart() {
    const Vec2 half = GetObject().LocalScale().XY() / 2;
    cornerA = GetObject().Position().XY() - half;
    cornerB = GetObject().Position().XY() + half;
}

void DestroyByContact::OnFrame() {
    if (!NetServer::Active() || Time::Now() <= nextUpdateInterval) return;
    nextUpdateInterval = Time::Now() + checkCooldown;

    std::array<Ref<Collider>, 5> inside;
    // There is room for five colliders, so a fuller box takes more than one check to empty.
    const int count = Physics::OverlapArea(cornerA, cornerB, collidableMasks, inside);
    for (const Ref<Collider>& collider : std::span(inside).first(count)) {
        // Health is asked for first, so a networked object that has it dies instead of just being
        // removed.
        if (const Ref<HealthProxy> health = collider->GetComponent<HealthProxy>()) {
            health->Origin()->Kill();
        } else if (collider->GetComponent<NetObject>()) {
            NetServer::Destroy(collider->GetObject());
        } else {
            Destroy(collider->GetObject());
        }
    }
}

}  // namespace tarnex

/*
 * Hides chosen parts of an entity on clients and shows them once it is revealed.
 * EntityGhostRevealer triggers this on the server some time after placement, and EntityRevealer
 * passes it on by RPC. The synced flag covers clients that join after the reveal.
 */
#include "battle/towers/building/entity_revealer.h"

#include "battle/entities/team.h"
#include "battle/towers/building/build_timer.h"
#include "engine/net/net_server.h"
#include "engine/net/networked.h"
#include "utilities/activator.h"

namespace tarnex {

TARNEX_REGISTER(EntityRevealer);
TARNEX_REGISTER(EntityGhostRevealer);

void EntityRevealer::Describe(Type<EntityRevealer>& type) {
    type.Field<&EntityRevealer::showWhenMine>("showWhenMine")
        .Field<&EntityRevealer::hiddenOnStart>("hiddenOnStart")
        .ComponentRef<&EntityRevealer::team>("team");
    Networked(type).Rpc<&EntityRevealer::RpcReveal>("RpcReveal").Synced<&EntityRevealer::revealed>();
}

void EntityRevealer::OnStart() {
    if (revealed) return Reveal();
    // The same call keeps the parts on for the server and switches them off for clients.
    Activator::SetActive(&GetObject(), hiddenOnStart, NetServer::Active());
    team->OnOwnershipSet.Add(this, [this](Ownership owner) {
        // The owner's client needn't wait for the server and reveals the parts on its own.
        if (owner == Ownership::Mine && showWhenMine) Reveal();
    });
}

void EntityRevealer::Reveal() {
    // Tests the event rather than the revealed flag, because the synced flag can already be true
    // on a client that has not switched its parts on yet.
    if (OnReveal.Fired()) return;
    if (NetServer::Active()) Send<&EntityRevealer::RpcReveal>();
    revealed = true;
    Activator::SetActive(&GetObject(), hiddenOnStart, true);
    OnReveal.Fire();
}

void EntityGhostRevealer::Describe(Type<EntityGhostRevealer>& type) {
    type.Field<&EntityGhostRevealer::delay>("delay")
        .ComponentRef<&EntityGhostRevealer::revealer>("revealer")
        .ComponentRef<&EntityGhostRevealer::builder>("builder");
}

void EntityGhostRevealer::OnStart() {
    // Only the server counts the delay. Clients get the result through the RPC.
    if (NetServer::Active()) builder->OnAfterPlaced.Add(this, [this] { StartSequence(Reveal()); });
}

Sequence EntityGhostRevealer::Reveal() {
    co_await Seconds(delay);
    revealer->Reveal();
}

}  // namespace tarnex

/*
 * Queues build orders for each team and hands them to a limited number of drones. The server
 * accepts an order, sends it to the clients and adds it to its own queue, and each peer then works
 * through its queue in OnFrame. StartBuilder takes a drone from the team's count, creates it,
 * waits for its flight and gives the slot back. Orders for a ship skip the queue, and those for a
 * Hologram wait until it has settled what is to be built.
 */
#include "battle/towers/building/entity_builders.h"

#include "battle/entities/entity_db.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/players/entity_hand_manager.h"
#include "battle/entities/team.h"
#include "battle/match/stats/stat_loader.h"
#include "battle/towers/building/hologram.h"
#include "engine/net/net_server.h"
#include "engine/net/networked.h"

namespace tarnex {

TARNEX_REGISTER(EntityBuilders);

void EntityBuilders::Describe(Type<EntityBuilders>& type) {
    type.Field<&EntityBuilders::builderPrefab>("builderPrefab")
        .Field<&EntityBuilders::numBuilders>("numBuilders")
        .ComponentRef<&EntityBuilders::stat>("stat");
    Networked(type).Rpc<&EntityBuilders::RpcCreateBuildCommand>("RpcCreateBuildCommand");
}

void EntityBuilders::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    // Both teams get their entry here, since later lookups use at(), which throws for a missing
    // key.
    for (const TeamID team : {TeamID::TeamOne, TeamID::TeamTwo}) teamBuilders[team].NumBuilders = numBuilders;
    Singletons().Register(this);
}

void EntityBuilders::CreateBuildCommand(const Ref<EntityHandManager>& hand, const Ref<Object>& entity, int handIndex,
                                        Vec2 start, Vec2 end) {
    // Captures by value, because a hologram calls it after this method has returned.
    const auto order = [=, this](const Ref<Object>& subject) {
        ReallyCreateBuildCommand({hand, subject, handIndex, start, end});
    };
    if (const auto hologram = entity->GetComponent<Hologram>()) {
        // The order is then made for the entity the event passes, which is the decoy or, with
        // nothing to copy, the hologram itself.
        hologram->OnSpawnedFakeThing += {this, order};
    } else {
        order(entity);
    }
}

void EntityBuilders::RpcCreateBuildCommand(const Ref<Object>& entity, int handIndex, Vec2 start, Vec2 end) {
    // The entity may not exist on this client, and then the order is dropped. The hand is left
    // null, as only the server uses it.
    if (entity) ReallyCreateBuildCommand({nullptr, entity, handIndex, start, end});
}

void EntityBuilders::ReallyCreateBuildCommand(const BuildCommand& command) {
    if (NetServer::Active()) {
        // The ship is placed by the server alone, and clients are sent no order for it.
        if (EntityReference::IsKind(*command.Entity, EntityDB::ShipId())) {
            StartSequence(DoInstantPlace(command));
            return;
        }
        Send<&EntityBuilders::RpcCreateBuildCommand>(command.Entity, command.HandIndex, command.Start, command.End);
    }
    const TeamID team = command.Entity->GetComponent<TeamProxy>()->Origin()->TeamIdentifier();
    teamBuilders.at(team).BuildCommands.push_back(command);
}

// Takes the command by value, since the caller's reference may be gone by the next frame.
Sequence EntityBuilders::DoInstantPlace(BuildCommand command) {
    co_await NextFrame();
    command.Hand->BuilderPlaceEntity(command.Entity, command.HandIndex);
}

void EntityBuilders::OnFrame() {
    for (auto& [team, builders] : teamBuilders) {
        // Starts at most one order per team and frame. With two drones and three orders the count
        // goes from 2 to 0, and the third order waits until a drone is back.
        if (builders.BuildCommands.empty() || !TeamHasInactiveBuilder(team)) continue;
        // A copy, because pop_front destroys the element.
        const BuildCommand command = builders.BuildCommands.front();
        builders.BuildCommands.pop_front();
        StartSequence(StartBuilder(command, team));
    }
}

Sequence EntityBuilders::StartBuilder(BuildCommand command, TeamID team) {
    --teamBuilders.at(team).NumBuilders;
    const Ref<EntityBuilder> drone = Instantiate(builderPrefab, Placement{.position = command.Start});
    // Must come before the wait below, during which the drone's OnStart reads its speed from these
    // stats.
    drone->Stats = stat;
    co_await NextFrame();
    // The drone hosts its own flight, so that a failure there can't cost the side a drone for good.
    co_await drone->StartSequence(drone->StartBuilder(command, team));
    // The drone may already have been destroyed. Its slot is given back either way.
    if (drone) Destroy(&drone->GetObject());
    ++teamBuilders.at(team).NumBuilders;
}

}  // namespace tarnex

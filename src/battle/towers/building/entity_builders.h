#pragma once

#include <deque>
#include <map>

#include "battle/entities/team_id.h"
#include "battle/towers/building/entity_builder.h"
#include "foundation/zb_network_behaviour.h"

namespace tarnex {

/// The battle's builder service: for each side a queue of orders, served in turn by a fixed number of drones. Every
/// peer flies its own drones, and only the server's place anything.
class EntityBuilders : public ZBNetworkBehaviour, public Singleton {
public:
    static void Describe(Type<EntityBuilders>& type);

    /// `start` is the owner's ship and `end` the drop point. The ship itself is placed without a drone.
    void CreateBuildCommand(const Ref<EntityHandManager>& hand, const Ref<Object>& entity, int handIndex, Vec2 start,
                            Vec2 end);
    [[nodiscard]] bool TeamHasInactiveBuilder(TeamID team) const { return teamBuilders.at(team).NumBuilders > 0; }

private:
    struct TeamBuilder {
        /// Those that are idle.
        int NumBuilders = 0;
        std::deque<BuildCommand> BuildCommands;
    };

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    void ReallyCreateBuildCommand(const BuildCommand& command);
    Sequence DoInstantPlace(BuildCommand command);
    Sequence StartBuilder(BuildCommand command, TeamID team);
    void RpcCreateBuildCommand(const Ref<Object>& entity, int handIndex, Vec2 start, Vec2 end);

    Ref<EntityBuilder> builderPrefab;
    int numBuilders = 1;
    Ref<StatLoader> stat;
    std::map<TeamID, TeamBuilder> teamBuilders;
};

}  // namespace tarnex

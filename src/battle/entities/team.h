#pragma once

#include "battle/entities/team_id.h"
#include "foundation/zb_network_behaviour.h"
#include "utilities/component_filters.h"
#include "utilities/scriptable_value.h"

namespace tarnex {

class TeamProxy;

/// The side that an object belongs to. The server sets it once, before the spawn.
class Team : public ZBNetworkBehaviour {
    using Filters = ComponentFilters<EntityDataTag>;

public:
    static void Describe(Type<Team>& type);

    [[nodiscard]] TeamID TeamIdentifier() const { return teamIdentifier; }
    void SetTeamIdentifier(TeamID value);
    /// Never on the server.
    [[nodiscard]] bool Mine() const { return owner == Ownership::Mine; }

    /// These two fail while this object's team isn't set.
    [[nodiscard]] bool TeamMatches(TeamID id) const;
    [[nodiscard]] bool TeamMatches(const Ref<TeamProxy>& proxy) const;
    /// Fails while the other's team isn't set.
    [[nodiscard]] bool TeamMatches(const Ref<Team>& other) const { return other->TeamMatches(teamIdentifier); }

    /// On clients only, once the local player's own team is known.
    OneTimeEvent<Ownership> OnOwnershipSet;
    /// On a client, after `OnOwnershipSet`.
    OneTimeEvent<TeamID> OnTeamSet;

private:
    void OnStart() override;
    void TeamHook(TeamID team) { SetTeamIdentifier(team); }
    void ResolveOwnership(TeamID localTeam);

    Ownership owner = Ownership::None;
    TeamID teamIdentifier = TeamID::None;
};

/// Lets a child object stand for its entity's `Team`.
class TeamProxy : public ComponentProxy<Team> {
    using Filters = ComponentFilters<EntityDataTag>;
};

class TeamExtensions {
public:
    /// The side as it appears on a screen that may be mirrored.
    [[nodiscard]] static TeamID CameraFlipped(TeamID team);
};

/// Leads from a participant's user object to their player object.
class PlayerReference : public ZBNetworkBehaviour {
public:
    static void Describe(Type<PlayerReference>& type);

    [[nodiscard]] const Ref<Object>& Player() const { return player; }
    void SetPlayer(const Ref<Object>& playerObject);

    OneTimeEvent<Ref<Object>> OnSetPlayer;

private:
    void OnStart() override;

    Ref<Object> player;
};

}  // namespace tarnex

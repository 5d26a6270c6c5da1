#pragma once

#include "battle/match/map/map_selector.h"

namespace tarnex {

class GameMode;
class LeagueCollection;
class PlayerEntry;

/// The server's choice of map for a standard match: any that the better player's league, or a lower one, has unlocked.
class LeagueMapSelector : public ZBNetworkBehaviour, public Singleton {
public:
    static void Describe(Type<LeagueMapSelector>& type);

    /// Server: once for each participant, the computer included. The map is chosen when all are in.
    void RegisterPlayer(const PlayerEntry& entry, const GameMode& gameMode);

private:
    void OnStart() override;
    void OnDestroy() override;

    Sequence ChooseMap(Ref<MapSelector> selector);
    [[nodiscard]] Ref<MapID> DrawMap() const;
    void ConsiderRequest(const PlayerEntry& entry, const std::string& map);

    /// For when no league has a map.
    Ref<MapID> metropolisId;
    Ref<LeagueCollection> leagues;
    Ref<GameMode> mode;
    int registrations = 0;
    int highestLeague = 0;
    std::string forceMap;
};

}  // namespace tarnex

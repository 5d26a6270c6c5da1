#pragma once

#include "foundation/zb_scriptable_object.h"

namespace tarnex {

class ContentId;
class MapID;
class Sprite;

class LeagueDefinition : public ZBScriptableObject {
public:
    static void Describe(Type<LeagueDefinition>& type);

    /// What the player reads; `Asset::Name` is the asset's.
    Ref<ContentId> Name;
    Ref<Sprite> LeagueSprite;
    std::vector<Ref<MapID>> UnlockedMaps;
};

class LeagueCollection : public ZBScriptableObject {
public:
    static void Describe(Type<LeagueCollection>& type);

    /// By the statistic "Planet".
    std::vector<Ref<LeagueDefinition>> Leagues;
};

}  // namespace tarnex

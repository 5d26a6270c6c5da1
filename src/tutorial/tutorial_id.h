#pragma once

#include <string>
#include <vector>

#include "utilities/scriptable_value.h"

namespace tarnex {

class AiDeckDefinition;
class EntityId;
class MapID;
class ScriptedAiBehaviour;

/// One battle of the campaign.
class TutorialId : public ZBScriptableObject {
public:
    static void Describe(Type<TutorialId>& type);

    /// The cards that the player fights with; when empty, their own deck.
    [[nodiscard]] const std::vector<Ref<EntityId>>& PlayerEntities() const { return towers; }
    [[nodiscard]] bool GrantsCrate() const { return grantReward && !crateName.empty() && !crateVarient.empty(); }

    Ref<MapID> Map;
    /// None when the battle's script plays the opponent.
    Ref<ScriptedAiBehaviour> AI;
    Ref<AiDeckDefinition> AIDeck;
    std::string crateName;
    std::string crateVarient;
    bool grantReward = true;
    bool DoRoundTimer = false;
    bool DoMusic = false;

private:
    std::vector<Ref<EntityId>> towers;
};

/// The campaign's battles, in order. A player's campaign level is an index into it.
class TutorialCollection : public ScriptableArray<TutorialId> {
public:
    [[nodiscard]] const std::vector<Ref<TutorialId>>& Tutorials() const { return Value(); }
    /// Fails for one that isn't listed.
    [[nodiscard]] int IndexOf(const Ref<TutorialId>& campaign) const;
};

}  // namespace tarnex

#pragma once

#include <vector>

#include "foundation/zb_scriptable_object.h"

namespace tarnex {

class EntityId;

/// The base of the assets that say how a computer opponent plays.
class ScriptedAiBehaviour : public ZBScriptableObject {};

/// The cards of a computer opponent.
class AiDeckDefinition : public ZBScriptableObject {
public:
    static void Describe(Type<AiDeckDefinition>& type);

    [[nodiscard]] const std::vector<Ref<EntityId>>& Ids() const { return ids; }

private:
    std::vector<Ref<EntityId>> ids;
};

}  // namespace tarnex

#pragma once

#include <span>

#include "foundation/zb_behaviour.h"
#include "foundation/zb_scriptable_object.h"

namespace tarnex {

class Tag : public ZBScriptableObject {};

/// Says what sort of thing a battle object is, for shots and spells that single some out.
class EntityTags : public ZBBehaviour {
public:
    static void Describe(Type<EntityTags>& type);

    [[nodiscard]] bool Has(const Ref<Tag>& tag) const;
    /// `tags` must not be empty.
    [[nodiscard]] bool HasAny(std::span<const Ref<Tag>> tags) const;

    std::vector<Ref<Tag>> Tags;
};

/// The card goes on the grid's nodes in the air instead of those on the ground.
class TagPlaceableInAir : public ZBBehaviour {};

/// Nothing can be placed over this object.
class TagPlacementBlocker : public ZBBehaviour {};

}  // namespace tarnex

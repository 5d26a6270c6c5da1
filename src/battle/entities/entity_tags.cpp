/*
 * Answers whether a battle object carries a given tag, or at least one of several, by comparing
 * them with Tag::AreEqual.
 */
#include "battle/entities/entity_tags.h"

namespace tarnex {

TARNEX_REGISTER(Tag);
TARNEX_REGISTER(EntityTags);
TARNEX_REGISTER(TagPlaceableInAir);
TARNEX_REGISTER(TagPlacementBlocker);

void EntityTags::Describe(Type<EntityTags>& type) { type.Field<&EntityTags::Tags>("Tags"); }

bool EntityTags::Has(const Ref<Tag>& tag) const {
    return std::ranges::any_of(Tags, [&](const Ref<Tag>& own) { return Tag::AreEqual(own, tag); });
}

bool EntityTags::HasAny(std::span<const Ref<Tag>> tags) const {
    // An empty list would match nothing and quietly return false.
    Assert(!tags.empty(), "Called HasAny() with tags.Length == 0.");
    return std::ranges::any_of(tags, [this](const Ref<Tag>& tag) { return Has(tag); });
}

}  // namespace tarnex

/*
 * Resolves the differently typed references of tutorial content to objects and transforms.
 * GameObjectEvaluator does the lookup, and TransformEvaluator adds checks on top of it. The two
 * getters wrap a lookup in a component; they store no result, so each call reflects the scene as
 * it is then.
 */
#include "tutorial/evaluators.h"

#include "battle/entities/entity_id.h"
#include "battle/entities/entity_manager.h"
#include "battle/entities/entity_reference.h"
#include "battle/presentation/hotbar.h"
#include "tutorial/scene/tutorial_manager.h"
#include "utilities/scene_elements.h"

namespace tarnex {

TARNEX_REGISTER(TutorialRegistryId);
TARNEX_REGISTER(EntityIDGetter);
TARNEX_REGISTER(GenericGetter);

// The first type that matches decides. A reference of a known type that leads nowhere gives none
// and isn't tried as another type.
Ref<Object> GameObjectEvaluator::Evaluate(const Ref<Managed>& obj) {
    if (const auto object = obj.As<Object>()) return object;
    if (const auto element = obj.As<SceneElementReference>()) return SceneElements::Get(element);
    if (const auto key = obj.As<TutorialRegistryId>()) {
        // Without the service, or with a key that the running tutorial never registered, the content is wrong.
        const Ref<TutorialComponent> tutorial = Singletons::MainInstance().Get<TutorialManager>()->CurrentTutorial();
        return tutorial ? tutorial->Registered(key) : nullptr;
    }
    if (const auto kind = obj.As<EntityId>()) {
        // The card of that kind in the local player's hand.
        const auto hotbar = Singletons::MainInstance().TryGet<HotbarManager>();
        const Ref<HotbarEntry> card = hotbar ? hotbar->GetFirstHotbarEntry(kind) : nullptr;
        return card ? Ref<Object>(&card->GetObject()) : nullptr;
    }
    return nullptr;
}

Ref<Object> TransformEvaluator::Evaluate(const Ref<Managed>& obj) {
    Check(obj, "obj is null");
    return GameObjectEvaluator::Evaluate(obj);
}

VTransform TransformEvaluator::VEvaluate(const Ref<Managed>& obj) {
    // A getter answers for itself, so an EntityIDGetter that finds no entity yields a default
    // transform here and never reaches the check below.
    if (const auto getter = obj.As<IVTransform>()) return getter->Value();
    const Ref<Object> object = Evaluate(obj);
    // Evaluate has already refused an empty obj, so its type can be read for the message.
    Check(object, obj->GetType().name);
    return VTransform(*object);
}

void EntityIDGetter::Describe(Type<EntityIDGetter>& type) {
    type.Field<&EntityIDGetter::id>("id").Field<&EntityIDGetter::team>("team").Field<&EntityIDGetter::ownership>(
        "ownership");
}

VTransform EntityIDGetter::Value() const {
    const Ref<Object> object = GameObject();
    return object ? VTransform(*object) : VTransform();
}

Ref<Object> EntityIDGetter::GameObject() const {
    const EntityManager::Entities& entities = Singletons().Get<EntityManager>()->AllEntities;
    for (const Ref<EntityComponents>& entity : entities) {
        // The order of AllEntities decides between several matches.
        if (EntityReference::IsKind(entity->GetObject(), id) && Owns(*entity)) return entity->GetObject();
    }
    LogError("Unable to find entity with id % on team %. There were % entities to look through.", id, team,
             entities.size());
    return nullptr;
}

// Either criterion is enough: with a team set and ownership Mine, an entity of another team still
// matches if it is the player's own. With both left at None nothing matches, nor does an entity
// without a team component.
bool EntityIDGetter::Owns(const EntityComponents& entity) const {
    if (!entity.Team) return false;
    if (team != TeamID::None && entity.Team->TeamIdentifier() == team) return true;
    return ownership != Ownership::None && entity.Team->Mine() == (ownership == Ownership::Mine);
}

void GenericGetter::Describe(Type<GenericGetter>& type) { type.Field<&GenericGetter::value>("value"); }

}  // namespace tarnex

#pragma once

#include "battle/entities/team_id.h"
#include "foundation/zb_scriptable_object.h"
#include "utilities/vtransform.h"

namespace tarnex {

class EntityComponents;
class EntityId;

/// The key of an object that a running tutorial has spawned.
class TutorialRegistryId final : public ZBScriptableObject {};

class GameObjectEvaluator {
public:
    /// The object that content means by a reference; none when there is no such thing at the moment.
    [[nodiscard]] static Ref<Object> Evaluate(const Ref<Managed>& obj);
};

/// An object is its own transform, so these differ from GameObjectEvaluator only in what they refuse.
class TransformEvaluator {
public:
    /// Throws for an empty reference.
    [[nodiscard]] static Ref<Object> Evaluate(const Ref<Managed>& obj);
    /// Also takes an IVTransform. Throws when the reference leads nowhere.
    [[nodiscard]] static VTransform VEvaluate(const Ref<Managed>& obj);
};

/// Stands for the first entity of a kind that is on `team` or has that `ownership`.
class EntityIDGetter final : public ZBBehaviour, public IVTransform, public IGameObject {
public:
    static void Describe(Type<EntityIDGetter>& type);

    /// The origin when there is none.
    [[nodiscard]] VTransform Value() const override;
    /// Logs an error when there is none.
    [[nodiscard]] Ref<Object> GameObject() const override;
    [[nodiscard]] bool Owns(const EntityComponents& entity) const;

private:
    Ref<EntityId> id;
    TeamID team = TeamID::None;
    Ownership ownership = Ownership::None;
};

/// Makes any reference a source for a VTransformModifier.
class GenericGetter final : public ZBBehaviour, public IVTransform, public IGameObject {
public:
    static void Describe(Type<GenericGetter>& type);

    [[nodiscard]] VTransform Value() const override { return TransformEvaluator::VEvaluate(value); }
    [[nodiscard]] Ref<Object> GameObject() const override { return GameObjectEvaluator::Evaluate(value); }

private:
    Ref<Managed> value;
};

}  // namespace tarnex

#pragma once

#include "battle/entities/bootstrapper.h"
#include "utilities/component_filters.h"

namespace tarnex {

class Sprite;
class SpriteObject;
class SpriteRenderer;
class Team;

/// Creates the child that the rest of an entity's looks hang from.
class Visual : public ZBBehaviour, public IBootstrappable {
    using Filters = ComponentFilters<DisplayTag>;

public:
    static void Describe(Type<Visual>& type);

    [[nodiscard]] Vec2 SpawnOffset() const { return spawnOffset; }
    void Bootstrap(Bootstrapper& boot) override;

private:
    Ref<Object> visualPrefab;
    Vec2 spawnOffset;
    Ref<BootstrapId> visualId;
};

/// Creates a sprite under another child, on clients.
class VisualSprite : public ZBBehaviour, public IBootstrappable {
public:
    static void Describe(Type<VisualSprite>& type);

    [[nodiscard]] const Ref<BootstrapId>& BootstrapID() const { return selfID; }
    void Bootstrap(Bootstrapper& boot) override;

    Ref<tarnex::SpriteObject> SpriteObject;

private:
    Ref<Object> spritePrefab;
    Ref<BootstrapId> parentID;
    Ref<BootstrapId> selfID;
    Ref<Sprite> sprite;
};

/// Finds what draws a visual, be it a sprite or a skeleton.
class SpriteWrapper : public ZBBehaviour, public IBootstrappable {
public:
    static void Describe(Type<SpriteWrapper>& type);

    void Bootstrap(Bootstrapper& boot) override;

    Ref<SpriteRenderer> Sprite;
    Ref<Object> Spine;

private:
    Ref<BootstrapId> visualId;
};

/// Mirrors children of the second side's entities, so that they face the enemy.
class FlipVisual : public ZBBehaviour {
public:
    static void Describe(Type<FlipVisual>& type);

private:
    void OnStart() override;

    std::vector<Ref<BootstrapId>> flippables;
    Ref<Bootstrapper> boot;
};

/// Dresses the skeleton of one child in another skin when the entity is not the viewer's, for an entity whose visual
/// draws both sides from the same skeleton data. A visual that sets a skin of its own wins over this one.
class AlternateVisual : public ZBBehaviour {
public:
    static void Describe(Type<AlternateVisual>& type);

    /// Whether the entity is the viewer's; true until its side is known.
    [[nodiscard]] bool Friendly() const { return friendly; }

private:
    void OnCreate() override;
    void Dress(Object& visual) const;

    Ref<BootstrapId> visualID;
    std::string alternativeSkin;
    Ref<Team> team;
    Ref<Bootstrapper> bootstrapper;
    bool friendly = true;
};

}  // namespace tarnex

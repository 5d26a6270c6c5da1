#pragma once

#include "battle/entities/team_id.h"
#include "foundation/zb_behaviour.h"
#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class LineRenderer;
class MeshRenderer;
class Sprite;
class Team;
class UiGraphic;
class UiImage;
class UiText;
class WorldSkeleton;

/// Scrolls the textures of the lines below it.
class LineOffsetAnimator : public ZBBehaviour {
public:
    static void Describe(Type<LineOffsetAnimator>& type);

private:
    void OnCreate() override;
    void OnFrame() override;

    float speed = 10;
    std::vector<Ref<LineRenderer>> lines;
    float offsetX = 0;
};

/// Plays one of its skeleton's animations now and then.
class PoisonEffect : public ZBBehaviour {
public:
    static void Describe(Type<PoisonEffect>& type);

private:
    void OnStart() override;
    Sequence Bubble();

    std::vector<std::string> animationNames;
    float minWait = 0;
    float maxWait = 0;
};

/// Scatters copies of a template around the world's origin.
class RandomTwinkleEffectSpawner : public ZBBehaviour {
public:
    static void Describe(Type<RandomTwinkleEffectSpawner>& type);

private:
    void OnCreate() override;

    Ref<Object> twinklePrefab;
    float spawnRadius = 0;
    int minTwinkles = 10;
    int maxTwinkles = 30;
};

/// Flashes a skeleton at long intervals, in a look that is drawn by lot once.
class TwinkleEffect : public ZBBehaviour {
public:
    static void Describe(Type<TwinkleEffect>& type);

private:
    void OnCreate() override;
    void OnStart() override { StartSequence(Twinkle()); }
    Sequence Twinkle();

    Ref<Object> twinkle;
    Vec2 spawnTimeExtremes{10, 30};
    std::vector<std::string> animationStates{"LONG", "MEDIUM", "SHORT"};
    std::vector<std::string> animationSkins{"ColourA", "ColourB", "ColourC"};
    Ref<WorldSkeleton> skelAnimation;
    std::string sequence;
};

/// Dims the field behind the areas of influence while a card is placed. A tutorial's wish outranks the input's.
class AOIDarkener : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<AOIDarkener>& type);

    void Darken(bool fromTutorial) { Request(true, fromTutorial); }
    void Lighten(bool fromTutorial) { Request(false, fromTutorial); }

private:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override { Singletons().Withdraw(this); }
    void Request(bool dark, bool fromTutorial);

    Color darkColor{0, 0, 0, 0.25f};
    float speed = 0;
    Ref<MeshRenderer> rend;
    bool tutorialOverride = false;
    Color targetColor;
    Color currentColor;
};

struct Colourables {
    static void Describe(Type<Colourables>& type);

    void Colour(Color color) const;

    std::vector<Ref<UiGraphic>> images;
    std::vector<Ref<UiText>> texts;
};

/// Paints the HUD's left and right in the friendly and the enemy colour.
class UIColourCoordinator : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<UIColourCoordinator>& type);

    /// With the local player's team.
    void ColorTeam(TeamID teamIdentifier);

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }

    Color friendlyColor;
    Color enemyColor;
    Ref<Sprite> friendlyStar;
    Ref<Sprite> enemyStar;
    std::vector<Ref<UiImage>> teamOneStars;
    std::vector<Ref<UiImage>> teamTwoStars;
    Colourables teamOneColourables;
    Colourables teamTwoColourables;
};

/// On the player object: has the HUD painted once the side is known.
class ColourSync : public ZBNetworkBehaviour {
public:
    static void Describe(Type<ColourSync>& type);

private:
    void OnStart() override;

    Ref<Team> team;
};

}  // namespace tarnex

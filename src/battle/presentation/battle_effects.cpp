/*
 * Small visual components for the battle: scrolling lines, skeletons that play at random times,
 * scattered twinkles, a darkening layer and the HUD's team colours. Most work alone on their own
 * objects. Two register as singletons so that others can reach them: AOIDarkener takes wishes to
 * darken or lighten and fades towards the latest one it accepts, and UIColourCoordinator paints
 * the HUD when ColourSync passes it the player's team.
 */
#include "battle/presentation/battle_effects.h"

#include "base/random.h"
#include "battle/entities/team.h"
#include "battle/entities/team_id.h"
#include "battle/presentation/camera_flip.h"
#include "engine/animation/skeleton.h"
#include "engine/animation/world_skeleton.h"
#include "engine/canvas/ui_graphic.h"
#include "engine/canvas/ui_image.h"
#include "engine/canvas/ui_text.h"
#include "engine/graphics/line_renderer.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/texture.h"
#include "engine/net/net_manager.h"

namespace tarnex {

TARNEX_REGISTER(LineOffsetAnimator);

void LineOffsetAnimator::Describe(Type<LineOffsetAnimator>& type) { type.Field<&LineOffsetAnimator::speed>("speed"); }

void LineOffsetAnimator::OnCreate() {
    ZBBehaviour::OnCreate();
    lines = GetObject().GetComponents<LineRenderer>(Reach::Children);
}

void LineOffsetAnimator::OnFrame() {
    offsetX += speed * Time::Delta();
    while (offsetX < -1) offsetX += 1;
    // One offset serves all the lines, so they scroll in step. Only x is replaced; a y offset set
    // on the material stays.
    for (const Ref<LineRenderer>& line : lines) {
        const Ref<Material> material = line->OwnMaterial();
        material->SetMainTextureOffset(material->MainTextureOffset().WithX(offsetX));
    }
}

TARNEX_REGISTER(PoisonEffect);

void PoisonEffect::Describe(Type<PoisonEffect>& type) {
    type.Field<&PoisonEffect::animationNames>("animationNames")
        .Field<&PoisonEffect::minWait>("minWait")
        .Field<&PoisonEffect::maxWait>("maxWait");
}

void PoisonEffect::OnStart() {
    // This is only for the eye, so nothing runs without a client.
    if (NetClient::Active()) StartSequence(Bubble());
}

Sequence PoisonEffect::Bubble() {
    const Ref<WorldSkeleton> skeleton = GetComponent<WorldSkeleton>();
    while (true) {
        // The wait comes first, so effects that appear together don't all play at once. The loop
        // doesn't wait for an animation to end, so each later wait counts from the start of the
        // one before.
        co_await Seconds(Random::Range(minWait, maxWait));
        skeleton->SetAnimation(Random::Pick(animationNames), false);
    }
}

TARNEX_REGISTER(RandomTwinkleEffectSpawner);

void RandomTwinkleEffectSpawner::Describe(Type<RandomTwinkleEffectSpawner>& type) {
    type.Field<&RandomTwinkleEffectSpawner::twinklePrefab>("twinklePrefab")
        .Field<&RandomTwinkleEffectSpawner::spawnRadius>("spawnRadius")
        .Field<&RandomTwinkleEffectSpawner::minTwinkles>("minTwinkles")
        .Field<&RandomTwinkleEffectSpawner::maxTwinkles>("maxTwinkles");
}

void RandomTwinkleEffectSpawner::OnCreate() {
    ZBBehaviour::OnCreate();
    // The integer range leaves out its upper end, hence the + 1: limits of 10 and 30 can give 30
    // twinkles.
    for (int left = Random::Range(minTwinkles, maxTwinkles + 1); left > 0; --left) {
        // A point from the sphere is flattened onto the plane, so twinkles lie denser towards the
        // middle than in an even spread over the disc.
        const Vec3 position = (Random::InsideUnitSphere() * spawnRadius).WithZ(0);
        Instantiate(twinklePrefab, {.parent = GetObject(), .position = position, .rotation = Quat{}});
    }
}

TARNEX_REGISTER(TwinkleEffect);

void TwinkleEffect::Describe(Type<TwinkleEffect>& type) {
    type.Field<&TwinkleEffect::twinkle>("twinkle")
        .Field<&TwinkleEffect::spawnTimeExtremes>("spawnTimeExtremes")
        .Field<&TwinkleEffect::animationStates>("animationStates")
        .Field<&TwinkleEffect::animationSkins>("animationSkins");
}

void TwinkleEffect::OnCreate() {
    ZBBehaviour::OnCreate();
    // Stays hidden until Twinkle shows it for the first flash.
    twinkle->SetActive(false);
    skelAnimation = twinkle->GetComponent<WorldSkeleton>();
    skelAnimation->Initialize(false);
    sequence = Random::Pick(animationStates);
    skelAnimation->SetSkin(Random::Pick(animationSkins));
}

Sequence TwinkleEffect::Twinkle() {
    while (true) {
        twinkle->SetActive(true);
        const std::shared_ptr<TrackEntry> flash = skelAnimation->SetAnimation(sequence, false);
        co_await Until([&] { return flash->IsComplete(); });
        twinkle->SetActive(false);
        // The pause counts from the end of a flash, with the object already hidden. The first
        // flash has no pause before it.
        co_await Seconds(Random::Range(spawnTimeExtremes.x, spawnTimeExtremes.y));
    }
}

TARNEX_REGISTER(AOIDarkener);

void AOIDarkener::Describe(Type<AOIDarkener>& type) {
    type.Field<&AOIDarkener::darkColor>("darkColor")
        .Field<&AOIDarkener::speed>("speed")
        .Field<&AOIDarkener::rend>("rend");
}

void AOIDarkener::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void AOIDarkener::Request(bool dark, bool fromTutorial) {
    // A tutorial's Darken also sets the override, and input requests are then dropped until the
    // tutorial's Lighten clears it. They are not kept for later: after that Lighten the field goes
    // clear, even if the input asked for dark in the meantime.
    if (fromTutorial) {
        tutorialOverride = dark;
    } else if (tutorialOverride) {
        return;
    }
    targetColor = dark ? darkColor : Color::Clear();
}

void AOIDarkener::OnFrame() {
    constexpr float kFaintest = 0.001f;
    // Each frame covers a share of the way that is left. At a speed of 5 and 0.02 s a frame that
    // is a tenth, so an alpha of 0.25 fades to 0.225 and then 0.2025.
    currentColor = Lerp(currentColor, targetColor, speed * Time::Delta());
    rend->SharedMaterial()->SetMainColor(currentColor);
    // The fade nears zero without quite getting there, so an alpha below the limit counts as gone
    // and the layer is switched off.
    rend->GetObject().SetActive(currentColor.a >= kFaintest);
}

void Colourables::Describe(Type<Colourables>& type) {
    type.Field<&Colourables::images>("images").Field<&Colourables::texts>("texts");
}

void Colourables::Colour(Color color) const {
    for (const Ref<UiGraphic>& image : images) image->SetColor(color);
    for (const Ref<UiText>& text : texts) text->SetColor(color);
}

TARNEX_REGISTER(UIColourCoordinator);

void UIColourCoordinator::Describe(Type<UIColourCoordinator>& type) {
    type.Field<&UIColourCoordinator::friendlyColor>("friendlyColor")
        .Field<&UIColourCoordinator::enemyColor>("enemyColor")
        .Field<&UIColourCoordinator::friendlyStar>("friendlyStar")
        .Field<&UIColourCoordinator::enemyStar>("enemyStar")
        .Field<&UIColourCoordinator::teamOneStars>("teamOneStars")
        .Field<&UIColourCoordinator::teamTwoStars>("teamTwoStars")
        .Field<&UIColourCoordinator::teamOneColourables>("teamOneColourables")
        .Field<&UIColourCoordinator::teamTwoColourables>("teamTwoColourables");
}

void UIColourCoordinator::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

void UIColourCoordinator::ColorTeam(TeamID teamIdentifier) {
    // The teamOne lists are the HUD's left side, whichever team is seen there. If the local player
    // is on team two and the flip turns that into TeamOne, the left gets the friendly star and
    // colour and the right gets the enemy's.
    const bool onLeft = TeamExtensions::CameraFlipped(teamIdentifier) == TeamID::TeamOne;
    for (const Ref<UiImage>& star : teamOneStars) star->SetSprite(onLeft ? friendlyStar : enemyStar);
    for (const Ref<UiImage>& star : teamTwoStars) star->SetSprite(onLeft ? enemyStar : friendlyStar);
    teamOneColourables.Colour(onLeft ? friendlyColor : enemyColor);
    teamTwoColourables.Colour(onLeft ? enemyColor : friendlyColor);
}

TARNEX_REGISTER(ColourSync);

void ColourSync::Describe(Type<ColourSync>& type) { type.ComponentRef<&ColourSync::team>("team"); }

void ColourSync::OnStart() {
    // The coordinator registers when it is created, so it is looked up at start. Where there is
    // none, the HUD is left unpainted.
    const auto coordinator = Singletons().TryGet<UIColourCoordinator>();
    if (!NetClient::Active() || !coordinator) return;
    // The mirroring is decided by the same event as the side, so wait for both.
    CameraFlipSetting::OnFlipSet.Add(
        this, [this, coordinator] { team->OnTeamSet += {coordinator, &UIColourCoordinator::ColorTeam}; });
}

}  // namespace tarnex

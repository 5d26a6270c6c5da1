/*
 * Builds a skeleton graphic under a parent object once the bootstrapper supplies that parent, and
 * rebuilds it when its data or skin changes. Creation and later changes share one path:
 * UpdateSkeleton assigns the data and hands over to UpdateSkin, which initialises the graphic
 * again and may start the default animation. Until the graphic exists, calls from outside only
 * fill fields that CreateGraphic reads later. A second component gives an existing graphic a
 * random starting time.
 */
#include "battle/entities/visuals/visual_spine_ui.h"

#include "base/random.h"
#include "battle/entities/child_handles.h"
#include "engine/animation/ui_skeleton.h"
#include "services/animation/spine_components.h"

namespace tarnex {

TARNEX_REGISTER(VisualSpineUI);
TARNEX_REGISTER(RandomizeSpineTrackTime);

namespace {

// The time is drawn between 0 and the track's own length, so a track of 2 seconds may begin at
// 1.3.
void SkipToRandomTime(TrackEntry& track) { track.trackTime = Random::Range(0.0f, track.length); }

}  // namespace

void VisualSpineUI::Describe(Type<VisualSpineUI>& type) {
    type.Field<&VisualSpineUI::spinePrefab>("spinePrefab")
        .Field<&VisualSpineUI::parentID>("parentID")
        .Field<&VisualSpineUI::selfID>("selfID")
        .Field<&VisualSpineUI::skeletonDataAsset>("skeletonDataAsset")
        .Field<&VisualSpineUI::unscaledTime>("unscaledTime")
        .Field<&VisualSpineUI::animationLoop>("animationLoop")
        .Field<&VisualSpineUI::defaultAnimationState>("defaultAnimationState")
        .Field<&VisualSpineUI::setSkin>("setSkin")
        .Field<&VisualSpineUI::defaultSkin>("defaultSkin")
        .Field<&VisualSpineUI::startSpineAnimation>("startSpineAnimation")
        .Field<&VisualSpineUI::raycastTarget>("raycastTarget")
        .Field<&VisualSpineUI::startColor>("startColor")
        .Field<&VisualSpineUI::randomizeTrackTime>("randomizeTrackTime")
        .Method<&VisualSpineUI::SetAnimation>("SetAnimation");
}

void VisualSpineUI::Bootstrap(Bootstrapper& boot) {
    // The callback holds the bootstrapper by reference, so the bootstrapper has to outlive the
    // wait for the parent.
    boot.Depend(parentID, {this, [this, &boot](const Ref<Object>& parent) { CreateGraphic(boot, parent); }});
}

void VisualSpineUI::CreateGraphic(Bootstrapper& boot, const Ref<Object>& parent) {
    const Ref<Object> child = Instantiate(spinePrefab, parent);
    SpineObject = child->GetComponent<SkeletonObjectUI>();
    skelAnimation = SpineObject->SkeletonChildObject;
    skelAnimation->ignoreTimeScale = unscaledTime;
    skelAnimation->raycastTarget = raycastTarget;
    // Copied before UpdateSkeleton, whose UpdateSkin call replaces defaultSkin with its own
    // argument.
    skelAnimation->initialSkin = defaultSkin;
    UpdateSkeleton();
    // Registered only after the set-up above, so whoever looks up selfID gets a graphic that
    // already has its data.
    boot.Register(selfID, child);
    // Not through SetAnimation: this component may still be waiting for its own enabling.
    if (!onEnableAnimation.empty()) skelAnimation->SetAnimation(onEnableAnimation, onEnableAnimationLoop);
}

void VisualSpineUI::SetSkeletonData(const Ref<tarnex::SkeletonData>& data) {
    skeletonDataAsset = data;
    // Without a graphic the new data just stays in the field, and CreateGraphic applies it.
    if (skelAnimation) UpdateSkeleton();
}

void VisualSpineUI::UpdateSkeleton() {
    skelAnimation->skeletonData = skeletonDataAsset;
    skelAnimation->Initialize(true);
    // The colouring component is optional; a prefab without one ignores startColor.
    if (const auto colouring = skelAnimation->GetComponent<SpineColouring>()) colouring->color = startColor;
    UpdateSkin();
}

void VisualSpineUI::UpdateSkin(const std::string& skinName) {
    defaultSkin = skinName;
    if (!skelAnimation) return;
    // A skin the skeleton lacks leaves initialSkin as it was, though defaultSkin has already taken
    // the new name.
    if (setSkin && skelAnimation->HasSkin(skinName)) skelAnimation->initialSkin = skinName;
    skelAnimation->Initialize(true);

    if (!startSpineAnimation || !skelAnimation->HasAnimation(defaultAnimationState)) return;
    const auto track = skelAnimation->SetAnimation(defaultAnimationState, animationLoop);
    if (randomizeTrackTime) SkipToRandomTime(*track);
}

void VisualSpineUI::SetAnimation(const std::string& anim, bool loop) {
    if (IsActiveAndEnabled() && skelAnimation) {
        skelAnimation->SetAnimation(anim, loop);
    } else {
        // There is room for one request, so a later call replaces an earlier one.
        onEnableAnimation = anim;
        onEnableAnimationLoop = loop;
    }
}

void RandomizeSpineTrackTime::Describe(Type<RandomizeSpineTrackTime>& type) {
    type.Field<&RandomizeSpineTrackTime::skeletonGraphic>("skeletonGraphic")
        .Field<&RandomizeSpineTrackTime::animationName>("animationName")
        .Field<&RandomizeSpineTrackTime::animationLoop>("animationLoop");
}

void RandomizeSpineTrackTime::OnEnable() {
    skeletonGraphic->Initialize(false);
    // This runs on each enabling, so a graphic that is switched off and on again gets a new random
    // time.
    SkipToRandomTime(*skeletonGraphic->SetAnimation(animationName, animationLoop));
}

}  // namespace tarnex

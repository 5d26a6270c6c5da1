/*
 * Applies one skin to the skeletons of the VisualSpine components on its object. With
 * setBasedOnTeam, the ownership event chooses the friendly or enemy skin, stores it in
 * specificSkin and calls SetSkin. Otherwise SetSkin runs at start with the configured name.
 */
#include "battle/entities/visuals/spine_skin_setter.h"

#include "battle/entities/visuals/visual_spine.h"
#include "engine/animation/world_skeleton.h"

namespace tarnex {

TARNEX_REGISTER(SpineSkinSetter);

void SpineSkinSetter::Describe(Type<SpineSkinSetter>& type) {
    type.OptionalRef<&SpineSkinSetter::teamProxy>("teamProxy")
        .Field<&SpineSkinSetter::setBasedOnTeam>("setBasedOnTeam")
        .Field<&SpineSkinSetter::friendlySkin>("friendlySkin")
        .Field<&SpineSkinSetter::enemySkin>("enemySkin")
        .Field<&SpineSkinSetter::specificSkin>("specificSkin")
        .Method<&SpineSkinSetter::SetSkin>("SetSkin");
}

void SpineSkinSetter::OnCreate() {
    ZBNetworkBehaviour::OnCreate();
    visualSpines = GetObject().GetComponents<VisualSpine>();
}

void SpineSkinSetter::OnStart() {
    if (!setBasedOnTeam) return SetSkin();
    // Without a proxy, the object has to carry the Team itself.
    const Ref<Team> team = teamProxy ? teamProxy->Origin() : GetComponent<Team>();
    team->OnOwnershipSet += {this, &SpineSkinSetter::OnOwnershipSet};
}

void SpineSkinSetter::OnOwnershipSet(Ownership ownership) {
    // Overwrites the configured name, so later calls to SetSkin repeat the skin of the side.
    specificSkin = ownership == Ownership::Mine ? friendlySkin : enemySkin;
    SetSkin();
}

void SpineSkinSetter::SetSkin() {
    for (const Ref<VisualSpine>& visual : visualSpines) {
        const Ref<WorldSkeleton>& skeleton = visual->SkelAnimation();
        // A VisualSpine has no skeleton until its side is known, so one that isn't dressed yet is
        // passed over.
        if (!skeleton) continue;
        skeleton->HasSkin(specificSkin) ? skeleton->SetSkin(specificSkin) : skeleton->SetDefaultSkin();
    }
}

}  // namespace tarnex

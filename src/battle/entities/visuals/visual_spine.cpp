/*
 * Creates the skeleton children of an entity and dresses them, and fills the parts of the
 * placement ghost. VisualSpine waits twice: for its parent to be registered before it creates the
 * child, and for ownership before it picks skeleton data, since colour depends on the side. Dress
 * then builds the skeleton and starts its animation. VisualGhost gets its look from its caller
 * instead, and can be emptied and filled again.
 */
#include "battle/entities/visuals/visual_spine.h"

#include "battle/entities/child_handles.h"
#include "battle/entities/entity_reference.h"
#include "battle/entities/players/local_player.h"
#include "battle/presentation/skin_sync.h"
#include "engine/animation/world_skeleton.h"

namespace tarnex {

TARNEX_REGISTER(VisualSpine);
TARNEX_REGISTER(VisualSpinePlacementOverride);
TARNEX_REGISTER(VisualGhost);

namespace {

// Different skeleton data may hold different skins, so a name that this data lacks falls back to
// the default skin.
void SetSkinOrDefault(Skeleton& skeleton, const std::string& skin) {
    skeleton.HasSkin(skin) ? skeleton.SetSkin(skin) : skeleton.SetDefaultSkin();
}

}  // namespace

void VisualSpine::Describe(Type<VisualSpine>& type) {
    type.Field<&VisualSpine::spinePrefab>("spinePrefab")
        .Field<&VisualSpine::parentID>("parentID")
        .Field<&VisualSpine::selfID>("selfID")
        .Field<&VisualSpine::blueSkeletonDataAsset>("blueSkeletonDataAsset")
        .Field<&VisualSpine::redSkeletonDataAsset>("redSkeletonDataAsset")
        .Field<&VisualSpine::ignoreTimeScale>("ignoreTimeScale")
        .Field<&VisualSpine::animationLoop>("animationLoop")
        .Field<&VisualSpine::defaultAnimationState>("defaultAnimationState")
        .Field<&VisualSpine::setSkin>("setSkin")
        .Field<&VisualSpine::defaultSkin>("defaultSkin")
        .Field<&VisualSpine::startSpineAnimation>("startSpineAnimation")
        .Field<&VisualSpine::sortingOrder>("sortingOrder")
        .Field<&VisualSpine::flipY>("flipY");
}

void VisualSpine::Bootstrap(Bootstrapper& boot) {
    boot.Depend(parentID, {this, [this, &boot](const Ref<Object>& parent) {
                               const Ref<Object> child = Instantiate(spinePrefab, parent);
                               if (flipY) child->SetLocalScale({1, -1, 1});
                               // Done on the server as well, so components there that depend on
                               // selfID still get their parent object. Dressing is left to the
                               // clients.
                               boot.Register(selfID, child);
                               if (NetServer::Active()) return;
                               const auto team = GetComponent<TeamProxy>()->Origin();
                               // The lambda keeps the child for the time when ownership arrives,
                               // and a further ownership event dresses the same child again.
                               team->OnOwnershipSet.Add(this, [this, child](Ownership owner) { Dress(*child, owner); });
                           }});
}

// A skin from SkinSync comes first, and needs an entity reference, the service and an entry for
// this team, unit and colour. If one of these is missing, the entity's own assets decide. Blue
// stands for the viewer's side, not for a fixed team: the same tower is blue for its owner and red
// for the opponent.
Ref<SkeletonData> VisualSpine::ChooseSkeleton(Ownership owner) const {
    const auto reference = GetComponent<EntityReference>();
    const auto skins = Singletons().TryGet<SkinSync>();
    if (reference && skins) {
        const TeamID team = GetComponent<TeamProxy>()->Origin()->TeamIdentifier();
        if (const auto skin = skins->GetSkin(team, reference->UnityID(), SkinSync::ColorFromOwner(owner))) {
            return skins->GetHeadOrBodyFromBootstrapId(*skin, selfID);
        }
    }
    return owner == Ownership::Mine ? blueSkeletonDataAsset : redSkeletonDataAsset;
}

void VisualSpine::Dress(Object& child, Ownership owner) {
    SpineObject = child.GetComponent<SkeletonObject>();
    skelAnimation = SpineObject->SkeletonChildObject;
    skelAnimation->skeletonData = ChooseSkeleton(owner);
    // Rebuilds the skeleton from the data just chosen, which discards an earlier skin and
    // animation; both are therefore set further down.
    skelAnimation->Initialize(true);
    skelAnimation->ignoreTimeScale = ignoreTimeScale;
    skelAnimation->GetComponent<SortingGroup>()->SetSortingOrder(sortingOrder);
    // Stops here if the build gave no usable skeleton, before the skin and the animation are
    // applied to it.
    Assert(skelAnimation->IsValid(), "skelAnimation.AnimationState was null on a non-server.");

    if (setSkin) SetSkinOrDefault(*skelAnimation, defaultSkin);
    // With the flag off or the name empty, no animation is started here, which leaves that to
    // other components such as a sequencer.
    if (startSpineAnimation && !defaultAnimationState.empty())
        skelAnimation->SetAnimation(defaultAnimationState, animationLoop);
}

void VisualSpinePlacementOverride::Describe(Type<VisualSpinePlacementOverride>& type) {
    using Self = VisualSpinePlacementOverride;
    type.Field<&Self::selfId>("selfId")
        .Field<&Self::skeletonData>("skeletonData")
        .Field<&Self::defaultAnimationState>("defaultAnimationState")
        .Field<&Self::skin>("skin")
        .Field<&Self::setSkin>("setSkin")
        .Field<&Self::animationLoop>("animationLoop");
}

void VisualGhost::RegisterSkeleton(const Ref<SkeletonData>& dataAsset, const std::string& animation, bool loop,
                                   const std::string& specificSkin) {
    const auto skeleton = GetComponent<WorldSkeleton>();
    skeleton->skeletonData = dataAsset;
    skeleton->Initialize(true);
    // A name that the data lacks is skipped, and the ghost still gets its skin and facing.
    if (skeleton->HasAnimation(animation)) skeleton->SetAnimation(animation, loop);
    SetSkinOrDefault(*skeleton, specificSkin);
    // The local player's team decides, so for TeamTwo the ghost faces the way FlipVisual turns
    // that side's children.
    skeleton->flipX = Singletons().Get<LocalPlayer>()->GetComponent<Team>()->TeamIdentifier() == TeamID::TeamTwo;
}

void VisualGhost::RemoveSkeleton() {
    const auto skeleton = GetComponent<WorldSkeleton>();
    // Rebuilding without data clears the part from view, while the component stays in place for
    // the next RegisterSkeleton.
    skeleton->skeletonData = nullptr;
    skeleton->Initialize(true);
}

}  // namespace tarnex

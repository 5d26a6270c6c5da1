/*
 * Registers the catalog item's fields under their names and dresses a skeleton with the item's
 * look.
 */
#include "metagame/playfab_item.h"

#include "engine/animation/skeleton.h"
#include "engine/graphics/texture.h"
#include "localization/localization_ids.h"

namespace tarnex {

TARNEX_REGISTER(PlayfabItem);
TARNEX_REGISTER(PlayfabItemList);

void PlayfabItem::Describe(Type<PlayfabItem>& type) {
    type.Field<&PlayfabItem::nameContent>("nameContent")
        .Field<&PlayfabItem::sprite>("sprite")
        .Field<&PlayfabItem::highlightSprite>("highlightSprite")
        .Field<&PlayfabItem::skeletonDataAsset>("skeletonDataAsset")
        .Field<&PlayfabItem::setSkin>("setSkin")
        .Field<&PlayfabItem::skin>("skin")
        .Field<&PlayfabItem::backgroundSkeletonDataAsset>("backgroundSkeletonDataAsset")
        .Field<&PlayfabItem::backgroundSkin>("backgroundSkin")
        .Field<&PlayfabItem::setAnimation>("setAnimation")
        .Field<&PlayfabItem::animation>("animation")
        .Field<&PlayfabItem::loopAnimation>("loopAnimation")
        .Field<&PlayfabItem::iconVerticalOffset>("iconVerticalOffset")
        .Field<&PlayfabItem::CrateLandEventId>("CrateLandEventId")
        .Field<&PlayfabItem::CrateOpenEventId>("CrateOpenEventId");
}

// The order matters: the skeleton is initialized from the data just assigned, and the skin and
// animation are then set on the result. Without setSkin or setAnimation the stored names are
// ignored, so their "default" values have no effect, and the icon keeps what Initialize gave it.
void PlayfabItem::ApplyTo(Skeleton& icon) const {
    icon.skeletonData = skeletonDataAsset;
    icon.Initialize(true);
    if (setSkin) icon.SetSkin(skin);
    if (setAnimation) icon.SetAnimation(animation, loopAnimation);
}

}  // namespace tarnex

#pragma once

#include "utilities/scriptable_value.h"

namespace tarnex {

class ContentId;
class Skeleton;
class SkeletonData;
class Sprite;

/// How a catalog item looks and sounds. The asset's name is the item's id.
class PlayfabItem : public ZBScriptableObject {
public:
    static void Describe(Type<PlayfabItem>& type);

    [[nodiscard]] const Ref<ContentId>& NameContent() const { return nameContent; }
    [[nodiscard]] const Ref<tarnex::Sprite>& Sprite() const { return sprite; }
    /// For a crate in a slot that is ready to open.
    [[nodiscard]] const Ref<tarnex::Sprite>& HighlightSprite() const { return highlightSprite; }
    [[nodiscard]] const Ref<SkeletonData>& SkeletonDataAsset() const { return skeletonDataAsset; }
    [[nodiscard]] bool SetSkin() const { return setSkin; }
    [[nodiscard]] const std::string& Skin() const { return skin; }
    /// Behind the crate while it is opened.
    [[nodiscard]] const Ref<SkeletonData>& BackgroundSkeletonDataAsset() const { return backgroundSkeletonDataAsset; }
    [[nodiscard]] const std::string& BackgroundSkin() const { return backgroundSkin; }
    [[nodiscard]] bool SetAnimation() const { return setAnimation; }
    [[nodiscard]] const std::string& Animation() const { return animation; }
    [[nodiscard]] bool LoopAnimation() const { return loopAnimation; }
    /// On a shop card.
    [[nodiscard]] float IconVerticalOffset() const { return iconVerticalOffset; }

    /// Makes a skeleton this item's animated icon.
    void ApplyTo(Skeleton& icon) const;

    std::string CrateLandEventId;
    std::string CrateOpenEventId;

private:
    Ref<ContentId> nameContent;
    Ref<tarnex::Sprite> sprite;
    Ref<tarnex::Sprite> highlightSprite;
    Ref<SkeletonData> skeletonDataAsset;
    bool setSkin = false;
    std::string skin = "default";
    Ref<SkeletonData> backgroundSkeletonDataAsset;
    std::string backgroundSkin = "default";
    bool setAnimation = false;
    std::string animation = "default";
    bool loopAnimation = true;
    float iconVerticalOffset = 0;
};

class PlayfabItemList : public ScriptableArray<PlayfabItem> {};

}  // namespace tarnex

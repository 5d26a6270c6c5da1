#pragma once

#include "metagame/skins/skin_manager.h"

namespace tarnex {

class RarityFrameMapping;
class UiButton;
class UiImage;
class UiSkeleton;

/// One skin's card.
class SkinEntry final : public ZBBehaviour {
public:
    static void Describe(Type<SkinEntry>& type);

    void Setup(const Ref<tarnex::SkinDefinition>& skin);

    Ref<UiImage> Image;
    Ref<UiImage> Frame;
    Ref<UiButton> Button;
    /// Shown while this is the chosen skin.
    Ref<Object> SelectedRoot;
    Ref<RarityFrameMapping> FrameMappings;
    Ref<tarnex::SkinDefinition> SkinDefinition;
};

/// Lists the skins that the player owns, beside a preview of the ship.
class SkinUI final : public ZBBehaviour {
public:
    static void Describe(Type<SkinUI>& type);

    /// Only shows it; a click on its card also makes it the player's.
    void SelectSkin(const Ref<SkinDefinition>& skin);
    void SpawnEntry(const Ref<SkinDefinition>& skin);

private:
    void OnEnable() override;

    Ref<UiSkeleton> shipSpine;
    Ref<SkinEntry> skinCardPrefab;
    Ref<Object> cardParent;
    Ref<SkinDefinition> defaultSkin;
    Ref<AllSkins> skins;
    Ref<SkinManager> skinManager;
    std::vector<Ref<SkinEntry>> skinEntries;
};

}  // namespace tarnex

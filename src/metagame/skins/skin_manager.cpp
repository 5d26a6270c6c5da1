/*
 * Looks up skins by name and loads their head and body skeletons on demand. A name is resolved
 * through the AllSkins asset, then turned with the colour into a path that serves both as the
 * asset folder and as the cache key. Loaded skins are shared between callers until they are
 * unloaded, one at a time or all together when an UnloadSkins component is created.
 */
#include "metagame/skins/skin_manager.h"

#include "battle/entities/entity_id.h"
#include "engine/animation/skeleton_data.h"
#include "engine/graphics/texture.h"
#include "localization/localization_ids.h"
#include "metagame_rules/model/player.h"
#include "utilities/collections.h"

namespace tarnex {

TARNEX_REGISTER(SkinDefinition);
TARNEX_REGISTER(AllSkins);
TARNEX_REGISTER(SkinManager);
TARNEX_REGISTER(UnloadSkins);

void SkinDefinition::Describe(Type<SkinDefinition>& type) {
    type.Field<&SkinDefinition::TitleId>("TitleId")
        .Field<&SkinDefinition::EntityId>("EntityId")
        .Field<&SkinDefinition::ActionShot>("ActionShot")
        .Field<&SkinDefinition::IsDefaultSkin>("IsDefaultSkin");
}

void AllSkins::Describe(Type<AllSkins>& type) {
    type.Field<&AllSkins::DefaultSkin>("DefaultSkin").Field<&AllSkins::Skins>("Skins");
}

Ref<SkinDefinition> AllSkins::GetSkinByName(std::string_view name) const {
    const Ref<SkinDefinition> skin = ZBFirst(Skins, &SkinDefinition::Id, name);
    return skin ? skin : DefaultSkin;
}

Ref<SkinDefinition> AllSkins::GetSkinDefinitionForPlayer(const TarnexMetagame::Player& player) const {
    return GetSkinByName(player.UserReadOnlyData.ShipSkin.Value.Get());
}

void SkinManager::Describe(Type<SkinManager>& type) { type.Field<&SkinManager::allSkins>("allSkins"); }

void SkinManager::OnCreate() {
    ZBBehaviour::OnCreate();
    Singletons().Register(this);
}

// The inventory alone decides. IsDefaultSkin isn't looked at, so a default skin without an item
// counts as not owned.
bool SkinManager::PlayerHasSkin(const TarnexMetagame::Player& player, const Ref<SkinDefinition>& skin) {
    return player.FindItem(skin->Id()) != nullptr;
}

// An entity named Tower with a skin named Ice in blue gives TowerSkins/Tower/Ice/Blue. The assets
// must be laid out to match.
std::string SkinManager::GetPathForSkin(const Ref<SkinDefinition>& skin, SkinColor color) {
    Assert(skin, "defn null");
    return LogFormatter::Format("TowerSkins/%/%/%", skin->EntityId->Name(), skin->Id(), color);
}

// The entity is only checked for null, as the path uses the skin's own EntityId. An unknown name
// resolves to the default skin and shares its cache entry.
std::shared_ptr<LoadedSkin> SkinManager::GetLoadedSkin(const Ref<EntityId>& entity, std::string_view skinName,
                                                       SkinColor color) {
    if (!entity) {
        LogError("Null entity passed to GetOrLoadSkin()");
        return nullptr;
    }
    const std::string path = GetPathForSkin(GetSkinDefinition(skinName), color);
    // This is a reference into the map, so the assignment below also fills the cache.
    std::shared_ptr<LoadedSkin>& skin = loadedSkins[path];
    if (!skin) {
        skin = std::make_shared<LoadedSkin>(Assets::Load<SkeletonData>(path + "/Head_SkeletonData"),
                                            Assets::Load<SkeletonData>(path + "/Body_SkeletonData"), path);
    }
    return skin;
}

// Clearing the skeletons affects everyone who shares this skin. The pointer is taken by value,
// which keeps the skin and its Path alive while the map drops its entry. It must not be null.
void SkinManager::UnloadSkin(std::shared_ptr<LoadedSkin> skin) {
    skin->Head = skin->Body = nullptr;
    loadedSkins.Remove(skin->Path);
}

void UnloadSkins::OnCreate() {
    ZBBehaviour::OnCreate();
    // This empties the cache only: a skin that is still held elsewhere keeps its skeletons, unlike
    // after UnloadSkin.
    Singletons().Get<SkinManager>()->UnloadAllSkins();
}

}  // namespace tarnex

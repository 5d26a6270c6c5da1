#pragma once

#include "base/ordered_map.h"
#include "foundation/zb_behaviour.h"
#include "foundation/zb_scriptable_object.h"

namespace tarnex {

namespace TarnexMetagame {
class Player;
}

class ContentId;
class EntityId;
class SkeletonData;
class Sprite;

/// Another look for one kind of entity. A player owns it through an inventory item of the same name.
class SkinDefinition final : public ZBScriptableObject {
public:
    static void Describe(Type<SkinDefinition>& type);

    [[nodiscard]] const std::string& Id() const { return Name(); }

    Ref<ContentId> TitleId;
    Ref<tarnex::EntityId> EntityId;
    /// The picture on its card.
    Ref<Sprite> ActionShot;
    bool IsDefaultSkin = false;
};

class AllSkins final : public ZBScriptableObject {
public:
    static void Describe(Type<AllSkins>& type);

    /// The default skin for an unknown name.
    [[nodiscard]] Ref<SkinDefinition> GetSkinByName(std::string_view name) const;
    [[nodiscard]] Ref<SkinDefinition> GetSkinDefinitionForPlayer(const TarnexMetagame::Player& player) const;

    Ref<SkinDefinition> DefaultSkin;
    std::vector<Ref<SkinDefinition>> Skins;
};

enum class SkinColor { Blue, Red };
TARNEX_ENUM(SkinColor, Blue, Red);

struct LoadedSkin {
    Ref<SkeletonData> Head;
    Ref<SkeletonData> Body;
    std::string Path;
};

/// Finds skins, and their skeletons in either side's colour.
class SkinManager final : public ZBBehaviour, public Singleton {
public:
    static void Describe(Type<SkinManager>& type);

    [[nodiscard]] static bool PlayerHasSkin(const TarnexMetagame::Player& player, const Ref<SkinDefinition>& skin);
    [[nodiscard]] static std::string GetPathForSkin(const Ref<SkinDefinition>& skin, SkinColor color);

    [[nodiscard]] const Ref<tarnex::AllSkins>& AllSkins() const { return allSkins; }
    [[nodiscard]] Ref<SkinDefinition> GetSkinDefinition(std::string_view skinName) const {
        return allSkins->GetSkinByName(skinName);
    }
    [[nodiscard]] Ref<SkinDefinition> GetSkinDefinitionForPlayer(const TarnexMetagame::Player& player) const {
        return allSkins->GetSkinDefinitionForPlayer(player);
    }

    /// Null without an entity. A skeleton that the skin lacks is none.
    std::shared_ptr<LoadedSkin> GetLoadedSkin(const Ref<EntityId>& entity, std::string_view skinName, SkinColor color);
    void UnloadSkin(std::shared_ptr<LoadedSkin> skin);
    void UnloadAllSkins() { loadedSkins.Clear(); }

private:
    void OnCreate() override;
    void OnDestroy() override { Singletons().Withdraw(this); }

    Ref<tarnex::AllSkins> allSkins;
    OrderedMap<std::string, std::shared_ptr<LoadedSkin>> loadedSkins;
};

/// Lets go of every loaded skin when its scene starts.
class UnloadSkins final : public ZBBehaviour {
private:
    void OnCreate() override;
};

}  // namespace tarnex

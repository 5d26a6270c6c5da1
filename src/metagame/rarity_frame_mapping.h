#pragma once

#include "foundation/zb_scriptable_object.h"
#include "metagame_rules/model/entity_definition.h"

namespace tarnex {

namespace TarnexMetagame {
TARNEX_ENUM(EntityRarityDefinition, Undefined, Common, Rare, Epic, Skin);
}

class ContentId;
class Sprite;

struct FrameMapping {
    static void Describe(Type<FrameMapping>& type);

    Ref<ContentId> label;
    TarnexMetagame::EntityRarityDefinition RarityDefinition = TarnexMetagame::EntityRarityDefinition::Common;
    /// The backing of a card that shows its cost, and of one that doesn't.
    Ref<Sprite> ActiveSprite;
    Ref<Sprite> ActiveSpriteNoCost;
    Ref<Sprite> PureFrame;
    Color labelColor;
    Color levelColor;
    /// Among the sprites that a text can show inline.
    int inlineIconIndex = 0;
    std::string AudioOnCardRecieved;
};

/// How the cards of each rarity look and sound.
class RarityFrameMapping : public ZBScriptableObject {
public:
    using Rarity = TarnexMetagame::EntityRarityDefinition;

    static void Describe(Type<RarityFrameMapping>& type);

    /// Null, with a log line, for a rarity without an entry. The shortcuts below throw for one.
    [[nodiscard]] const FrameMapping* GetMapping(Rarity rarity) const;
    [[nodiscard]] const Ref<Sprite>& GetFrame(Rarity rarity) const { return Require(rarity).ActiveSprite; }
    [[nodiscard]] const Ref<Sprite>& GetFrameNoCost(Rarity rarity) const { return Require(rarity).ActiveSpriteNoCost; }
    [[nodiscard]] const Ref<Sprite>& GetPureFrame(Rarity rarity) const { return Require(rarity).PureFrame; }
    [[nodiscard]] Color GetColor(Rarity rarity) const { return Require(rarity).labelColor; }
    [[nodiscard]] Color GetLevelColor(Rarity rarity) const { return Require(rarity).levelColor; }
    [[nodiscard]] const std::string& GetCardAudioOnRecieved(Rarity rarity) const {
        return Require(rarity).AudioOnCardRecieved;
    }

    std::vector<FrameMapping> Frames;

private:
    [[nodiscard]] const FrameMapping& Require(Rarity rarity) const;
};

}  // namespace tarnex

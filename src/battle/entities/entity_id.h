#pragma once

#include "events/serializable_event.h"
#include "foundation/zb_scriptable_object.h"

namespace tarnex {

class ContentId;
class Sprite;
class Stat;

enum class EntityClassification { Defensive, Offensive, Supportive };
TARNEX_ENUM(EntityClassification, Defensive, Offensive, Supportive);

/// One row of a card's details.
struct DisplayStatEntry {
    static void Describe(Type<DisplayStatEntry>& type);

    /// The override, else the stat's own icon, else the game's default.
    [[nodiscard]] Ref<Sprite> Icon() const;

    Ref<tarnex::Stat> Stat;
    Ref<ContentId> NameForStat;
    Ref<Sprite> statIconOverride;
};

/// A kind of card, named like "basic-turret-building". All of them are in content/assets/Data/Towers.
class EntityId : public ZBScriptableObject {
public:
    static void Describe(Type<EntityId>& type);

    [[nodiscard]] const std::string& Id() const { return Name(); }
    [[nodiscard]] EntityClassification Classification() const { return classification; }
    [[nodiscard]] const Ref<Sprite>& Icon() const { return cardIcon; }
    /// The card in the opponent's colours; a kind that is never shown as the opponent's may have none.
    [[nodiscard]] const Ref<Sprite>& OpponentIcon() const { return opponentCardIcon ? opponentCardIcon : cardIcon; }
    [[nodiscard]] const Ref<ContentId>& Range() const { return range; }
    [[nodiscard]] const Ref<ContentId>& ArtifactType() const { return artifactType; }
    [[nodiscard]] const Ref<ContentId>& PlayfabId() const { return playfabId; }
    [[nodiscard]] const std::vector<DisplayStatEntry>& StatsToDisplay() const { return statsToDisplay; }
    [[nodiscard]] const DisplayStatEntry& QuickStat1() const { return QuickStat(quickStat1, 1); }
    [[nodiscard]] const DisplayStatEntry& QuickStat2() const { return QuickStat(quickStat2, 2); }

private:
    void OnValidate() override;
    [[nodiscard]] const DisplayStatEntry& QuickStat(const Ref<Stat>& stat, int number) const;

    EntityClassification classification = EntityClassification::Defensive;
    Ref<Sprite> cardIcon;
    Ref<Sprite> opponentCardIcon;
    Ref<ContentId> range;
    Ref<ContentId> artifactType;
    Ref<Stat> quickStat1;
    Ref<Stat> quickStat2;
    Ref<ContentId> playfabId;
    std::vector<DisplayStatEntry> statsToDisplay;
};
using EntityIdBoolEvent = SerializableEvent<Ref<EntityId>, bool>;
using EngineEvent_EntityId = WiredEvent<Ref<EntityId>>;

}  // namespace tarnex

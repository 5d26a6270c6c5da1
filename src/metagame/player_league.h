#pragma once

#include <climits>
#include <optional>

#include "battle/entities/entity_fwd.h"
#include "foundation/zb_behaviour.h"
#include "metagame/league_definition.h"
#include "metagame_rules/model/crate_definition.h"
#include "metagame_rules/model/entity_definition.h"

namespace tarnex {

class EntityDB;
class PlayfabItem;
class PlayfabItemList;

/// What every variant of one kind of crate is sure to hold.
struct CrateDisplayMetadata {
    Ref<PlayfabItem> Item;
    /// Has every rarity.
    std::map<TarnexMetagame::EntityRarityDefinition, int> MinCounts;
    int GoldMin = INT_MAX;
    int GoldMax = 0;
    int GemsMin = INT_MAX;
    int GemsMax = 0;
};

/// By crate type.
using CrateMetaMap = OrderedMap<std::string, CrateDisplayMetadata>;

struct LeagueUserData {
    Ref<LeagueDefinition> Definition;
    int TrophyRequirement = 0;
    int Index = 0;
    CrateMetaMap CrateMetas;
    std::vector<EntityPtr> UnlockedEntities;
};

/// The leagues with their crates and cards, as they stand when the menu opens. Its records live as long as it does.
class PlayerLeague : public ZBBehaviour, public Singleton {
public:
    using Crates = std::vector<const TarnexMetagame::CrateDefinition*>;

    static void Describe(Type<PlayerLeague>& type);

    [[nodiscard]] const std::vector<LeagueUserData>& Leagues() const { return leagues; }
    [[nodiscard]] const LeagueUserData& CurrentLeague() const { return At(leagues, planetIndex); }
    [[nodiscard]] const CrateMetaMap& AllCrateMetas() const { return allCrateMetas; }
    /// What a crate will give when it is opened: a crate that was won holds the variant it was won with, whatever
    /// league the player has reached since; one without a variant, as bought or about to be won, is one of the player's
    /// league. Empty when no crate of the type can be shown.
    [[nodiscard]] std::optional<CrateDisplayMetadata> ContentsOf(const std::string& type,
                                                                 const std::string& variant = {}) const;

    [[nodiscard]] CrateMetaMap GenerateMetas(const Crates& crates) const;
    [[nodiscard]] std::vector<EntityPtr> GetUnlockedEntities(int index) const;
    /// Null when no league unlocks it.
    [[nodiscard]] const LeagueUserData* GetFirstLeagueForUnit(const Entity& entity) const;
    [[nodiscard]] static int GetMinLootCount(const TarnexMetagame::CrateDefinition& crate, std::string_view lootType);

private:
    using RarityCounts = decltype(CrateDisplayMetadata::MinCounts);

    void OnCreate() override;
    void OnDestroy() override;
    [[nodiscard]] RarityCounts CountCards(const TarnexMetagame::CrateDefinition& crate) const;

    Ref<EntityDB> entityDb;
    Ref<LeagueCollection> leagueCollection;
    Ref<PlayfabItemList> playFabItems;
    CrateMetaMap allCrateMetas;
    std::vector<LeagueUserData> leagues;
    int planetIndex = 0;
};

}  // namespace tarnex

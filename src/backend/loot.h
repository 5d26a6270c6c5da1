#pragma once

#include <set>

#include "backend/content.h"
#include "base/random.h"
#include "metagame_rules/model/player.h"

namespace tarnex::backend {

/// Turns crates and loot tables into grants for a player of one league.
class LootRoller {
public:
    LootRoller(const BackendContent& content, int league, RandomSource& random)
        : content(content), league(league), random(random) {}

    /// Every entry is given: the menu promises each one's minimum.
    void Open(const rules::CrateDefinition& crate);
    /// One weighted draw from the table gives `count` of what was drawn. It is not something that was drawn before or
    /// is to be avoided, while there is a choice.
    void Draw(const std::string& table, int count);
    void Avoid(const std::string& itemId) { avoided.insert(itemId); }

    /// The entry that a draw would give. When the league has nothing in the table, it is from the next that has.
    [[nodiscard]] const rules::LootEntryDefinition& Pick(const std::string& table);
    [[nodiscard]] bool IsEmpty() const { return loot.CurrencyGrants.empty() && loot.ItemGrants.empty(); }

    rules::LootGrants loot;

private:
    void Give(const rules::LootEntryDefinition& entry, int count);
    [[nodiscard]] std::vector<const rules::LootEntryDefinition*> Offered(const std::string& table, int inLeague,
                                                                         int depth = 0) const;

    const BackendContent& content;
    int league;
    RandomSource& random;
    std::set<std::string> avoided;
};

/// Opens every crate in the player's inventory, grants the loot and removes the crates.
rules::LootGrants OpenCrates(const BackendContent& content, rules::Player& player, std::int64_t now);

}  // namespace tarnex::backend

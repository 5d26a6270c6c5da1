/*
 * Finds the crate variants open to a player's league, picks one at random, and gathers loot into
 * grants keyed by id. A league is matched through a tag built from the player's "Planet"
 * statistic, so title data and LeagueTag must agree on its format. Grants for the same id are
 * merged into one entry.
 */
#include "metagame_rules/model/crate_definition.h"

#include "base/json_record.h"
#include "metagame_rules/host.h"
#include "metagame_rules/model/player.h"

namespace tarnex::TarnexMetagame {

std::string CrateDefinition::CreateKey(std::string_view type, std::string_view variant) {
    return std::string(type).append("_").append(variant);
}

// League 3 gives "Planet:3".
std::string CrateDefinition::LeagueTag(int league) { return "Planet:" + std::to_string(league); }

bool CrateDefinition::HasTag(std::string_view tag) const { return std::ranges::find(Tags, tag) != Tags.end(); }

std::vector<const CrateDefinition*> CrateDefinition::GetVariants(const Player& player, std::string_view type) {
    const std::string tag = LeagueTag(player.Statistic("Planet").Value());
    std::vector<const CrateDefinition*> variants;
    for (const auto& [key, crate] : player.TitleData->Crates) {
        // The pointers lead into the player's title data and are valid only as long as its crates
        // stay in place.
        if (crate.Type == type && crate.HasTag(tag)) variants.push_back(&crate);
    }
    return variants;
}

const CrateDefinition& CrateDefinition::PickVariant(const Player& player, std::string_view type) {
    const auto variants = GetVariants(player, type);
    // Needed before the roll: for an empty list Roll(0, 0) would return 0, an index that does not
    // exist. Three variants give an index from 0 to 2.
    if (variants.empty()) Fail("The player's league has no variant of " + std::string(type));
    return *At(variants, Host::Roll(0, static_cast<int>(variants.size())));
}

LootGrants LootGrants::FromJson(const Json& json) {
    LootGrants grants;
    json_record::ReadInto(json, grants);
    return grants;
}

Json LootGrants::ToJson() const { return json_record::Write(*this); }

Json LootGrants::Serializable() const {
    return Json::Object(
        {{"CurrencyGrants", json_record::Write(CurrencyGrants)}, {"ItemGrants", json_record::Write(ItemGrants)}});
}

static void AddGrant(RewardGrants& grants, const std::string& id, int count) {
    // An unknown id gets a new entry with a count of 0, so first and repeated grants take the same
    // path: 20 and then 5 leave 25. The sum is formed in 64 bits so that Narrow can throw when it
    // does not fit.
    RewardGrant& grant = grants[id];
    grant = {id, MathI::Narrow(std::int64_t{grant.count} + count)};
}

void LootGrants::AddCurrency(const std::string& id, int count) { AddGrant(CurrencyGrants, id, count); }

void LootGrants::AddItem(const std::string& id, int count) { AddGrant(ItemGrants, id, count); }

int PiggybankLevel::GetCurrencyGrant(std::string_view id) const {
    int total = 0;
    for (const RewardGrant& grant : CurrencyGrants) {
        // The list is a plain vector that may name a currency more than once, so entries of 10 and
        // 15 give 25. An id that is absent gives 0.
        if (grant.id == id) total += grant.count;
    }
    return total;
}

}  // namespace tarnex::TarnexMetagame

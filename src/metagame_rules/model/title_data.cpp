/*
 * Converts the economy's configuration between its stored and wire forms and answers questions
 * about a player from it: league, rank tier and gem price. Stored values are JSON texts, which are
 * unpacked before the common wire reader runs and packed again after the wire writer. Lookups
 * return pointers into the configuration's own vectors, or null, so they hold only while those
 * vectors stay unchanged.
 */
#include "metagame_rules/model/title_data.h"

#include "base/json_record.h"
#include "metagame_rules/host.h"
#include "metagame_rules/model/player.h"

namespace tarnex::TarnexMetagame {
namespace {

// The one value that isn't JSON text in the stored form. New must not parse it, and ToStored must
// not dump it, which would wrap it in quotes.
constexpr std::string_view kPlainTextKey = "DailyDealRotation";

template <class T>
const T* FindBy(const std::vector<T>& records, std::string T::* field, std::string_view value) {
    const auto found = std::ranges::find(records, value, field);
    return found == records.end() ? nullptr : &*found;
}

}  // namespace

TitleData TitleData::New(const Json& raw) {
    Json wire = raw;
    for (auto& [key, value] : wire.Members()) {
        if (key != kPlainTextKey) json_record::Within(key, [&] { value = Json::Parse(value.AsString()); });
    }
    return FromWire(wire);
}

TitleData TitleData::FromWire(const Json& json) {
    TitleData title;
    json_record::ReadInto(json, title);
    return title;
}

Json TitleData::ToStored() const {
    Json json = ToWire();
    for (auto& [key, value] : json.Members()) {
        // The reverse of New: a DayCounter of 7 becomes the text "7".
        if (key != kPlainTextKey) value = value.Dump();
    }
    return json;
}

Json TitleData::ToWire() const { return json_record::Write(*this); }

DInt& PlanetInfo::UpdateCurrentPlanet(Player& player, const std::vector<int>& requirements, int demotionThreshold) {
    const int rating = player.Statistic("Skill Rating").Value();
    DInt& planet = player.Statistic("Planet");
    // Relies on requirements in ascending order. With 0, 100, 200 and 300, a rating of 250 first
    // fails at index 3, so league 2 is reached; a rating that meets them all reaches the last
    // index.
    const auto firstUnmet = std::ranges::find_if(requirements, [rating](int needed) { return needed > rating; });
    const int reached = std::max(static_cast<int>(firstUnmet - requirements.begin()) - 1, 0);

    if (planet.Value() < reached) planet.Set(reached);
    // Demotion tolerance covers one league at most, so the next line only has to test the league
    // just above the one reached.
    if (planet.Value() > reached + 1) planet.Set(reached + 1);
    // With those requirements and a threshold of 30, a player in league 1 keeps it at a rating of
    // 70 and drops to 0 at 69.
    if (planet.Value() > reached && rating < At(requirements, planet.Value()) - demotionThreshold) planet.Set(reached);
    return planet;
}

DInt* PlanetInfo::GetCurrentPlanet(const Player& player) {
    return StatGetter::GetValueByName(player.PlayerStatistics, "Planet");
}

const RankTier* RankConfiguration::GetPlayerRank(const Player& player, std::optional<std::string> rank,
                                                 bool mustHaveRank) {
    const auto refuse = [mustHaveRank](const std::string& reason) -> const RankTier* {
        Check(!mustHaveRank, reason);
        return nullptr;
    };
    const auto& memberships = player.PlayerProfile.Memberships;
    if (memberships.empty()) return refuse("Player had no memberships!");
    // Needs the check for an empty list above. From here on rank holds a value.
    if (!rank) rank = memberships.front().MembershipId;
    if (!FindBy(memberships, &MembershipModel::MembershipId, *rank)) {
        return refuse("Player doesn't have the membership " + *rank);
    }
    const RankTier* tier = FindBy(player.TitleData->Config.RankConfiguration.Ranks, &RankTier::MembershipId, *rank);
    return tier ? tier : refuse("Unable to find rank data for " + *rank);
}

// Only the first membership counts: if it has no tier, the result is null even when a later one
// has.
const RankTier* RankConfiguration::GetPlayerDefaultRank(const Player& player) {
    return GetPlayerRank(player, std::nullopt, false);
}

int ConversionRate::GetRequiredNumberOfGems(const Player& player, const std::string& currencyCode,
                                            int requiredFunding) {
    const auto& tiers = player.TitleData->Config.ConversionRate.At(currencyCode).CurrencyDefinitions;
    // Also keeps the search below from stepping back from the end of an empty list.
    if (tiers.empty()) return 0;
    // The last tier also prices whatever lies beyond it.
    const auto tier = std::find_if(tiers.begin(), tiers.end() - 1,
                                   [&](const ConversionTier& candidate) { return candidate.Max >= requiredFunding; });
    // The whole amount is priced at one tier's rate, and a partial gem costs a full one. With
    // tiers of Max 100 at Rate 10 and Max 1000 at Rate 20, 150 units cost 7.5, so 8 gems.
    return MathI::Ceiling(static_cast<float>(requiredFunding) / tier->Rate);
}

const TournamentDefinition* TournamentConfiguration::Find(std::string_view displayName) const {
    return FindBy(Tournaments, &TournamentDefinition::DisplayName, displayName);
}

// Searches by ID, while the definition is found by display name: pass the result's DisplayName to
// TournamentConfiguration::Find.
const ActiveTournament* CurrentTournamentStatus::Find(std::string_view id) const {
    return FindBy(ActiveTournaments, &ActiveTournament::ID, id);
}

}  // namespace tarnex::TarnexMetagame

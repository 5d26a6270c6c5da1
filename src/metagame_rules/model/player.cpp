/*
 * Builds a player from either JSON form, writes it back, and finds currencies, statistics and
 * items by name. `New` and `FromWire` both go through `Player::Read`, which fills the listed
 * members and then the parts that are no nodes. Only `New` turns on currency tracking. Neither
 * calls `Init`, so until the caller does, changes don't climb to the player.
 */
#include "metagame_rules/model/player.h"

#include <array>

#include "base/json_record.h"

namespace tarnex::TarnexMetagame {

constexpr int kHighestFirstMmr = 500;

bool CurrencyConstants::HasCurrencyCode(std::string_view code) {
    static constexpr std::array AllCodes{PremiumCurrencyCurrencyCode, SoftCurrencyCurrencyCode,
                                         AlienScienceCurrencyCode,    BioScienceCurrencyCode,
                                         DarkScienceCurrencyCode,     RoboticScienceCurrencyCode};
    // Compares text, not pointers, since `code` is a string view. The gem and gold codes equal the
    // premium and soft ones, so they count too.
    return std::ranges::find(AllCodes, code) != AllCodes.end();
}

std::vector<DirtyRecord::Member> PlayerData::Members() {
    // The names are the keys in stored data: a renamed one reads as absent and keeps its default.
    // A member that isn't listed is neither read, written nor wired.
    return {{"Decks", &Decks},
            {"SelectedDeck", &SelectedDeck},
            {"CampaignLevel", &CampaignLevel},
            {"BattleStats", &BattleStats},
            {"DevOptions", &DevOptions, Wiring::Silent},
            {"NextSupplyCrateTimeSeconds", &NextSupplyCrateTimeSeconds},
            {"PlanetCrateStatus", &PlanetCrateStatus},
            {"CrateSlots", &CrateSlots},
            {"CrateCycle", &CrateCycle},
            {"DailyDealHistory", &DailyDealHistory},
            {"SocialMediaRewards", &SocialMediaRewards},
            {"TournamentState", &TournamentState},
            {"PiggybankStatus", &PiggybankStatus},
            {"CurrentCrateOverride", &CurrentCrateOverride},
            {"RankStatus", &RankStatus},
            {"LatestCrate", &LatestCrate},
            {"ShipSkin", &ShipSkin}};
}

std::shared_ptr<Player> Player::New(const Json& raw, std::shared_ptr<const TarnexMetagame::TitleData> title) {
    auto player = std::make_shared<Player>();
    player->Read(raw, Form::Stored);
    player->TitleData =
        title ? std::move(title) : std::make_shared<TarnexMetagame::TitleData>(TitleData::New(raw.At("TitleData")));
    // Looks the currency up among the entries just read, so it throws when the record has none of
    // that code.
    player->SoftCurrency().EnableTracking("CurrencyChange_Soft");
    player->PremiumCurrency().EnableTracking("CurrencyChange_Premium");
    return player;
}

std::shared_ptr<Player> Player::FromWire(const Json& json) {
    auto player = std::make_shared<Player>();
    player->Read(json, Form::Wire);
    return player;
}

std::vector<DirtyRecord::Member> Player::Members() {
    // The title data, account, profile and test bucket aren't listed, so `Read` and `Write` handle
    // them by hand.
    return {{"UserInventory", &UserInventory},
            {"UserVirtualCurrency", &UserVirtualCurrency},
            {"PlayerStatistics", &PlayerStatistics},
            {"UserDataVersion", &UserDataVersion},
            {"UserReadOnlyData", &UserReadOnlyData}};
}

void Player::Read(const Json& json, Form form) {
    DirtyRecord::Read(json, form);
    json_record::ReadInto(json.Get("AccountInfo"), AccountInfo);
    json_record::ReadInto(json.Get("PlayerProfile"), PlayerProfile);
    // For the stored form, `New` sets the title data.
    if (form == Form::Stored) return;
    TitleData = std::make_shared<TarnexMetagame::TitleData>(TitleData::FromWire(json.At("TitleData")));
    TestBucket = json.GetString("TestBucket");
}

Json Player::Write(Form form) const {
    Json json = DirtyRecord::Write(form);
    json.Set("AccountInfo", json_record::Write(AccountInfo)).Set("PlayerProfile", json_record::Write(PlayerProfile));
    // Needs `TitleData`, which is null in a player made without `New` or `FromWire`.
    if (form == Form::Wire) json.Set("TitleData", TitleData->ToWire()).Set("TestBucket", TestBucket);
    return json;
}

DInt& Player::SoftCurrency() const { return UserVirtualCurrency.Get(CurrencyConstants::SoftCurrencyCurrencyCode); }

DInt& Player::PremiumCurrency() const {
    return UserVirtualCurrency.Get(CurrencyConstants::PremiumCurrencyCurrencyCode);
}

static PlayerStatistic& FindOrAddStatistic(Player& player, std::string_view name, int initial) {
    // A statistic that exists is returned as it is; `initial` doesn't touch it.
    if (PlayerStatistic* found = StatGetter::GetByName(player.PlayerStatistics, name)) return *found;
    auto statistic = std::make_shared<PlayerStatistic>();
    statistic->StatisticName = name;
    // Set before joining the list, so the `Add` event already shows the value.
    statistic->Value.Set(initial);
    return player.PlayerStatistics.Add(std::move(statistic));
}

PlayerStatistic& Player::GetMMR(Player& player) {
    const DInt* skill = StatGetter::GetValueByName(player.PlayerStatistics, "Skill Rating");
    // The first MMR comes from the skill rating, capped: 800 gives 500, 300 gives 300 and none
    // gives 0. Once "MMR" exists, the skill rating no longer matters.
    return FindOrAddStatistic(player, "MMR", std::min(skill ? skill->Value() : 0, kHighestFirstMmr));
}

PlayerStatistic& Player::GetStatistic(Player& player, std::string_view name) {
    return FindOrAddStatistic(player, name, 0);
}

void Player::SetStatistic(Player& player, std::string_view name, int value) {
    GetStatistic(player, name).Value.Set(value);
}

DInt& Player::Statistic(std::string_view name) const {
    DInt* value = StatGetter::GetValueByName(PlayerStatistics, name);
    if (!value) Fail("The player has no statistic \"" + std::string(name) + "\"");
    return *value;
}

std::shared_ptr<EntityItem> Player::FindItem(std::string_view itemId) const {
    return UserInventory.Find([itemId](const EntityItem& item) { return item.ItemId == itemId; });
}

EntityItem& Player::Item(std::string_view itemId) const {
    const auto item = FindItem(itemId);
    if (!item) Fail("The player doesn't own \"" + std::string(itemId) + "\"");
    return *item;
}

void Player::GrantItem(const std::string& itemId, int count, const std::string& grantReason) {
    // Even a `count` of 0 adds a card that is missing. The lookup below then serves both cases: an
    // owned card with 5 uses and a `count` of 3 ends with 8.
    if (!FindItem(itemId)) UserInventory.Add(EntityItem::New(itemId, grantReason));
    Item(itemId).RemainingUses.Add(count);
}

void Player::GrantCrate(const std::string& type, const std::string& variant, const std::string& grantReason) {
    // Looks for no existing item, so two crates of one type are two items, and `FindItem` gives
    // the first.
    auto crate = EntityItem::New(type, grantReason);
    crate->CustomData.Variant.Set(variant);
    UserInventory.Add(std::move(crate));
}

const TournamentDefinition* Player::GetActiveTournament() const {
    const std::string& id = UserReadOnlyData.TournamentState.Value.CurrentTournamentID.Value();
    // Leads from the joined id to the tournament's status, and by its `DisplayName` to the
    // definition. The result is null when either step finds nothing.
    const ActiveTournament* event = id.empty() ? nullptr : TitleData->TournamentStatus.Find(id);
    return event ? TitleData->TournamentConfiguration.Find(event->DisplayName) : nullptr;
}

PlayerStatistic* StatGetter::GetByName(const DirtyArray<PlayerStatistic>& statistics, std::string_view name) {
    // The raw pointer is good for as long as the list holds the statistic.
    return statistics.Find([name](const PlayerStatistic& statistic) { return statistic.StatisticName == name; }).get();
}

DInt* StatGetter::GetValueByName(const DirtyArray<PlayerStatistic>& statistics, std::string_view name) {
    PlayerStatistic* statistic = GetByName(statistics, name);
    return statistic ? &statistic->Value : nullptr;
}

}  // namespace tarnex::TarnexMetagame

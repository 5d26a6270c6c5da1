/*
 * Fills one row of a leaderboard from a backend entry, and switches the look of a leaderboard's
 * tab. Rows are reused, so Show sets each part of the row anew and makes it visible again. For the
 * player's own row, the name known on this device wins over the one in the entry.
 */
#include "metagame/leaderboards/leaderboard_entry.h"

#include "battle/presentation/display_names.h"
#include "engine/canvas/controls.h"
#include "engine/canvas/ui_image.h"
#include "engine/graphics/texture.h"
#include "localization/localization_ids.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"
#include "metagame/client_player_loader.h"
#include "metagame_rules/model/player.h"
#include "metagame_ui/profile/player_profile.h"
#include "utilities/text_utilities.h"

namespace tarnex {

namespace {

// The same statistic can be listed in several versions, in any order. Given version 3 with 40 and
// version 5 with 12, the result is 12; of equal versions the first counts. A statistic that isn't
// listed gives 0.
int LatestValue(const std::vector<StatisticModel>& statistics, std::string_view name) {
    const StatisticModel* latest = nullptr;
    for (const StatisticModel& statistic : statistics) {
        if (statistic.Name == name && (!latest || statistic.Version > latest->Version)) latest = &statistic;
    }
    return latest ? latest->Value : 0;
}

}  // namespace

TARNEX_REGISTER(PlayFabPlayerStatistic);

void PlayFabPlayerStatistic::Describe(Type<PlayFabPlayerStatistic>& type) {
    type.Field<&PlayFabPlayerStatistic::GameIcon>("GameIcon");
}

void LeaderboardStatEntry::Describe(Type<LeaderboardStatEntry>& type) {
    type.Field<&LeaderboardStatEntry::Stat>("Stat").Field<&LeaderboardStatEntry::Text>("Text");
}

TARNEX_REGISTER(LeaderboardEntry);

void LeaderboardEntry::Describe(Type<LeaderboardEntry>& type) {
    type.Field<&LeaderboardEntry::number>("number")
        .Field<&LeaderboardEntry::displayName>("displayName")
        .Field<&LeaderboardEntry::countryText>("countryText")
        .Field<&LeaderboardEntry::statValueText>("statValueText")
        .Field<&LeaderboardEntry::statIcon>("statIcon")
        .Field<&LeaderboardEntry::defaultPlayerName>("defaultPlayerName")
        .Field<&LeaderboardEntry::stats>("stats")
        .Field<&LeaderboardEntry::background>("background")
        .Field<&LeaderboardEntry::countryCodeId>("countryCodeId")
        .Field<&LeaderboardEntry::playerNameId>("playerNameId")
        .Field<&LeaderboardEntry::normalSprite>("normalSprite")
        .Field<&LeaderboardEntry::selfSprite>("selfSprite")
        .SingletonRef<&LeaderboardEntry::localizationManager>("localizationManager")
        .ComponentRef<&LeaderboardEntry::sppp>("sppp");
}

std::string LeaderboardEntry::GetCountryCode(const PlayerLeaderboardEntry& entry) {
    const auto& locations = entry.Profile.Locations;
    // "Unknown" covers both an empty list and a first location without a code. Only the request
    // for the top players asks for locations, so the player's separately fetched entry can come
    // without any.
    return locations.empty() ? "Unknown" : locations.front().CountryCode.value_or("Unknown");
}

// Returns a reference, hence the static empty string for the time before a player is loaded.
// Otherwise it points into the loaded player, so copy the name to keep it, as Leaderboard does to
// notice a change.
const std::string& LeaderboardEntry::OwnName() {
    static const std::string none;
    const auto player = ClientPlayerLoader::Player();
    return player ? player->AccountInfo.TitleInfo.DisplayName : none;
}

void LeaderboardEntry::Show(const PlayerLeaderboardEntry& entry, bool isSelf, int index, const Ref<Sprite>& icon) {
    // Digits are only cut from the fifth on.
    constexpr int kRoundAtDigits = 5;
    GetObject().SetActive(true);
    statIcon->SetSprite(icon);
    // Position 0 is shown as "1.".
    number->SetValue(PlaceholderId::Dynamic,
                     BigNumberDisplay::Display(entry.Position + 1, kRoundAtDigits, 0, "", false) + ".");
    isVip = true;
    std::string name =
        entry.Profile.DisplayName.value_or(localizationManager->GetLocalizedTextString(defaultPlayerName));
    // A board fetched before the player chose a name still has none for them: this device knows better.
    if (isSelf && !OwnName().empty()) name = OwnName();
    DisplayName::SetupPlayerNameUI(isVip, name, displayName, playerNameId, GetCountryCode(entry), countryText,
                                   countryCodeId);
    // Each text shows the newest version of its statistic, or 0 for a player who has none. This
    // relies on the request having asked for statistics.
    for (const LeaderboardStatEntry& stat : stats)
        stat.Text->SetValue(PlaceholderId::Dynamic, LatestValue(entry.Profile.Statistics, stat.Stat->Name()));
    statValueText->SetValue(PlaceholderId::Dynamic, entry.StatValue);
    // The remainder below would divide by zero without a sprite.
    Assert(!normalSprite.empty(), "A leaderboard's row needs a background.");
    // Other players' rows cycle through the sprites: with two, rows 0, 2 and 4 get the first and
    // rows 1, 3 and 5 the second.
    background->SetSprite(isSelf ? selfSprite : normalSprite[index % normalSprite.size()]);
    sppp->UpdatePlayer(entry);
}

TARNEX_REGISTER(LeaderboardTab);

void LeaderboardTab::Describe(Type<LeaderboardTab>& type) {
    type.Field<&LeaderboardTab::label>("label")
        .Field<&LeaderboardTab::sprite>("sprite")
        .Field<&LeaderboardTab::selectedSprite>("selectedSprite")
        .Field<&LeaderboardTab::unSelectedSprite>("unSelectedSprite")
        .Field<&LeaderboardTab::button>("button")
        .Field<&LeaderboardTab::flag>("flag")
        .Field<&LeaderboardTab::selectedOffset>("selectedOffset");
}

void LeaderboardTab::Setup(const Ref<ContentId>& labelId, Callback<> onPress) {
    label->SetContentId(labelId);
    // Adds to the button's handlers and doesn't replace them, so a second Setup on the same tab
    // would make one press call both.
    button->onClick += std::move(onPress);
}

// An unselected tab is drawn smaller. With an offset of 10, its size delta is -10 and it moves up
// by 5; around a central pivot that keeps the top edge in place and raises the bottom edge by 10.
// The half is a whole number, so an offset of 7 moves it by 3. A selected tab has neither shift
// nor reduction.
void LeaderboardTab::Select(bool selected) {
    const int offset = selected ? 0 : selectedOffset;
    const int halfOffset = offset / 2;
    sprite->SetSprite(selected ? selectedSprite : unSelectedSprite);
    sprite->GetRect().SetAnchoredPosition({0, static_cast<float>(halfOffset)});
    sprite->GetRect().SetSizeDelta({0, static_cast<float>(-offset)});
}

}  // namespace tarnex

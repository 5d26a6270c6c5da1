/*
 * Gathers what a profile popup shows of a player and hands it to the popup's widgets.
 * ShowPlayerProfilePopup::Setup either builds the record from local data at once or asks the cloud
 * script for it, and both paths end in PlayerObject::SetPlayer, which stores the record and tells
 * its listeners. A static request number shared by the openers decides whether a late answer still
 * counts. The methods of PlayerProfileData work out the derived figures, with defaults for missing
 * entries.
 */
#include "metagame_ui/profile/player_profile.h"

#include <algorithm>
#include <map>

#include "base/json_record.h"
#include "battle/entities/entity.h"
#include "battle/entities/entity_fwd.h"
#include "metagame/client_player_loader.h"
#include "metagame/leaderboards/leaderboard_entry.h"
#include "metagame/player_entity_decks.h"
#include "metagame_rules/model/player.h"
#include "metagame_rules/protocol/client_calls.h"
#include "platform/playfab_client_api.h"
#include "platform/playfab_http.h"
#include "startup/backend/versioned_cloud_script.h"
#include "ui/popups/information_modal.h"

namespace tarnex {

int PlayerProfileData::Statistic(std::string_view name) const {
    const auto found = std::ranges::find(PlayerStatistics, name, &StatisticModel::Name);
    // A player without this entry can't be told apart from one whose value is 0.
    return found == PlayerStatistics.end() ? 0 : found->Value;
}

int PlayerProfileData::LevelOf(std::string_view id) const {
    const auto found = std::ranges::find(PlayerInventory, id, &ProfileInventoryEntry::Name);
    return found == PlayerInventory.end() ? 1 : found->Level;
}

float PlayerProfileData::WinFraction() const {
    const auto wins = static_cast<float>(Statistic("Wins"));
    // Only wins and losses count as games, so 30 wins and 10 losses give 0.75. Without any games
    // the division is skipped and the result is 0.
    const float games = wins + static_cast<float>(Statistic("Losses"));
    return games == 0 ? 0 : wins / games;
}

std::string PlayerProfileData::FavoriteCard() const {
    if (!CardHistory) return {};
    // Keyed by name and thus sorted, which settles ties: max_element returns the first of equal
    // totals. Matches with A 2, B 1 and then B 1 add up to 2 each, and A wins.
    std::map<std::string, std::int64_t> totals;
    for (const MatchCardHistory& match : CardHistory->matches) {
        for (const auto& [name, count] : match.entries) totals[name] += count;
    }
    const auto most = std::ranges::max_element(totals, {}, [](const auto& total) { return total.second; });
    return most == totals.end() ? "" : most->first;
}

TARNEX_REGISTER(PlayerObject);

void PlayerObject::SetPlayer(PlayerProfileData record) {
    // Stored before the signal fires, so a listener that is added from now on gets this record
    // directly from AddListener.
    player = std::move(record);
    OnPlayerUpdate.FireIsolated(*player);
}

void PlayerObject::AddListener(const Callback<const PlayerProfileData&>& handler) {
    OnPlayerUpdate += handler;
    // Catches up a listener that arrives after the record did; without it, a widget that starts
    // late would stay unfilled until the next SetPlayer.
    if (player) handler(*player);
}

TARNEX_REGISTER(ShowPlayerProfilePopup);

void ShowPlayerProfilePopup::Describe(Type<ShowPlayerProfilePopup>& type) {
    type.Field<&ShowPlayerProfilePopup::localPlayer>("localPlayer")
        .SingletonRef<&ShowPlayerProfilePopup::playerEntityDecks>("playerEntityDecks")
        .SingletonRef<&ShowPlayerProfilePopup::versionedCloudScript>("versionedCloudScript")
        .Field<&ShowPlayerProfilePopup::leaderboardEntry>("leaderboardEntry");
}

void ShowPlayerProfilePopup::OnCreate() {
    ShowPopupWrapper::OnCreate();
    if (!localPlayer) return;
    // The history comes in on its own time. Until it does, or if the key is absent,
    // localCardHistory stays empty and the profile has no favourite card.
    PlayFabClientAPI::Call(GetUserDataRequest{.Keys = {CARD_HISTORY_KEY}},
                           {this, [this](const GetUserDataResult& result) {
                                if (const auto* record = result.Data.Find(CARD_HISTORY_KEY))
                                    localCardHistory = MatchesCardHistory::Parse(record->Value);
                            }});
}

PlayerProfileData ShowPlayerProfilePopup::LocalPlayerData() const {
    const TarnexMetagame::Player& player = *ClientPlayerLoader::Player();
    PlayerProfileData data{.CardHistory = localCardHistory, .DisplayName = player.AccountInfo.TitleInfo.DisplayName};
    // No deck gives an empty list; entities hidden from the roster are left out of it.
    if (const EntityMap* deck = playerEntityDecks->ClientDeck()) {
        for (const auto& [id, entity] : *deck) {
            if (!entity->Definition().HiddenFromRoster) data.CurrentDeck.push_back(id);
        }
    }
    for (const auto& statistic : player.PlayerStatistics.GetAll()) {
        data.PlayerStatistics.push_back({statistic->StatisticName, statistic->Value.Value(), statistic->Version});
    }
    for (const auto& item : player.UserInventory.GetAll())
        data.PlayerInventory.push_back({item->ItemId, item->CustomData.Level.Value()});
    return data;
}

void ShowPlayerProfilePopup::Setup(Ref<Object> popup) {
    // Counted for the local player too, so that an answer still on its way for somebody else can't
    // overwrite the local profile.
    ++latestRequest;
    const auto profile = popup->GetComponent<PlayerObject>();
    if (!localPlayer) return RequestProfile(profile);
    profile->IsVIP = true;
    profile->SetPlayer(LocalPlayerData());
}

void ShowPlayerProfilePopup::RequestProfile(const Ref<PlayerObject>& profile) {
    // The number is copied when the request starts and compared with the shared counter when the
    // answer comes. If request 4 is pending and another opener makes the counter 5, the answer to
    // 4 is dropped. An answer is also dropped once the popup is destroyed or inactive.
    const auto isAwaited = [profile, request = latestRequest] {
        return request == latestRequest && profile && profile->GetObject().ActiveInHierarchy();
    };
    const auto onResult = [this, profile, isAwaited](const ExecuteCloudScriptResult& result) {
        if (!isAwaited()) return;
        // The call itself can succeed although the script failed or returned nothing, so both
        // cases are treated like a failed call.
        if (result.Error || result.FunctionResult.IsNull()) return OnNoProfile();
        auto data = json_record::Read<PlayerProfileData>(result.FunctionResult);
        // Statistics and name come from the leaderboard row and replace whatever the script
        // returned, so UpdatePlayer has to run before Setup.
        data.PlayerStatistics = leaderboardData.Profile.Statistics;
        data.DisplayName = leaderboardData.DisplayName.value_or("");
        // Set before SetPlayer, because PlayerNameDisplay reads the flag while the signal is being
        // delivered.
        profile->IsVIP = leaderboardEntry->IsVIP();
        profile->SetPlayer(std::move(data));
    };
    const auto onError = [this, isAwaited](const PlayFabError&) {
        // A stale failure is ignored as well; otherwise it would close the popup that a newer
        // request is using.
        if (isAwaited()) OnNoProfile();
    };
    versionedCloudScript->ExecuteCloudScript(
        {.FunctionName = "getPlayerProfile",
         .FunctionParameter = Json::Object({{"PlayfabId", leaderboardData.PlayFabId}})},
        {this, onResult}, {this, onError});
}

void ShowPlayerProfilePopup::OnNoProfile() {
    ShowInformationModal(InformationModalType::NoProfile);
    HidePopup();
}

}  // namespace tarnex

/*
 * Fetches a statistic's leaderboard from PlayFab and shows it in a fixed set of rows. The listed
 * players and the player's own entry come from two requests that may be answered in either order,
 * and whichever handler finds both present draws the rows. Answers stay in the view's cache until
 * the game enters the Metagame state. Every frame the board checks whether the player's name has
 * changed and counts down to the next reset. The remaining classes pass the player's listed value
 * on to localized texts and set up an information page.
 */
#include "metagame/leaderboards/leaderboard.h"

#include <algorithm>
#include <utility>

#include "base/child_process.h"
#include "base/clock.h"
#include "engine/canvas/ui_text.h"
#include "foundation/zb_log.h"
#include "localization/localization_ids.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"
#include "metagame/leaderboards/leaderboard_entry.h"
#include "metagame_rules/host.h"
#include "platform/playfab_client_api.h"
#include "platform/playfab_http.h"
#include "startup/application_life_cycle.h"

namespace tarnex {

namespace {

constexpr int kMinutesPerHour = 60;
constexpr int kMinutesPerDay = 24 * kMinutesPerHour;
constexpr int kUrgentMinutes = 6 * kMinutesPerHour;
constexpr Color kRelaxedColor{0.45f, 1, 0.6f, 1};
constexpr Color kUrgentColor{1, 0.4f, 0.42f, 1};

// Shared by both requests, whose types differ but whose result is the same. A cached answer calls
// back before this returns, so callers must be ready for the result before they ask.
template <class Request>
void Fetch(Request request, std::optional<GetLeaderboardResult>& cache,
           const LeaderboardView::ResultCallback& callback) {
    if (cache) return callback(*cache);
    request.ProfileConstraints.ShowStatistics = true;
    request.ProfileConstraints.ShowDisplayName = true;
    const auto onResult = [&cache, callback](const GetLeaderboardResult& result) {
        // The callback is tested before the cache is touched. The cache is held by reference, and
        // the callback's owner also owns the view, so a live callback means that the reference
        // still holds.
        if (callback) callback(cache.emplace(result));
    };
    const auto onError = [](const PlayFabError& error) {
        ZBLog::LogError("Error fetching leaderboard: %", error.ErrorMessage);
    };
    PlayFabClientAPI::Call(request, LeaderboardView::ResultCallback::Unowned(onResult),
                           Callback<const PlayFabError&>::Unowned(onError));
}

}  // namespace

void LeaderboardView::Describe(Type<LeaderboardView>& type) {
    type.Field<&LeaderboardView::Stat>("Stat").Field<&LeaderboardView::TabCache>("TabCache");
}

// The cache doesn't remember `maxResults`: until ClearCache, a call with another count gets the
// earlier answer.
void LeaderboardView::GetLeaderboard(const ResultCallback& callback, int maxResults) {
    GetLeaderboardRequest request;
    request.StatisticName = Stat->Name();
    request.MaxResultsCount = maxResults;
    request.ProfileConstraints.ShowLocations = true;
    Fetch(request, resultCache, callback);
}

void LeaderboardView::GetPlayerLeaderboard(const ResultCallback& callback, int maxResults) {
    GetLeaderboardAroundPlayerRequest request;
    request.StatisticName = Stat->Name();
    request.MaxResultsCount = maxResults;
    Fetch(request, playerResultCache, callback);
}

void LeaderboardView::ClearCache() {
    resultCache.reset();
    playerResultCache.reset();
}

TARNEX_REGISTER(Leaderboard);

void Leaderboard::Describe(Type<Leaderboard>& type) {
    type.Field<&Leaderboard::entryPrefab>("entryPrefab")
        .Field<&Leaderboard::maxResults>("maxResults")
        .Field<&Leaderboard::parent>("parent")
        .Field<&Leaderboard::view>("view")
        .Field<&Leaderboard::currentRank>("currentRank")
        .Field<&Leaderboard::timeLeft>("timeLeft")
        .Field<&Leaderboard::loadingIndicator>("loadingIndicator");
}

void Leaderboard::OnCreate() {
    ZBBehaviour::OnCreate();
    if (timeLeft) timeLeft->GetObject().SetActive(false);
}

void Leaderboard::OnStart() {
    // One row more than `maxResults`: with 10, rows 0 to 9 are for the listed players and row 10
    // is for a player who isn't among them. The rows must exist before ShowLeaderboard.
    for (int row = 0; row <= maxResults; ++row)
        entries.emplace_back(Instantiate(entryPrefab, parent))->GetObject().SetActive(false);
    Singletons().Depend<ApplicationLifeCycle>(this, [this](Ref<ApplicationLifeCycle> lifeCycle) {
        lifeCycle->OnStateChange.Add(this, [this](ApplicationState state) {
            // This doesn't redraw anything: the rows and the copies in `top` and `ownEntry` stay
            // until ShowLeaderboard runs again.
            if (state == ApplicationState::Metagame) view.ClearCache();
        });
    });
    ShowLeaderboard();
}

void Leaderboard::ShowLeaderboard() {
    // Both are emptied before asking, or the first new answer would be drawn together with the
    // other one's old half.
    top.reset();
    ownEntry.reset();
    view.GetLeaderboard({this, &Leaderboard::OnTop}, maxResults);
    view.GetPlayerLeaderboard({this, &Leaderboard::OnOwn}, 1);
}

void Leaderboard::OnTop(const GetLeaderboardResult& result) {
    top = result.Leaderboard;
    if (ownEntry) ShowView(*top, *ownEntry);
    const auto reset = ParseIsoTime(result.NextReset.value_or(""));
    // `timeLeftValue` is only ever set when there is a `timeLeft` text, and OnFrame relies on that
    // when it uses the text unchecked.
    if (!timeLeft || !reset) return;
    // From milliseconds to the seconds that OnFrame compares with.
    timeLeftValue = *reset / 1000;
    timeLeft->GetObject().SetActive(true);
}

void Leaderboard::OnOwn(const GetLeaderboardResult& result) {
    ownEntry = At(result.Leaderboard, 0);
    // Positions count from 0, ranks from 1.
    currentRank->ShowValue(ownEntry->Position + 1);
    if (top) ShowView(*top, *ownEntry);
}

void Leaderboard::ShowView(const std::vector<PlayerLeaderboardEntry>& listed, PlayerLeaderboardEntry own) {
    if (loadingIndicator) loadingIndicator->SetActive(false);
    shownOwnName = LeaderboardEntry::OwnName();
    bool placed = false;
    for (int row = 0; row < std::ssize(entries); ++row) {
        // Every row is hidden first and Show brings it back, so rows left over from a longer list,
        // and the extra last one, don't linger.
        entries[row]->GetObject().SetActive(false);
        if (row >= std::ssize(listed)) continue;
        const bool isSelf = listed[row].PlayFabId == own.PlayFabId;
        entries[row]->Show(listed[row], isSelf, row, view.Stat->GameIcon);
        if (isSelf) OnPlacedInLeaderboard.Fire(listed[row]);
        placed = placed || isSelf;
    }
    if (placed) return;
    // The two answers can disagree, as they are fetched separately. If the list ends at position 9
    // and the player's own entry also says 9, it becomes 10 and reads as rank 11; a position of 57
    // stays. `own` is a copy, so `ownEntry` keeps the backend's value.
    if (!listed.empty()) own.Position = std::max(own.Position, listed.back().Position + 1);
    entries.back()->Show(own, true, maxResults, view.Stat->GameIcon);
}

void Leaderboard::OnFrame() {
    // The player's own row follows a name chosen after the board was shown.
    if (top && ownEntry && shownOwnName != LeaderboardEntry::OwnName()) ShowView(*top, *ownEntry);
    if (!timeLeftValue) return;
    // Once the reset has passed, the countdown stays at zero.
    const auto minutes = std::max<std::int64_t>(*timeLeftValue - TarnexMetagame::TimeUtil::GetTime(), 0) / 60;
    // Stores the new minute and compares it with the old one, so the texts are only touched when
    // it changes. The empty initial value differs from any number, which makes the first pass
    // write them.
    if (std::exchange(shownMinutes, minutes) == minutes) return;
    // For example, 1565 minutes are 1 day, 2 hours and 5 minutes. The colour below turns urgent at
    // 359 minutes and is still relaxed at 360.
    timeLeft->SetValue(PlaceholderId::Days, minutes / kMinutesPerDay);
    timeLeft->SetValue(PlaceholderId::Hours, minutes % kMinutesPerDay / kMinutesPerHour);
    timeLeft->SetValue(PlaceholderId::Minutes, minutes % kMinutesPerHour);
    timeLeft->GetComponent<UiText>()->SetColor(minutes < kUrgentMinutes ? kUrgentColor : kRelaxedColor);
}

TARNEX_REGISTER(LeaderboardText);

void LeaderboardText::Describe(Type<LeaderboardText>& type) {
    type.Field<&LeaderboardText::localPlayerMmrId>("localPlayerMmrId")
        .ComponentRef<&LeaderboardText::leaderboard>("leaderboard")
        .Field<&LeaderboardText::shownWhenPlaced>("shownWhenPlaced");
}

void LeaderboardText::OnStart() {
    localization = Singletons().Get<LocalizationManager>();
    // The replacement reads `mmr` whenever it is asked, so the texts get 0 until the player is
    // found on the board.
    localization->RegisterReplacement(localPlayerMmrId, {this, [this] { return mmr; }});
    leaderboard->OnPlacedInLeaderboard.Add(this, [this](const PlayerLeaderboardEntry& entry) {
        mmr = entry.StatValue;
        // Must follow the assignment, since the texts fetch the value through the replacement.
        localization->OnReplacementChanged(localPlayerMmrId);
        if (shownWhenPlaced) shownWhenPlaced->SetActive(true);
    });
}

void LeaderboardText::OnDestroy() {
    // Empty if the object is destroyed before OnStart ran; then there is nothing to unregister.
    if (localization) localization->UnregisterReplacement(localPlayerMmrId);
}

TARNEX_REGISTER(InfoScreenStarter);

void InfoScreenStarter::Describe(Type<InfoScreenStarter>& type) {
    type.Method<&InfoScreenStarter::OnButtonClick>("OnButtonClick")
        .Field<&InfoScreenStarter::pcMessage>("pcMessage")
        .Field<&InfoScreenStarter::alternativeScreen>("alternativeScreen")
        .Field<&InfoScreenStarter::linkButton>("linkButton")
        .Field<&InfoScreenStarter::urlOnStart>("urlOnStart");
}

void InfoScreenStarter::OnCreate() {
    ZBBehaviour::OnCreate();
    alternativeScreen->SetActive(true);
    alternativeScreen->GetComponent<LocalizedTextSetter>(Reach::Children)->SetContentId(pcMessage);
    // Without an address there is nothing for OnButtonClick to open, so the button is hidden.
    linkButton->SetActive(!urlOnStart.empty());
}

void InfoScreenStarter::OnButtonClick() {
    if (!OpenLink(urlOnStart)) LogWarning("Couldn't open %", urlOnStart);
}

}  // namespace tarnex

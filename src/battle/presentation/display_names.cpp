/*
 * Brings both players' names, VIP marks and countries from the server to the clients, and puts
 * names and ratings on labels by side of the screen. SetNames runs at both ends: on the server it
 * stores and sends, and on a client the RPC calls it to store and fire the events. DisplayName and
 * DisplayRank wait until the view is decided, translate their team for a mirrored view, and only
 * then subscribe to that team's data.
 */
#include "battle/presentation/display_names.h"

#include "battle/entities/players/local_player.h"
#include "battle/entities/team.h"
#include "battle/entities/team_id.h"
#include "battle/match/game_mode.h"
#include "battle/match/player_spawner.h"
#include "battle/match/rated_player.h"
#include "battle/presentation/local_side.h"
#include "engine/canvas/ui_text.h"
#include "engine/net/net_manager.h"
#include "engine/net/networked.h"
#include "engine/text/font.h"
#include "engine/text/text_block.h"
#include "engine/text/world_text.h"
#include "localization/localization_ids.h"
#include "localization/localization_manager.h"
#include "localization/localized_text_setter.h"

namespace tarnex {
namespace {

std::string FlagName(const std::string& code, const LocalizedTextSetter& label) {
    constexpr const char* kUnknown = "Unknown";
    // Only the first character is checked, so an empty code or "de" gets the neutral flag without
    // a log entry. A code such as "DE" goes on to the lookup, and is logged if the label's sprites
    // don't include it.
    if (code.empty() || code.front() < 'A' || code.front() > 'Z') return kUnknown;
    if (label.GetComponent<TextBlock>()->Sprites()->IndexOf(code) >= 0) return code;
    ZBLog::LogInfo("couldnt find sprite asset for country code %", code);
    return kUnknown;
}

}  // namespace

TARNEX_REGISTER(DisplayNames);

void DisplayNames::Describe(Type<DisplayNames>& type) {
    type.Field<&DisplayNames::playerNameWhenEmpty>("playerNameWhenEmpty");
    Networked(type).Rpc<&DisplayNames::RpcSetNames>("RpcSetNames", 183052034);
}

void DisplayNames::OnStart() {
    const auto spawner = Singletons().TryGet<PlayerSpawner>();
    if (!NetServer::Active() || !spawner) return;
    spawner->OnPlayerReconnected.Add(this, [this](const Ref<Object>& player) {
        // The spawner reports every player who reconnects, so each instance answers only for its
        // own object. The names are sent again because the earlier RPC went out before that player
        // came back.
        if (player == &GetObject()) SendNames();
    });
}

void DisplayNames::SetNames(const std::string& myName, bool vipMe, const std::string& myCountry,
                            const std::string& opponentName, bool vipOpponent, const std::string& opponentCountry) {
    // Both entries are stored before either event fires, so a handler that asks DisplayNameOf for
    // the other team gets the new name too.
    Mine = {OrNameless(myName), vipMe, myCountry};
    Opponent = {OrNameless(opponentName), vipOpponent, opponentCountry};
    // A client that got here through the RPC skips this, so the names aren't sent round again.
    if (NetServer::Active()) SendNames();
    OnDisplayNameSet.FireSlowSafe(Mine);
    OnOpponentDisplayNameSet.FireSlowSafe(Opponent);
}

void DisplayNames::SendNames() {
    Send<&DisplayNames::RpcSetNames>(Mine.Name, Mine.IsVIP, Mine.Country, Opponent.Name, Opponent.IsVIP,
                                     Opponent.Country);
}

std::string DisplayNames::OrNameless(const std::string& name) const {
    // The server passes an empty name on as it is, and each client fills in the replacement from
    // its own localization.
    if (!name.empty() || NetServer::Active()) return name;
    return Singletons().Get<LocalizationManager>()->GetLocalizedTextString(playerNameWhenEmpty);
}

// Mine and Opponent are relative to this player, so the choice has to wait for the local team. If
// that is TeamOne, a request for TeamTwo goes to OnOpponentDisplayNameSet. The callback is
// captured by value because it may be used long after this call has returned.
void DisplayNames::EventOf(TeamID team, const Callback<const PlayerDisplay&>& callback) {
    GetComponent<Team>()->OnTeamSet.Add(this, [this, team, callback](TeamID localTeam) {
        (team == localTeam ? OnDisplayNameSet : OnOpponentDisplayNameSet) += callback;
    });
}

// The reference points into Mine or Opponent, so the next SetNames changes the text behind it.
// Until the first SetNames the name is empty.
const std::string& DisplayNames::DisplayNameOf(TeamID team) const {
    return team == LocalSide() ? Mine.Name : Opponent.Name;
}

TARNEX_REGISTER(DisplayNameGetter);

TARNEX_REGISTER(DisplayName);

void DisplayName::Describe(Type<DisplayName>& type) {
    type.Field<&DisplayName::friendlyColor>("friendlyColor")
        .Field<&DisplayName::enemyColor>("enemyColor")
        .Field<&DisplayName::playerNameWithoutCountry>("playerNameWithoutCountry")
        .Field<&DisplayName::team>("team")
        .Field<&DisplayName::playerNameId>("playerNameId")
        .Field<&DisplayName::countryCodeId>("countryCodeId")
        .Field<&DisplayName::showInTutorial>("showInTutorial")
        .ComponentRef<&DisplayName::text>("text")
        .SingletonRef<&DisplayName::gameModeSync>("gameModeSync");
}

void DisplayName::SetupPlayerNameUI(bool hasVip, const std::string& playerName,
                                    const Ref<LocalizedTextSetter>& nameText, const Ref<PlaceholderId>& playerNameId,
                                    const std::string& countryCode, const Ref<LocalizedTextSetter>& countryText,
                                    const Ref<PlaceholderId>& countryCodeId) {
    nameText->SetValue(playerNameId, Styled(hasVip, playerName));
    // The flag has its own placeholder, so name and flag can share one label, as they do in
    // DisplayName.
    if (countryText) countryText->SetValue(countryCodeId, FlagName(countryCode, *countryText));
}

void DisplayName::OnStart() {
    // A name may have arrived before the start, and the empty values below would wipe it.
    if (shown) return;
    // Fills both placeholders until the real name comes: an empty name and, for the empty code,
    // the neutral flag.
    SetupPlayerNameUI(false, "", text, playerNameId, "", text, countryCodeId);
    // A label whose team is None stays like this until SetTeam is called.
    if (team != TeamID::None) SetTeam(team);
}

void DisplayName::SetTeam(TeamID side) {
    team = side;
    WhenViewIsDecided(*this, {this, [this](const Ref<LocalPlayer>& player) {
                                  // CameraFlipped is asked inside the callback, not when SetTeam
                                  // is called, because its answer depends on the mirroring that is
                                  // decided by then.
                                  player->GetComponent<DisplayNames>()->EventOf(TeamExtensions::CameraFlipped(team),
                                                                                {this, &DisplayName::Show});
                              }});
}

void DisplayName::Show(const PlayerDisplay& player) {
    shown = true;
    // The tutorial leaves the flag out unless showInTutorial is set. Without a gameModeSync the
    // match counts as a normal one.
    const bool withFlag = showInTutorial || !gameModeSync || !gameModeSync->IsTutorial();
    if (!withFlag) text->SetContentId(playerNameWithoutCountry);
    // Passing no country label makes SetupPlayerNameUI skip the flag, in step with the text
    // without a country chosen above.
    SetupPlayerNameUI(player.IsVIP, player.Name, text, playerNameId, player.Country, withFlag ? text : nullptr,
                      countryCodeId);
    const Color color = TeamExtensions::CameraFlipped(team) == LocalSide() ? friendlyColor : enemyColor;
    // The label may be on a canvas or in the world, so both kinds are tried and the one that is
    // present takes the colour.
    if (const auto label = GetComponent<UiText>()) label->SetColor(color);
    if (const auto label = GetComponent<WorldText>()) label->SetColor(color);
}

TARNEX_REGISTER(DisplayRank);

void DisplayRank::Describe(Type<DisplayRank>& type) {
    type.Field<&DisplayRank::team>("team")
        .Field<&DisplayRank::dynamicId>("dynamicId")
        .Field<&DisplayRank::text>("text")
        .Field<&DisplayRank::rankLabel>("rankLabel")
        .SingletonRef<&DisplayRank::gameModeSync>("gameModeSync");
}

void DisplayRank::OnCreate() {
    ZBBehaviour::OnCreate();
    // Leaves the value blank until the view is decided and a rating arrives.
    text->SetValue(dynamicId, "");
    WhenViewIsDecided(*this, {this, &DisplayRank::Show});
}

void DisplayRank::Show(const Ref<LocalPlayer>& player) {
    // In the tutorial both labels are hidden and the return comes before the subscription, so no
    // rating is ever written to them.
    if (gameModeSync && gameModeSync->IsTutorial()) {
        text->GetObject().SetActive(false);
        rankLabel->GetObject().SetActive(false);
        return;
    }
    // The same translation as in DisplayName, so that the rating and the name on one side of the
    // screen belong to the same player.
    player->GetComponent<RatedPlayer>()->EventOf(
        TeamExtensions::CameraFlipped(team), {this, [this](int rating) { rankLabel->SetValue(dynamicId, rating); }});
}

}  // namespace tarnex

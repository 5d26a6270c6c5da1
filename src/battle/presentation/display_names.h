#pragma once

#include "battle/entities/team_id.h"
#include "foundation/zb_behaviour.h"
#include "foundation/zb_network_behaviour.h"

namespace tarnex {

class ContentId;
class GameModeSync;
class LocalPlayer;
class LocalizedTextSetter;
class PlaceholderId;

struct PlayerDisplay {
    std::string Name;
    bool IsVIP = false;
    /// The code that names the flag.
    std::string Country;
};

/// Both participants' names, as seen from the player object that carries this.
class DisplayNames : public ZBNetworkBehaviour {
public:
    static void Describe(Type<DisplayNames>& type);

    void SetNames(const std::string& myName, bool vipMe, const std::string& myCountry, const std::string& opponentName,
                  bool vipOpponent, const std::string& opponentCountry);
    /// Client: calls back with a team's name, once that and the local team are known.
    void EventOf(TeamID team, const Callback<const PlayerDisplay&>& callback);
    [[nodiscard]] const std::string& DisplayNameOf(TeamID team) const;

    PlayerDisplay Mine;
    PlayerDisplay Opponent;
    OneTimeEvent<const PlayerDisplay&> OnDisplayNameSet;
    OneTimeEvent<const PlayerDisplay&> OnOpponentDisplayNameSet;

private:
    void OnStart() override;
    void SendNames();
    [[nodiscard]] std::string OrNameless(const std::string& name) const;
    void RpcSetNames(const std::string& myName, bool vipMe, const std::string& myCountry,
                     const std::string& opponentName, bool vipOpponent, const std::string& opponentCountry) {
        SetNames(myName, vipMe, myCountry, opponentName, vipOpponent, opponentCountry);
    }

    Ref<ContentId> playerNameWhenEmpty;
};

/// Marks a label that shows a name.
class DisplayNameGetter : public ZBBehaviour {};

/// A label with the name of whoever is on one side of the screen.
class DisplayName : public ZBBehaviour {
public:
    static void Describe(Type<DisplayName>& type);

    /// A name as it is shown, with the badge in front for a VIP.
    [[nodiscard]] static std::string Styled(bool hasVip, const std::string& playerName) {
        return (hasVip ? "<sprite name=VIP-Icon> " : "") + playerName;
    }

    /// Binds a label's name and, if `countryText` is given, its flag. An unknown country gets a neutral one.
    static void SetupPlayerNameUI(bool hasVip, const std::string& playerName, const Ref<LocalizedTextSetter>& nameText,
                                  const Ref<PlaceholderId>& playerNameId, const std::string& countryCode = {},
                                  const Ref<LocalizedTextSetter>& countryText = nullptr,
                                  const Ref<PlaceholderId>& countryCodeId = nullptr);

    /// The team that is on this label's side in an unmirrored view.
    void SetTeam(TeamID side);

private:
    void OnStart() override;
    void Show(const PlayerDisplay& player);

    Color friendlyColor = Color::White();
    Color enemyColor = Color::White();
    Ref<ContentId> playerNameWithoutCountry;
    TeamID team = TeamID::None;
    Ref<PlaceholderId> playerNameId;
    Ref<PlaceholderId> countryCodeId;
    bool showInTutorial = false;
    Ref<LocalizedTextSetter> text;
    Ref<GameModeSync> gameModeSync;
    bool shown = false;
};

/// A label with the rating of whoever is on one side of the screen.
class DisplayRank : public ZBBehaviour {
public:
    static void Describe(Type<DisplayRank>& type);

private:
    void OnCreate() override;
    void Show(const Ref<LocalPlayer>& player);

    TeamID team = TeamID::None;
    Ref<PlaceholderId> dynamicId;
    Ref<LocalizedTextSetter> text;
    Ref<LocalizedTextSetter> rankLabel;
    Ref<GameModeSync> gameModeSync;
};

}  // namespace tarnex
